#include "app/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QStandardPaths>
#include <QStringList>

namespace {
const QString Title = QStringLiteral("Stencilry");

QWidget* owner() {
    return QApplication::activeWindow();
}
} // namespace

void QtDialogs::message(const QString& text, Icon icon) {
    QMessageBox box(icon == Icon::Information ? QMessageBox::Information
                    : icon == Icon::Question  ? QMessageBox::Question
                                              : QMessageBox::NoIcon,
                    Title, text, QMessageBox::Ok, owner());
    box.exec();
}

bool QtDialogs::askYesNo(const QString& text) {
    return QMessageBox::question(owner(), Title, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

QString QtDialogs::input(const QString& prompt, const QString& defaultText) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(owner(), Title, prompt, QLineEdit::Normal, defaultText, &ok);
    return ok ? text : QString();
}

QString QtDialogs::toQtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return out.join(QStringLiteral(";;"));
}

QString QtDialogs::openFile(const QString& title, const QString& filter) {
    return QFileDialog::getOpenFileName(owner(), title, QString(), toQtFilter(filter));
}

QString QtDialogs::saveFile(const QString& title, const QString& filter) {
    // The overwrite question is asked here rather than by the file dialog, so that it is
    // titled like every other box; No opens the dialog again where the user was.
    QString path;
    for (;;) {
        path = QFileDialog::getSaveFileName(owner(), title, path, toQtFilter(filter), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
        if (path.isEmpty() || !QFileInfo::exists(path))
            return path;
        const QString question = QStringLiteral("“%1”已存在。\n要替换它吗？")
                                     .arg(QFileInfo(path).fileName());
        if (QMessageBox::question(owner(), Title, question, QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No) == QMessageBox::Yes)
            return path;
    }
}

QString QtDialogs::chooseFolder(const QString& prompt) {
    // Qt's own dialog, since the platform ones cannot show a prompt of ours.
    QFileDialog dialog(owner(), Title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setLabelText(QFileDialog::FileName, prompt);
    QString start = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!QFileInfo(start).isDir())
        start = QDir::homePath();
    dialog.setDirectory(start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

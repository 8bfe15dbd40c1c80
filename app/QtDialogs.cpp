/*
 * Implements the Dialogs interface with Qt's message, input and file dialogs. Every box is
 * parented to whichever window is active when it opens and is titled with Title. The
 * pipe-separated filters the interface takes are turned into Qt filter strings by toQtFilter, and
 * saveFile uses defaultSuffix to complete names typed without an extension. The Yes/No and choice
 * boxes send Esc and the close button to one chosen button, so their answer is always defined.
 */
#include "app/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QStringList>

namespace {
const QString Title = QStringLiteral("Stencilry");

// The active window is null when no window of the application has focus; the box then opens
// without a parent.
QWidget* owner() {
    return QApplication::activeWindow();
}
} // namespace

void QtDialogs::message(const QString& text, Icon icon) {
    // Icon::None, and any value other than Information or Question, maps to NoIcon.
    QMessageBox box(icon == Icon::Information ? QMessageBox::Information
                    : icon == Icon::Question  ? QMessageBox::Question
                                              : QMessageBox::NoIcon,
                    Title, text, QMessageBox::Ok, owner());
    box.exec();
}

Dialogs::Answer QtDialogs::askYesNo(const QString& text) {
    QMessageBox box(QMessageBox::Question, Title, text, QMessageBox::Yes | QMessageBox::No,
                    owner());
    // Esc and the close button would otherwise press No; they press this unseen button instead.
    QPushButton* dismiss = box.addButton(QMessageBox::Cancel);
    dismiss->hide();
    box.setEscapeButton(dismiss);
    box.setDefaultButton(QMessageBox::Yes);
    box.exec();
    // Yes and No give their own answers; the hidden Cancel button, reached through Esc or the
    // close button, gives Dismissed.
    if (box.clickedButton() == box.button(QMessageBox::Yes))
        return Answer::Yes;
    if (box.clickedButton() == box.button(QMessageBox::No))
        return Answer::No;
    return Answer::Dismissed;
}

QString QtDialogs::input(const QString& prompt, const QString& defaultText) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(owner(), Title, prompt, QLineEdit::Normal, defaultText, &ok);
    // A cancelled box and an accepted empty text both return an empty string, so the caller cannot
    // tell them apart.
    return ok ? text : QString();
}

QString QtDialogs::toQtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Takes description and pattern in pairs: "Text|*.txt;*.text" becomes "Text (*.txt *.text)". A
    // trailing description without a pattern is dropped, and an empty filter gives an empty
    // string.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return out.join(QStringLiteral(";;"));
}

int QtDialogs::askChoice(const QString& text, const QStringList& buttons) {
    QMessageBox box(QMessageBox::Question, Title, text, QMessageBox::NoButton, owner());
    QList<QAbstractButton*> added;
    // The first button accepts and the last rejects; any button between them is marked
    // destructive. A single button counts as the last one and so rejects.
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const bool last = i == buttons.size() - 1;
        added << box.addButton(buttons[i], last     ? QMessageBox::RejectRole
                                           : i == 0 ? QMessageBox::AcceptRole
                                                    : QMessageBox::DestructiveRole);
    }
    // Enter presses the first button and Esc the last.
    if (!added.isEmpty()) {
        box.setDefaultButton(qobject_cast<QPushButton*>(added.constFirst()));
        box.setEscapeButton(added.constLast());
    }
    box.exec();
    // A click on no added button gives -1, which is answered as the last index; with no buttons at
    // all the result is -1.
    const qsizetype chosen = added.indexOf(box.clickedButton());
    return int(chosen < 0 ? buttons.size() - 1 : chosen);
}

QString QtDialogs::openFile(const QString& title, const QString& filter,
                            const QString& startFolder) {
    return QFileDialog::getOpenFileName(owner(), title, startFolder, toQtFilter(filter));
}

QString QtDialogs::saveFile(const QString& title, const QString& filter,
                            const QString& startFolder) {
    // The overwrite question is asked here rather than by the file dialog, so that it is
    // titled like every other box; No opens the dialog again where the user was.
    QString path = startFolder;
    // Each pass reopens the dialog at the last path, so after a No the user is back at the name
    // they chose, suffix included.
    for (;;) {
        path = QFileDialog::getSaveFileName(owner(), title, path, toQtFilter(filter), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
        if (path.isEmpty())
            return path;
        // A name typed without a suffix gets the filter's ("cert" saves as cert.txt), before
        // the question whether it replaces a file.
        const QString suffix = defaultSuffix(filter);
        // A name that already has a suffix keeps it: "cert.v2" is not extended.
        if (QFileInfo(path).suffix().isEmpty() && !suffix.isEmpty())
            path += QLatin1Char('.') + suffix;
        if (!QFileInfo::exists(path))
            return path;
        const QString question =
            QStringLiteral("“%1”已存在。\n要替换它吗？").arg(QFileInfo(path).fileName());
        if (QMessageBox::question(owner(), Title, question, QMessageBox::Yes | QMessageBox::No,
                                  QMessageBox::No) == QMessageBox::Yes)
            return path;
    }
}

QString QtDialogs::defaultSuffix(const QString& filter) {
    // "文本文档(*.txt)|*.txt" -> "txt"; nothing for "*" or "*.*".
    const QStringList parts = filter.split(QLatin1Char('|'));
    // A filter without a pattern part yields no suffix.
    if (parts.size() < 2)
        return QString();
    // Only the first ';'-separated pattern counts: "*.txt;*.text" gives "*.txt".
    const QString first = parts[1].section(QLatin1Char(';'), 0, 0).trimmed();
    if (!first.startsWith(QLatin1String("*.")) || first.mid(2).contains(QLatin1Char('*')))
        return QString();
    return first.mid(2);
}

QString QtDialogs::chooseFolder(const QString& prompt) {
    // Qt's own dialog, since the platform ones cannot show a prompt of ours.
    QFileDialog dialog(owner(), Title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setLabelText(QFileDialog::FileName, prompt);
    QString start = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Falls back to the home folder when the desktop location is not an existing folder.
    if (!QFileInfo(start).isDir())
        start = QDir::homePath();
    dialog.setDirectory(start);
    // Cancelling, or accepting with nothing selected, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

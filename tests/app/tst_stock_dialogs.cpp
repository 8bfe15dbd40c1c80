// Qt's own buttons and dialogs speak Chinese once the translations are installed, and the
// questions our dialogs ask are titled like every other box.
#include "TestFiles.h"
#include "app/ChineseTranslations.h"
#include "app/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Answers the modal dialogs as they come up, in order; an answer returns false to wait for a
// dialog of the kind it expects.
class ModalAnswers {
public:
    using Answer = std::function<bool(QWidget*)>;

    explicit ModalAnswers(QList<Answer> answers) : m_answers(std::move(answers)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(10);
    }
    bool allGiven() const { return m_answers.isEmpty(); }

private:
    void poll() {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        if (dialog == m_answered) {
            // An answer whose dialog stays open (an accept() that only changed the folder) is
            // given again.
            if (++m_polledSinceAnswer % 30 == 0)
                m_lastAnswer(dialog);
            return;
        }
        if (m_answers.isEmpty())
            return;
        if (m_answers.constFirst()(dialog)) {
            m_answered = dialog;
            m_lastAnswer = m_answers.takeFirst();
            m_polledSinceAnswer = 0;
        }
    }

    QList<Answer> m_answers;
    Answer m_lastAnswer;
    QPointer<QWidget> m_answered;
    int m_polledSinceAnswer = 0;
    QTimer m_timer;
};

// Types a file name into a file dialog and accepts it, as the user does. (selectFile() leaves
// the name field alone while it has the focus, and the dialog would then open the folder.)
bool typeFileName(QWidget* widget, const QString& path) {
    auto* dialog = qobject_cast<QFileDialog*>(widget);
    auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
    if (!name)
        return false;
    name->setText(path);
    static_cast<QDialog*>(dialog)->accept();
    return true;
}

} // namespace

class StockDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void messageBoxButtons_data();
    void messageBoxButtons();
    void fileDialogTexts_data();
    void fileDialogTexts();
    void saveAsAsksBeforeReplacingAnExistingFile();
    void folderChooserNamesFoldersInChinese();
};

void StockDialogsTest::initTestCase() {
    QVERIFY(installChineseTranslations(*qApp));
}

void StockDialogsTest::messageBoxButtons_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("OK") << int(QMessageBox::Ok) << QStringLiteral("确定");
    QTest::newRow("Yes") << int(QMessageBox::Yes) << QStringLiteral("是(&Y)");
    QTest::newRow("No") << int(QMessageBox::No) << QStringLiteral("否(&N)");
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << QStringLiteral("取消");
}

void StockDialogsTest::messageBoxButtons() {
    QFETCH(int, button);
    QFETCH(QString, text);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Stencilry"), QStringLiteral("?"),
                    QMessageBox::Ok | QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::StandardButton(button))->text(), text);
}

void StockDialogsTest::fileDialogTexts_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<int>("label");
    QTest::addColumn<QString>("text");
    QTest::newRow("open: look in")
        << false << int(QFileDialog::LookIn) << QStringLiteral("查找范围：");
    QTest::newRow("open: accept") << false << int(QFileDialog::Accept)
                                  << QStringLiteral("打开(&O)");
    QTest::newRow("open: reject") << false << int(QFileDialog::Reject) << QStringLiteral("取消");
    QTest::newRow("open: file name")
        << false << int(QFileDialog::FileName) << QStringLiteral("文件名称(&N)：");
    QTest::newRow("open: file type")
        << false << int(QFileDialog::FileType) << QStringLiteral("文件类型：");
    QTest::newRow("save: accept") << true << int(QFileDialog::Accept) << QStringLiteral("保存(&S)");
}

void StockDialogsTest::fileDialogTexts() {
    QFETCH(bool, save);
    QFETCH(int, label);
    QFETCH(QString, text);
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    QCOMPARE(dialog.labelText(QFileDialog::DialogLabel(label)), text);
}

void StockDialogsTest::saveAsAsksBeforeReplacingAnExistingFile() {
    QTemporaryDir folder;
    const QString existing = folder.filePath(QStringLiteral("cert.txt"));
    QVERIFY(writeTestFile(existing, {}));

    QStringList questionTitles, questionTexts;
    QString reopenedIn;
    auto chooseExisting = [&](QWidget* widget) { return typeFileName(widget, existing); };
    auto answerQuestion = [&](QMessageBox::StandardButton answer) {
        return [&, answer](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box)
                return false;
            questionTitles << box->windowTitle();
            questionTexts << box->text();
            box->button(answer)->click();
            return true;
        };
    };
    auto cancelWhereItReopened = [&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (!dialog)
            return false;
        reopenedIn = dialog->directory().path();
        static_cast<QDialog*>(dialog)->reject();
        return true;
    };

    QtDialogs dialogs;
    const QString filter = QStringLiteral("文本文档(*.txt)|*.txt");
    {
        // No: the dialog opens again in the same folder; cancelling it chooses nothing.
        ModalAnswers answers(
            {chooseExisting, answerQuestion(QMessageBox::No), cancelWhereItReopened});
        QCOMPARE(dialogs.saveFile(QStringLiteral("另存为"), filter), QString());
        QVERIFY(answers.allGiven());
    }
    QCOMPARE(QDir(reopenedIn), QDir(folder.path()));
    {
        ModalAnswers answers({chooseExisting, answerQuestion(QMessageBox::Yes)});
        QCOMPARE(dialogs.saveFile(QStringLiteral("另存为"), filter), existing);
        QVERIFY(answers.allGiven());
    }
    {
        // "cert" typed without a suffix is cert.txt, and replacing it is asked first.
        auto chooseWithoutSuffix = [&](QWidget* widget) {
            return typeFileName(widget, folder.filePath(QStringLiteral("cert")));
        };
        ModalAnswers answers({chooseWithoutSuffix, answerQuestion(QMessageBox::Yes)});
        QCOMPARE(dialogs.saveFile(QStringLiteral("另存为"), filter), existing);
        QVERIFY(answers.allGiven());
    }
    QCOMPARE(questionTitles, QStringList(3, QStringLiteral("Stencilry")));
    QCOMPARE(questionTexts, QStringList(3, QStringLiteral("“cert.txt”已存在。\n要替换它吗？")));
}

void StockDialogsTest::folderChooserNamesFoldersInChinese() {
    // What the folder chooser's type column shows for a folder, as the clerk reads it.
    QTemporaryDir home;
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("证书")));
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setDirectory(home.path());
    dialog.show();
    auto* model = dialog.findChild<QFileSystemModel*>();
    QVERIFY(model);
    const QModelIndex folder = model->index(home.filePath(QStringLiteral("证书")), 2);
    QTRY_COMPARE(model->data(folder).toString(), QStringLiteral("文件夹"));
}

QTEST_MAIN(StockDialogsTest)
#include "tst_stock_dialogs.moc"

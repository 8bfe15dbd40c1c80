// Create pressed in the main window runs the whole generation on the sample files; the window
// stays for the next run, which works the same.
#include "ClerkMistakes.h"
#include "SampleProgramFolder.h"
#include "ScratchDisk.h"
#include "TestFiles.h"
#include "app/MainWindow.h"
#include "app/RunProgressDialog.h"
#include "base/ScriptedDialogs.h"
#include "base/SharedRegex.h"
#include "base/UserLog.h"
#include "generate/ClassPrompt.h"
#include "generate/GenerationRun.h"
#include "office/OfficeHost.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// Scripted dialogs that look at the progress dialog when the run says it is done, and count the
// paint events the progress dialog gets while the run works.
class ProgressWatchingDialogs : public ScriptedDialogs, public QObject {
public:
    ProgressWatchingDialogs() { qApp->installEventFilter(this); }
    ~ProgressWatchingDialogs() override { qApp->removeEventFilter(this); }

    // The closing box of a run that wrote its documents asks whether to open the folder.
    Answer askYesNo(const QString& text) override {
        noteCompletion(text);
        return ScriptedDialogs::askYesNo(text);
    }

    void noteCompletion(const QString& text) {
        if (!atCompletion.has_value() && text.startsWith(RunCompletedMessage)) {
            const RunProgressDialog* dialog = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* found = qobject_cast<RunProgressDialog*>(top))
                    dialog = found;
            if (dialog)
                atCompletion =
                    State{dialog->isVisible(), dialog->recordsBar->value(),
                          dialog->recordsBar->maximum(), dialog->countsLabel->text(), paints};
        }
    }

    struct State {
        bool visible;
        int value;
        int maximum;
        QString counts;
        int paints;
    };
    std::optional<State> atCompletion;
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && qobject_cast<RunProgressDialog*>(watched))
            ++paints;
        return false;
    }
};

// The documents in name order (the run lists them in the order the classes were chosen).
QStringList sorted(QStringList documents) {
    documents.sort();
    return documents;
}

} // namespace

class CreateFromWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void createWritesTheDocumentAndStaysForTheNextRun_data();
    void createWritesTheDocumentAndStaysForTheNextRun();
    void cancelAtTheClassPromptGivesTheWindowBack();
    void failedRunShowsOneMessage_data();
    void failedRunShowsOneMessage();

private:
    QTemporaryDir m_store;
};

void CreateFromWindowTest::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    // The window remembers the output folder per user: keep the user's own store.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_store.path());
}

void CreateFromWindowTest::createWritesTheDocumentAndStaysForTheNextRun_data() {
    QTest::addColumn<bool>("graduation");
    QTest::addColumn<QStringList>("classAnswers");
    QTest::addColumn<QStringList>("documents");
    QTest::addColumn<int>("records");     // records merged: the print sheet's, or the classes'
    QTest::addColumn<bool>("openFolder"); // the answer to the question after the run
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("all records") << false << QStringList{}
                                 << QStringList{QStringLiteral("套打文档(OK).doc")} << 12 << true
                                 << QStringList{};
    // An answer that does not follow the grammar is explained, and the prompt comes back.
    QTest::newRow("graduation, classes 2 and 1")
        << true << QStringList{QStringLiteral("2;1"), QStringLiteral("2，1")}
        << QStringList{QStringLiteral("01.doc"), QStringLiteral("02.doc")} << 31 + 29 << false
        << QStringList{graduation::invalidClassSelectionText(QStringLiteral("2;1"))};
}

void CreateFromWindowTest::createWritesTheDocumentAndStaysForTheNextRun() {
    QFETCH(bool, graduation);
    QFETCH(QStringList, classAnswers);
    QFETCH(QStringList, documents);
    QFETCH(int, records);
    QFETCH(bool, openFolder);
    QFETCH(QStringList, messages);

    QTemporaryDir appFolder;
    QTemporaryDir output;
    QVERIFY(copySamplesTo(appFolder.path(), SampleSettings::Without));

    const std::unique_ptr<office::OfficeHost> office = office::createLibreOfficeHost();
    std::unique_ptr<office::SpreadsheetApp> spreadsheet = office->CreateSpreadsheetApp();
    ProgressWatchingDialogs dialogs;
    dialogs.folderAnswers.enqueue(output.path());
    dialogs.yesNoAnswers.enqueue(openFolder ? Dialogs::Answer::Yes : Dialogs::Answer::No);
    for (const QString& answer : classAnswers)
        dialogs.inputAnswers.enqueue(answer);
    SharedRegex regex;

    MainWindow window(AppContext{dialogs, *office, spreadsheet.get(), regex, appFolder.path()});
    QStringList opened;
    window.setFolderOpener([&opened](const QString& folder) { opened.append(folder); });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.graduationCheck->setChecked(graduation);
    QTest::mouseClick(window.browseButton, Qt::LeftButton);
    QVERIFY(window.createButton->isEnabled());
    QTest::mouseClick(window.createButton, Qt::LeftButton);

    QCOMPARE(dialogs.messages(), messages);
    QVERIFY(window.isVisible());
    QCOMPARE(window.windowTitle(), QStringLiteral("Stencilry"));
    QVERIFY(window.printButton->isEnabled());
    QStringList written;
    for (const QString& name : documents)
        written << QDir::toNativeSeparators(QDir(output.path()).absoluteFilePath(name));
    QCOMPARE(sorted(window.printableDocuments()), written);
    QCOMPARE(QDir(output.path()).entryList(QDir::Files, QDir::Name), documents);
    int prompts = 0;
    for (const ScriptedDialogs::Shown& shown : dialogs.shown)
        prompts += shown.kind == ScriptedDialogs::Shown::Kind::Input;
    QCOMPARE(prompts, classAnswers.size());
    // One closing box: how many pages went into which documents and where, and the offer to
    // open the output folder.
    QCOMPARE(dialogs.shown.last().kind, ScriptedDialogs::Shown::Kind::Question);
    const QString closing = dialogs.shown.last().text;
    QVERIFY2(
        closing.startsWith(RunCompletedMessage + QStringLiteral("：共 %1 页，保存在“%2”：")
                                                     .arg(records)
                                                     .arg(QDir::toNativeSeparators(output.path()))),
        qPrintable(closing));
    for (const QString& name : documents)
        QVERIFY2(closing.contains(name + QStringLiteral("（")), qPrintable(closing));
    QVERIFY2(closing.endsWith(MainWindow::OpenOutputQuestion), qPrintable(closing));
    QCOMPARE(opened,
             openFolder ? QStringList{QDir::toNativeSeparators(output.path())} : QStringList{});

    // The progress dialog stood at its totals when the run said it was done, was repainted
    // while the run worked, and went when the run ended.
    QVERIFY(dialogs.atCompletion.has_value());
    QVERIFY(dialogs.atCompletion->visible);
    QCOMPARE(dialogs.atCompletion->maximum, records);
    QCOMPARE(dialogs.atCompletion->value, records);
    QCOMPARE(dialogs.atCompletion->counts,
             QStringLiteral("已合并记录 %1 / %1    已写出文档 %2 / %2")
                 .arg(records)
                 .arg(documents.size()));
    QVERIFY(dialogs.atCompletion->paints > 0);
    QVERIFY(!window.findChild<RunProgressDialog*>()->isVisible());

    // A second run from the same window, without starting the program again, writes the
    // documents again.
    const QDateTime firstWritten =
        QFileInfo(QDir(output.path()).filePath(documents.first())).lastModified();
    dialogs.shown.clear();
    dialogs.yesNoAnswers.enqueue(Dialogs::Answer::No);
    for (const QString& answer : classAnswers)
        dialogs.inputAnswers.enqueue(answer);
    QTest::mouseClick(window.createButton, Qt::LeftButton);
    QCOMPARE(dialogs.messages(), messages);
    QVERIFY(window.isVisible());
    QCOMPARE(window.windowTitle(), QStringLiteral("Stencilry"));
    QCOMPARE(QDir(output.path()).entryList(QDir::Files, QDir::Name), documents);
    QVERIFY(QFileInfo(QDir(output.path()).filePath(documents.first())).lastModified() >
            firstWritten);
    QCOMPARE(sorted(window.printableDocuments()), written);

    spreadsheet->Quit();
}

// 取消 at the class prompt: one message, no question about an empty output folder, the
// progress dialog gone and the window ready for a second Create, which completes.
void CreateFromWindowTest::cancelAtTheClassPromptGivesTheWindowBack() {
    QTemporaryDir appFolder;
    QTemporaryDir output;
    QVERIFY(copySamplesTo(appFolder.path(), SampleSettings::Without));
    QFile workbook(appFolder.filePath(QStringLiteral("套打数据.xls")));
    QVERIFY(workbook.open(QIODevice::ReadOnly));
    const QByteArray workbookBefore = workbook.readAll();
    workbook.close();

    const std::unique_ptr<office::OfficeHost> office = office::createLibreOfficeHost();
    std::unique_ptr<office::SpreadsheetApp> spreadsheet = office->CreateSpreadsheetApp();
    ScriptedDialogs dialogs;
    dialogs.folderAnswers.enqueue(output.path());
    dialogs.inputAnswers.enqueue(QString()); // 取消 answers an empty text
    SharedRegex regex;

    MainWindow window(AppContext{dialogs, *office, spreadsheet.get(), regex, appFolder.path()});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.graduationCheck->setChecked(true);
    QTest::mouseClick(window.browseButton, Qt::LeftButton);
    QTest::mouseClick(window.createButton, Qt::LeftButton);

    QCOMPARE(dialogs.messages(), QStringList{graduation::ClassSelectionCancelled::message()});
    for (const ScriptedDialogs::Shown& shown : dialogs.shown)
        QVERIFY2(shown.kind != ScriptedDialogs::Shown::Kind::Question, qPrintable(shown.text));
    QVERIFY(window.isVisible());
    QCOMPARE(window.windowTitle(), QStringLiteral("Stencilry"));
    QVERIFY(!window.findChild<RunProgressDialog*>()->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(QDir(output.path()).entryList(QDir::Files), QStringList());
    QVERIFY(workbook.open(QIODevice::ReadOnly));
    QVERIFY(workbook.readAll() == workbookBefore);
    workbook.close();

    // The clerk clicks Create again, as in any window that takes input, and picks class 1.
    dialogs.shown.clear();
    dialogs.inputAnswers.enqueue(QStringLiteral("1"));
    dialogs.yesNoAnswers.enqueue(Dialogs::Answer::No);
    QTest::mouseClick(window.createButton, Qt::LeftButton);
    QCOMPARE(dialogs.messages(), QStringList());
    QCOMPARE(QDir(output.path()).entryList(QDir::Files), QStringList{QStringLiteral("01.doc")});
    QVERIFY(dialogs.shown.last().text.startsWith(RunCompletedMessage));
    QVERIFY(dialogs.shown.last().text.endsWith(MainWindow::OpenOutputQuestion));

    spreadsheet->Quit();
}

void CreateFromWindowTest::failedRunShowsOneMessage_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("fragment");
    QTest::newRow("no sheet 打印")
        << "other-sheet" << QStringLiteral("套打数据.xls 里没有名为“打印”的工作表，只有“");
    QTest::newRow("打印 without records")
        << "header-only" << QStringLiteral("的“打印”工作表只有第一行的字段名，没有要套打的记录。");
    QTest::newRow("workbook is text")
        << "text-workbook" << QStringLiteral("套打数据.xls 已损坏，或者不是电子表格文件。");
    QTest::newRow("template in Word 2 format")
        << "word2-template" << QStringLiteral("套打模板.doc 是办公软件已无法打开的旧格式。");
    QTest::newRow("workbook open in another office")
        << "locked-workbook" << QStringLiteral("套打数据.xls 正在另一个程序中打开。");
    QTest::newRow("output folder read-only")
        << "read-only-output" << QStringLiteral("”中写入文件：没有写入权限。");
}

// A run that fails says so in one message box, in the clerk's words: no completion message
// before it, no question about the output folder after it, the inputs as they were.
void CreateFromWindowTest::failedRunShowsOneMessage() {
    QFETCH(QString, fixture);
    QFETCH(QString, fragment);

    QTemporaryDir appFolder;
    QTemporaryDir output;
    QVERIFY(copySamplesTo(appFolder.path(), SampleSettings::Without));
    const QString workbook = appFolder.filePath(QStringLiteral("套打数据.xls"));
    const QString document = appFolder.filePath(QStringLiteral("套打模板.doc"));

    const std::unique_ptr<office::OfficeHost> office = office::createLibreOfficeHost();
    std::unique_ptr<office::SpreadsheetApp> spreadsheet = office->CreateSpreadsheetApp();
    QString outputFolder = output.path();
    std::unique_ptr<OfficeHoldingFile> holder;
    std::unique_ptr<ReadOnlyFolder> readOnly;
    if (fixture == QLatin1String("other-sheet")) {
        QString sheetName;
        QVERIFY(writeTestFile(workbook,
                              ClerkMistakes::workbookWithoutPrintSheet(*spreadsheet, sheetName)));
    } else if (fixture == QLatin1String("header-only")) {
        QVERIFY(writeTestFile(workbook, ClerkMistakes::workbookWithHeaderOnly(*spreadsheet)));
    } else if (fixture == QLatin1String("text-workbook")) {
        QVERIFY(writeTestFile(workbook, "姓名,专业\n张三,计算机\n"));
    } else if (fixture == QLatin1String("word2-template")) {
        QVERIFY(writeTestFile(document, ClerkMistakes::word2Document()));
    } else if (fixture == QLatin1String("locked-workbook")) {
        holder = std::make_unique<OfficeHoldingFile>(
            workbook, appFolder.filePath(QStringLiteral(".profile")));
        QVERIFY(holder->holding());
    } else if (fixture == QLatin1String("read-only-output")) {
        readOnly = std::make_unique<ReadOnlyFolder>();
        if (readOnly->path().isEmpty())
            QSKIP(qPrintable(readOnly->whyNot()));
        outputFolder = readOnly->path();
    }
    const QByteArray workbookBefore = readTestFile(workbook);
    const QByteArray templateBefore = readTestFile(document);
    // The log is only ever appended to: what this run wrote starts at its present end.
    const qsizetype logBefore = readTestFile(UserLog::path()).size();

    ScriptedDialogs dialogs;
    dialogs.folderAnswers.enqueue(outputFolder);
    dialogs.yesNoAnswers.enqueue(Dialogs::Answer::Yes);
    SharedRegex regex;
    MainWindow window(AppContext{dialogs, *office, spreadsheet.get(), regex, appFolder.path()});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(window.browseButton, Qt::LeftButton);
    QTest::mouseClick(window.createButton, Qt::LeftButton);

    QCOMPARE(dialogs.shown.size(), 2); // the folder picker, then the one message
    const QString message = dialogs.messages().value(0);
    QCOMPARE(dialogs.messages().size(), 1);
    QVERIFY2(message.contains(fragment), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("（错误 ")), qPrintable(message));
    QVERIFY(!message.contains(QStringLiteral("请联系作者")));
    QVERIFY(!window.findChild<RunProgressDialog*>() ||
            !window.findChild<RunProgressDialog*>()->isVisible());
    QCOMPARE(QDir(outputFolder).entryList({QStringLiteral("*.doc")}, QDir::Files), QStringList());
    QVERIFY(readTestFile(workbook) == workbookBefore);
    QVERIFY(readTestFile(document) == templateBefore);
    // What the office said is kept for whoever helps the clerk, in the log.
    QVERIFY(readTestFile(UserLog::path())
                .mid(logBefore)
                .contains(QStringLiteral("运行失败：").toUtf8()));

    spreadsheet->Quit();
}

QTEST_MAIN(CreateFromWindowTest)
#include "tst_create_from_window.moc"

// Create pressed in the main window runs the whole generation on the sample files.
#include "app/Form1.h"
#include "base/ScriptedDialogs.h"
#include "base/SharedRegex.h"
#include "office/OfficeHost.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class CreateFromWindowTest : public QObject {
    Q_OBJECT
private slots:
    void createWritesTheDocumentAndClosesTheWindow_data();
    void createWritesTheDocumentAndClosesTheWindow();
};

void CreateFromWindowTest::createWritesTheDocumentAndClosesTheWindow_data() {
    QTest::addColumn<bool>("graduation");
    QTest::addColumn<QStringList>("classAnswers");
    QTest::addColumn<QStringList>("documents");

    QTest::newRow("all records") << false << QStringList{}
                                 << QStringList{QStringLiteral("套打文档(OK).doc")};
    // An answer that does not follow the grammar brings the prompt back.
    QTest::newRow("graduation, classes 2 and 1")
        << true << QStringList{QStringLiteral("2;1"), QStringLiteral("2，1")}
        << QStringList{QStringLiteral("01.doc"), QStringLiteral("02.doc")};
}

void CreateFromWindowTest::createWritesTheDocumentAndClosesTheWindow() {
    QFETCH(bool, graduation);
    QFETCH(QStringList, classAnswers);
    QFETCH(QStringList, documents);

    QTemporaryDir appFolder;
    QTemporaryDir output;
    for (const QString& name : {QStringLiteral("套打模板.doc"), QStringLiteral("套打数据.xls")})
        QVERIFY(QFile::copy(QStringLiteral(STENCILRY_SAMPLES_DIR "/") + name,
                            appFolder.filePath(name)));

    const std::unique_ptr<office::OfficeHost> office = office::createLibreOfficeHost();
    std::unique_ptr<office::SpreadsheetApp> spreadsheet = office->CreateSpreadsheetApp();
    ScriptedDialogs dialogs;
    dialogs.folderAnswers.enqueue(output.path());
    for (const QString& answer : classAnswers)
        dialogs.inputAnswers.enqueue(answer);
    SharedRegex regex;

    Form1 window(AppContext{dialogs, *office, spreadsheet.get(), regex, appFolder.path()});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.Check1->setChecked(graduation);
    QTest::mouseClick(window.cmdBrowse, Qt::LeftButton);
    QVERIFY(window.cmdCreate->isEnabled());
    QTest::mouseClick(window.cmdCreate, Qt::LeftButton);

    QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("打印数据已生成")});
    QVERIFY(!window.isVisible());
    QCOMPARE(window.windowTitle(), QStringLiteral("Stencilry--请稍候……"));
    QCOMPARE(QDir(output.path()).entryList(QDir::Files, QDir::Name), documents);
    int prompts = 0;
    for (const ScriptedDialogs::Shown& shown : dialogs.shown)
        prompts += shown.kind == ScriptedDialogs::Shown::Kind::Input;
    QCOMPARE(prompts, classAnswers.size());

    spreadsheet->Quit();
}

QTEST_MAIN(CreateFromWindowTest)
#include "tst_create_from_window.moc"

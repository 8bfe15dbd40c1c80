/*
 * Runs the stencilry-batch tool's apply command as a separate process and checks its exit code,
 * printed lines, error output, the template it builds and the settings files it leaves behind.
 * Each test gets its own app, settings and config folders from init. This process's QSettings user
 * scope and the child's XDG_CONFIG_HOME both point at the same config folder, so a
 * current-settings choice made here through SettingsStore is the one the tool reads. initTestCase
 * must run first: it checks that the executable exists and creates the office host that boxTexts
 * uses to read the built document back.
 */
#include "BatchRun.h"
#include "builder/TemplateBuilder.h"
#include "design/SettingsFile.h"
#include "design/SettingsStore.h"
#include "design/TemplateDesign.h"
#include "office/OfficeHost.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Starts from the initial design and keeps only two boxes, because boxCount is the text "2"; the
// second holds a placeholder in 《》 brackets.
TemplateDesign twoBoxDesign() {
    TemplateDesign design = TemplateDesign::initial();
    design.boxCount = QStringLiteral("2");
    design.boxes[0].text = QStringLiteral("BatchOne");
    design.boxes[1].text = QStringLiteral("《姓名》");
    return design;
}

} // namespace

class BatchApplyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void buildsFromTheDesignersCurrentSettings();
    void buildsTheInitialDesignWithoutSettings();
    void invalidOffsetStopsBeforeAnything();
    void failureOnTheInsertPathIsReported();
    void badUsage_data();
    void badUsage();

private:
    BatchRun run(const QStringList& arguments);
    QStringList boxTexts(const QString& documentPath);

    // Root of every run folder; it must be valid before init makes any folder inside it.
    QTemporaryDir m_temporary;
    QDir m_appFolder;
    QDir m_settingsFolder;
    QString m_configHome;
    std::unique_ptr<office::OfficeHost> m_host;
    // Numbers the run folders (run1, run2, …), so every test function and every data row starts
    // from folders nothing else has written.
    int m_runs = 0;
};

void BatchApplyTest::initTestCase() {
    QVERIFY(m_temporary.isValid());
    QVERIFY(QFileInfo(QStringLiteral(STENCILRY_BIN_DIR "/stencilry-batch")).isExecutable());
    m_host = office::createLibreOfficeHost();
}

void BatchApplyTest::init() {
    // The settings folder has a non-ASCII name, so every settings path passed to the tool contains
    // Chinese characters.
    const QDir run(m_temporary.filePath(QStringLiteral("run%1").arg(++m_runs)));
    QVERIFY(run.mkpath(QStringLiteral("app")));
    QVERIFY(run.mkpath(QStringLiteral("设置")));
    QVERIFY(run.mkpath(QStringLiteral("config")));
    m_appFolder = QDir(run.filePath(QStringLiteral("app")));
    m_settingsFolder = QDir(run.filePath(QStringLiteral("设置")));
    m_configHome = run.filePath(QStringLiteral("config"));
    // The per-user store of this process and of the tool both live in the run's folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_configHome);
}

void BatchApplyTest::cleanupTestCase() {
    // Releases the office host when the test case ends instead of leaving it to the test object's
    // destruction.
    m_host.reset();
}

BatchRun BatchApplyTest::run(const QStringList& arguments) {
    // Copies the whole environment and overrides only XDG_CONFIG_HOME, so the tool's per-user
    // store lands in this run's config folder.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_configHome);
    return runBatch(arguments, environment, 300000);
}

QStringList BatchApplyTest::boxTexts(const QString& documentPath) {
    // Opens a fresh word processor for each call and closes the document and quits before
    // returning, so no office process stays attached to the file.
    std::unique_ptr<office::WordProcessorApp> word = m_host->CreateWordProcessorApp();
    std::shared_ptr<office::Document> document = word->DocumentsOpen(documentPath);
    QStringList texts;
    for (const office::TextBoxInfo& box : document->TextBoxes())
        texts << box.text;
    document->Close(false);
    word->Quit();
    return texts;
}

// The settings file is written and then made current in the store, so an apply given only
// --app-folder has to find the design through the store.
void BatchApplyTest::buildsFromTheDesignersCurrentSettings() {
    const QString settings = m_settingsFolder.filePath(QStringLiteral("证书.txt"));
    QVERIFY(!SettingsFile::write(settings, twoBoxDesign()).has_value());
    SettingsStore().setCurrent(SettingsLocation::fromFilePath(settings));

    const BatchRun result =
        run({QStringLiteral("apply"), QStringLiteral("--app-folder"), m_appFolder.absolutePath()});
    QCOMPARE(result.exitCode, 0);
    // The tool prints the insert question with the answer 否 and then the built message, which
    // shows that with no --insert-before it builds a new template.
    QCOMPARE(result.lines(),
             (QStringList{TemplateBuilder::InsertQuestion + QStringLiteral(" 否"),
                          TemplateBuilder::builtMessage(m_appFolder.absolutePath())}));
    QCOMPARE(boxTexts(m_appFolder.filePath(TemplateDocumentName)),
             (QStringList{QStringLiteral("BatchOne"), QStringLiteral("《姓名》")}));
    // The design was saved back to the file it came from; nothing else was written.
    QVERIFY(!QFileInfo::exists(m_appFolder.filePath(QStringLiteral("options.txt"))));
    // The run leaves the current-settings choice pointing at the same file.
    QCOMPARE(SettingsStore().current(), SettingsLocation::fromFilePath(settings));
}

// The config folder is empty, so there is no current settings file and the tool builds
// TemplateDesign::initial(), which here gives 18 boxes with "1" as the first text.
void BatchApplyTest::buildsTheInitialDesignWithoutSettings() {
    const BatchRun result =
        run({QStringLiteral("apply"), QStringLiteral("--app-folder"), m_appFolder.absolutePath()});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.lines().last(), TemplateBuilder::builtMessage(m_appFolder.absolutePath()));
    const QStringList texts = boxTexts(m_appFolder.filePath(TemplateDocumentName));
    QCOMPARE(texts.size(), 18);
    QCOMPARE(texts.first(), QStringLiteral("1"));
    // Apply saves the design to the default settings file.
    TemplateDesign saved;
    QVERIFY(SettingsFile::read(m_appFolder.filePath(QStringLiteral("options.txt")), saved).ok());
    QCOMPARE(saved.boxCount, QStringLiteral("18"));
}

void BatchApplyTest::invalidOffsetStopsBeforeAnything() {
    TemplateDesign design = twoBoxDesign();
    // "5, 3" has a space after the comma and is rejected, while the full-width comma in "5，-3"
    // below passes.
    design.offset = QStringLiteral("5, 3");
    const QString settings = m_settingsFolder.filePath(QStringLiteral("偏移.txt"));
    QVERIFY(!SettingsFile::write(settings, design).has_value());
    const QByteArray before = fileBytes(settings);

    const BatchRun result =
        run({QStringLiteral("apply"), QStringLiteral("--app-folder"), m_appFolder.absolutePath(),
             QStringLiteral("--settings"), settings});
    // Exit code 1 and the offset message as the only line; the unchanged bytes and the empty app
    // folder (hidden files included) show that the tool stops before saving or building.
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.lines(),
             QStringList{QStringLiteral("偏移数据格式不正确,请重新输入!偏移应写成“x,y”，x 和 y 为 "
                                        "-99 到 99 的整数（毫米），例如 2,-1。")});
    QCOMPARE(fileBytes(settings), before);
    QVERIFY(m_appFolder.entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// --insert-before names a .doc that does not exist: the tool answers the question 是, prints the
// open title with the path, then fails with a line starting "5174-".
void BatchApplyTest::failureOnTheInsertPathIsReported() {
    const QString settings = m_settingsFolder.filePath(QStringLiteral("证书.txt"));
    TemplateDesign design = twoBoxDesign();
    design.offset = QStringLiteral("5，-3"); // normalised by the check, then saved
    QVERIFY(!SettingsFile::write(settings, design).has_value());
    const QString missing = m_appFolder.filePath(QStringLiteral("没有.doc"));

    const BatchRun result =
        run({QStringLiteral("apply"), QStringLiteral("--app-folder"), m_appFolder.absolutePath(),
             QStringLiteral("--settings"), settings, QStringLiteral("--insert-before"), missing});
    QCOMPARE(result.exitCode, 1);
    const QStringList lines = result.lines();
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[0], TemplateBuilder::InsertQuestion + QStringLiteral(" 是"));
    QCOMPARE(lines[1], TemplateBuilder::OpenTitle + QStringLiteral(": ") + missing);
    QVERIFY2(lines[2].startsWith(QStringLiteral("5174-")), qPrintable(lines[2]));
    // No template is written, yet the settings file is rewritten with the normalised offset.
    QVERIFY(m_appFolder.entryList(QDir::Files | QDir::Hidden).isEmpty());
    TemplateDesign saved;
    QVERIFY(SettingsFile::read(settings, saved).ok());
    QCOMPARE(saved.offset, QStringLiteral("5,-3"));
}

// Each row is a malformed command line: none, an unknown command, an unknown option and an option
// with no value.
void BatchApplyTest::badUsage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no command") << QStringList{};
    QTest::newRow("unknown command") << QStringList{QStringLiteral("build")};
    QTest::newRow("unknown option")
        << QStringList{QStringLiteral("apply"), QStringLiteral("--folder"), QStringLiteral("x")};
    QTest::newRow("missing value")
        << QStringList{QStringLiteral("apply"), QStringLiteral("--settings")};
}

void BatchApplyTest::badUsage() {
    QFETCH(QStringList, arguments);
    const BatchRun result = run(arguments);
    // Usage errors give exit code 2, print nothing on the normal output and show usage text naming
    // "stencilry-batch apply" in the error output.
    QCOMPARE(result.exitCode, 2);
    QVERIFY(result.lines().isEmpty());
    QVERIFY(result.errors.contains(QStringLiteral("stencilry-batch apply")));
}

QTEST_MAIN(BatchApplyTest)
#include "tst_batch_apply.moc"

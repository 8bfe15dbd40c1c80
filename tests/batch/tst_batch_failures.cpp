// stencilry-batch create on inputs a clerk can get wrong: each failure is said once, in words
// that say what to do, with its number; the exit code is 1 and the inputs keep their bytes.
#include "BatchRun.h"
#include "ClerkMistakes.h"
#include "SampleProgramFolder.h"
#include "ScratchDisk.h"
#include "TestFiles.h"
#include "generate/GenerationRun.h"
#include "office/OfficeHost.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The file names the tool looks for in the program folder; the fixtures overwrite these copies.
const QString WorkbookName = QStringLiteral("套打数据.xls");
const QString TemplateName = QStringLiteral("套打模板.doc");

} // namespace

class BatchFailuresTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void failedRunSaysOneMessage_data();
    void failedRunSaysOneMessage();
    void successfulRunLeavesTheWorkbookAlone();

private:
    QStringList createArguments(const QString& outputFolder, const QStringList& extra = {}) const;

    QTemporaryDir m_temporary;
    QDir m_appFolder;
    QDir m_outputFolder;
    // Raised by init for each data row and also used to name the holder profile, so no two rows
    // share one.
    int m_runs = 0;
    // Workbooks made by the office: only a sheet of the default name; 打印 with its header only.
    QByteArray m_otherSheetWorkbook;
    // The name of the only sheet in m_otherSheetWorkbook, set by workbookWithoutPrintSheet through
    // its reference parameter and later put into the expected message.
    QString m_otherSheetName;
    QByteArray m_headerOnlyWorkbook;
    // Used by the graduation row that needs the statistics sheet to be missing.
    QByteArray m_noStatisticsWorkbook;
    // The samples saved again by the office with a password.
    QByteArray m_passwordWorkbook;
    QByteArray m_passwordTemplate;
};

void BatchFailuresTest::initTestCase() {
    QVERIFY(m_temporary.isValid());
    QVERIFY(QFileInfo(QStringLiteral(STENCILRY_BIN_DIR "/stencilry-batch")).isExecutable());

    // The host lives only in this function. The fixture bytes kept in the fields outlast it, so
    // each row writes its own fresh copy without building the fixture again.
    const std::unique_ptr<office::OfficeHost> office = office::createLibreOfficeHost();
    auto spreadsheet = office->CreateSpreadsheetApp();
    m_otherSheetWorkbook = ClerkMistakes::workbookWithoutPrintSheet(*spreadsheet, m_otherSheetName);
    m_headerOnlyWorkbook = ClerkMistakes::workbookWithHeaderOnly(*spreadsheet);
    m_noStatisticsWorkbook = ClerkMistakes::workbookWithoutStatisticsSheet(*spreadsheet);
    spreadsheet->Quit();

    // The same profile folder serves both password saves.
    const QString profile = m_temporary.filePath(QStringLiteral("fixture-profile"));
    const QString passwordWorkbook = m_temporary.filePath(QStringLiteral("password.xls"));
    const QString passwordTemplate = m_temporary.filePath(QStringLiteral("password.doc"));
    QVERIFY(ClerkMistakes::saveWithPassword(sampleFile(WorkbookName), passwordWorkbook,
                                            QStringLiteral("MS Excel 97"), profile));
    QVERIFY(ClerkMistakes::saveWithPassword(sampleFile(TemplateName), passwordTemplate,
                                            QStringLiteral("MS Word 97"), profile));
    m_passwordWorkbook = readTestFile(passwordWorkbook);
    m_passwordTemplate = readTestFile(passwordTemplate);
    QVERIFY(!m_otherSheetWorkbook.isEmpty());
    QVERIFY(!m_headerOnlyWorkbook.isEmpty());
}

void BatchFailuresTest::cleanupTestCase() {}

void BatchFailuresTest::init() {
    // init runs before every data row, so each row starts from unaltered samples in its own runN
    // folder. The locked, read-only and full-disk fixtures change only that row's files.
    const QDir run(m_temporary.filePath(QStringLiteral("run%1").arg(++m_runs)));
    QVERIFY(run.mkpath(QStringLiteral("app")));
    QVERIFY(run.mkpath(QStringLiteral("输出")));
    m_appFolder = QDir(run.filePath(QStringLiteral("app")));
    m_outputFolder = QDir(run.filePath(QStringLiteral("输出")));
    QVERIFY(copySamplesTo(m_appFolder.path(), SampleSettings::Without));
}

QStringList BatchFailuresTest::createArguments(const QString& outputFolder,
                                               const QStringList& extra) const {
    return QStringList{QStringLiteral("create"), QStringLiteral("--out"), outputFolder,
                       QStringLiteral("--app-folder"), m_appFolder.absolutePath()} +
           extra;
}

void BatchFailuresTest::failedRunSaysOneMessage_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QStringList>("fragments"); // all in the run's one message

    // Graduation needs --classes; class 1 exists in the samples.
    const QStringList graduation{QStringLiteral("--graduation"), QStringLiteral("--classes"),
                                 QStringLiteral("1")};
    // %1 is filled in the test body with the sheet name the fixture reports.
    QTest::newRow("no sheet 打印")
        << "other-sheet" << QStringList{}
        << QStringList{QStringLiteral("套打数据.xls 里没有名为“打印”的工作表，只有“%1”。"),
                       QStringLiteral("请把要套打的数据放在名为“打印”的工作表中，第一行为字段名。"
                                      "（错误 424）")};
    // Only the opening of the error-number part is required here, so any number passes.
    QTest::newRow("no sheet 打印, graduation")
        << "other-sheet" << graduation
        << QStringList{QStringLiteral("套打数据.xls 里没有名为“打印”的工作表"),
                       QStringLiteral("（错误 ")};
    // A graduation run whose preparation fails saves nothing.
    QTest::newRow("graduation without the statistics sheet")
        << "no-statistics" << graduation
        << QStringList{QStringLiteral("套打数据.xls 里没有名为“分班统计(毕业证专用)”的工作表，"
                                      "只有"),
                       QStringLiteral("毕业证打印需要“附件(毕业证专用)”和“分班统计(毕业证专用)”"
                                      "两个工作表，请补上后再试。（错误 ")};
    QTest::newRow("打印 without records")
        << "header-only" << QStringList{}
        << QStringList{QStringLiteral("套打数据.xls 的“打印”工作表只有第一行的字段名，"
                                      "没有要套打的记录。"),
                       QStringLiteral("（错误 3021）")};
    QTest::newRow("workbook with a password")
        << "password-workbook" << QStringList{}
        << QStringList{QStringLiteral("套打数据.xls 设有密码，Stencilry 无法打开它。")};
    QTest::newRow("template with a password")
        << "password-template" << QStringList{}
        << QStringList{QStringLiteral("套打模板.doc 设有密码，Stencilry 无法打开它。")};
    // A comma-separated text saved under the .xls name must be called damaged and carry error
    // 1004.
    QTest::newRow("workbook is text")
        << "text-workbook" << QStringList{}
        << QStringList{QStringLiteral("套打数据.xls 已损坏，或者不是电子表格文件。"),
                       QStringLiteral("（错误 1004）")};
    // Same wording as the text case, but this row does not require a number.
    QTest::newRow("workbook damaged")
        << "truncated-workbook" << QStringList{}
        << QStringList{QStringLiteral("套打数据.xls 已损坏，或者不是电子表格文件。")};
    QTest::newRow("template is text")
        << "text-template" << QStringList{}
        << QStringList{QStringLiteral("套打模板.doc 已损坏，或者不是文字处理文档。"),
                       QStringLiteral("（错误 5174）")};
    QTest::newRow("template in Word 2 format")
        << "word2-template" << QStringList{}
        << QStringList{QStringLiteral("套打模板.doc 是办公软件已无法打开的旧格式。"),
                       QStringLiteral("Word 97-2003 文档（.doc）"),
                       QStringLiteral("（错误 5174）")};
    // The message must name the lock file that the other office keeps beside the workbook.
    QTest::newRow("workbook open in another office")
        << "locked-workbook" << QStringList{}
        << QStringList{QStringLiteral("套打数据.xls 正在另一个程序中打开。"),
                       QStringLiteral("“.~lock.套打数据.xls#”"), QStringLiteral("（错误 70）")};
    QTest::newRow("template open in another office")
        << "locked-template" << QStringList{}
        << QStringList{QStringLiteral("套打模板.doc 正在另一个程序中打开。"),
                       QStringLiteral("（错误 70）")};
    // The fragment begins with the closing quote after the folder path, because the path differs
    // between machines.
    QTest::newRow("output folder read-only")
        << "read-only-output" << QStringList{}
        << QStringList{QStringLiteral("”中写入文件：没有写入权限。"),
                       QStringLiteral("（错误 70）")};
    QTest::newRow("output disk full")
        << "full-output" << QStringList{}
        << QStringList{QStringLiteral("”所在的磁盘已满。"), QStringLiteral("（错误 61）")};
    QTest::newRow("office cannot start")
        << "no-office" << QStringList{}
        << QStringList{QStringLiteral("无法启动办公软件 LibreOffice。"),
                       QStringLiteral("（错误 429）")};
}

void BatchFailuresTest::failedRunSaysOneMessage() {
    QFETCH(QString, fixture);
    QFETCH(QStringList, extra);
    QFETCH(QStringList, fragments);

    const QString workbook = m_appFolder.filePath(WorkbookName);
    const QString document = m_appFolder.filePath(TemplateName);
    QString outputFolder = m_outputFolder.absolutePath();
    // A copy of the system environment; only the no-office row changes it.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // These three are held to the end of the function, so the lock, the read-only folder and the
    // mounted disk last through the run. Each is released when its pointer goes out of scope.
    std::unique_ptr<OfficeHoldingFile> holder;
    std::unique_ptr<ReadOnlyFolder> readOnly;
    std::unique_ptr<ScratchDisk> disk;

    if (fixture == QLatin1String("other-sheet")) {
        QVERIFY(writeTestFile(workbook, m_otherSheetWorkbook));
        // fragments is this row's local copy from QFETCH, so filling %1 here affects no other row.
        fragments[0] = fragments[0].arg(m_otherSheetName);
    } else if (fixture == QLatin1String("no-statistics")) {
        QVERIFY(writeTestFile(workbook, m_noStatisticsWorkbook));
    } else if (fixture == QLatin1String("header-only")) {
        QVERIFY(writeTestFile(workbook, m_headerOnlyWorkbook));
    } else if (fixture == QLatin1String("password-workbook")) {
        QVERIFY(writeTestFile(workbook, m_passwordWorkbook));
    } else if (fixture == QLatin1String("password-template")) {
        QVERIFY(writeTestFile(document, m_passwordTemplate));
    } else if (fixture == QLatin1String("text-workbook")) {
        QVERIFY(writeTestFile(workbook, "姓名,专业\n张三,计算机\n"));
    } else if (fixture == QLatin1String("truncated-workbook")) {
        // readTestFile reads the current sample before writeTestFile replaces it with its first
        // 3000 bytes: a real workbook start with the rest cut off.
        QVERIFY(writeTestFile(workbook, readTestFile(workbook).left(3000)));
    } else if (fixture == QLatin1String("text-template")) {
        QVERIFY(writeTestFile(document, "《姓名》\n"));
    } else if (fixture == QLatin1String("word2-template")) {
        QVERIFY(writeTestFile(document, ClerkMistakes::word2Document()));
    } else if (fixture == QLatin1String("locked-workbook") ||
               fixture == QLatin1String("locked-template")) {
        const QString held = fixture == QLatin1String("locked-workbook") ? workbook : document;
        // A second office opens the file with its own profile folder. If it does not hold the
        // file, the row fails rather than running with no lock in place.
        holder = std::make_unique<OfficeHoldingFile>(
            held, m_temporary.filePath(QStringLiteral("holder-profile%1").arg(m_runs)));
        if (!holder->holding())
            QFAIL("the other office did not open the file");
    } else if (fixture == QLatin1String("read-only-output")) {
        readOnly = std::make_unique<ReadOnlyFolder>();
        // An empty path means no read-only folder could be made here; the row is skipped and
        // whyNot gives the reason.
        if (readOnly->path().isEmpty())
            QSKIP(qPrintable(readOnly->whyNot()));
        outputFolder = readOnly->path();
    } else if (fixture == QLatin1String("full-output")) {
        QString whyNot;
        // A 1 MiB disk, filled before the run so the tool's writes meet a full disk. Where no such
        // disk can be mounted, the row is skipped with the reason.
        disk = ScratchDisk::mount(1024 * 1024, &whyNot);
        if (!disk)
            QSKIP(qPrintable(whyNot));
        disk->fill();
        outputFolder = disk->path();
    } else if (fixture == QLatin1String("no-office")) {
        // STENCILRY_SOFFICE is pointed at a path that does not exist, so the office cannot start.
        environment.insert(QStringLiteral("STENCILRY_SOFFICE"),
                           QStringLiteral("/nonexistent/soffice.bin"));
    }
    // Read after the fixture is in place, so the check is that the run leaves the fixture's bytes
    // as they were, not the original sample's.
    const QByteArray workbookBefore = readTestFile(workbook);
    const QByteArray templateBefore = readTestFile(document);

    const BatchRun result = runBatch(createArguments(outputFolder, extra), environment);

    QCOMPARE(result.exitCode, 1);
    // The one message is the last line on the error stream.
    const QStringList errorLines = result.errors.trimmed().split(QLatin1Char('\n'));
    const QString message = errorLines.last();
    for (const QString& fragment : fragments)
        QVERIFY2(message.contains(fragment),
                 qPrintable(message + QStringLiteral("\n——\n") + result.errors + result.output));
    // Every message must end with the full-width closing parenthesis around its error number.
    QVERIFY2(message.endsWith(QStringLiteral("）")), qPrintable(message));
    QVERIFY2(!message.contains(QStringLiteral("请联系作者")), qPrintable(message));
    // Source paths, exception names and uno must not reach the clerk's message.
    for (const char* internal : {"at ./", "Exception", "sw/source", "sc/source", "uno"})
        QVERIFY2(!message.contains(QLatin1String(internal)), qPrintable(message));
    // Checked on both streams: a completion line on either would contradict the failure.
    QVERIFY2(!result.output.contains(RunCompletedMessage), qPrintable(result.output));
    QVERIFY2(!result.errors.contains(RunCompletedMessage), qPrintable(result.errors));
    // Nothing written, nothing touched.
    QCOMPARE(QDir(outputFolder).entryList({QStringLiteral("*.doc")}, QDir::Files), QStringList());
    QCOMPARE(readTestFile(workbook), workbookBefore);
    QCOMPARE(readTestFile(document), templateBefore);
}

// Outside graduation mode the run only reads the workbook: not even a successful run saves it.
void BatchFailuresTest::successfulRunLeavesTheWorkbookAlone() {
    const QString workbook = m_appFolder.filePath(WorkbookName);
    const QByteArray before = readTestFile(workbook);
    // The modification time is compared as well, since a save that wrote identical bytes would
    // still change it.
    const QDateTime modified = QFileInfo(workbook).lastModified();

    const BatchRun result = runBatch(createArguments(m_outputFolder.absolutePath()));
    // On failure standard error is printed, since that is where the run reports its errors.
    QVERIFY2(result.exitCode == 0, qPrintable(result.errors));
    QVERIFY(result.output.contains(RunCompletedMessage));
    // Without --pdf only the merged document is written.
    QCOMPARE(m_outputFolder.entryList({QStringLiteral("*.doc")}, QDir::Files),
             QStringList{QStringLiteral("套打文档(OK).doc")});
    QVERIFY(readTestFile(workbook) == before);
    QCOMPARE(QFileInfo(workbook).lastModified(), modified);
}

QTEST_GUILESS_MAIN(BatchFailuresTest)
#include "tst_batch_failures.moc"

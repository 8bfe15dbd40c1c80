/*
 * Drives stencilry-batch create end to end on the sample workbook and template. Each test function
 * gets a fresh program folder and output folder under one temporary directory. initTestCase first
 * reads, through a LibreOffice host, how many records the print sheet holds and how many graduates
 * each roster class has; the later checks compare document and PDF page counts with those numbers.
 * One word processor app stays open for the whole case to count pages, and pdftotext reads single
 * pages to check which record landed where.
 */
#include "BatchRun.h"
#include "PrintedInk.h"
#include "SampleProgramFolder.h"
#include "builder/TemplateBuilder.h"
#include "generate/ClassPrompt.h"
#include "generate/GenerationRun.h"
#include "office/OfficeHost.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString WorkbookName = QStringLiteral("套打数据.xls");
const QString AllRecordsName = QStringLiteral("套打文档(OK).doc");

// Output of a poppler tool run on a PDF, or empty when it failed.
QString poppler(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    // A failed start, no finish within 120000 ms, or a nonzero exit all give an empty string, so
    // the caller's contains() check fails instead.
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfPageText(const QString& pdf, int page) {
    // Setting -f and -l to the same number limits the text to that one page; "-" sends it to
    // standard output.
    return poppler(QStringLiteral("pdftotext"),
                   {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                    QString::number(page), pdf, QStringLiteral("-")});
}

} // namespace

class BatchCreateTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void writesOnePagePerPrintRecordAndItsPdf();
    void graduationWritesOneDocumentPerClass();
    void refusedClassesWriteNothing_data();
    void refusedClassesWriteNothing();
    void missingWorkbookIsReported();
    void badUsage_data();
    void badUsage();

private:
    QStringList createArguments(const QStringList& extra = {}) const;
    QStringList outputFiles() const;
    int documentPages(const QString& documentPath);

    QTemporaryDir m_temporary;
    QDir m_appFolder;
    QDir m_outputFolder;
    // Raised by init before use, so the runs are named run1, run2 and so on, one folder per test
    // function.
    int m_runs = 0;
    std::unique_ptr<office::OfficeHost> m_office;
    // Made from m_office and used through it, so cleanupTestCase quits and drops it before
    // releasing the host.
    std::unique_ptr<office::WordProcessorApp> m_word;
    // What the samples hold: records of the print sheet, graduates per class of the roster.
    int m_printRecords = 0;
    // Class number to number of graduates, counted from the roster's first column.
    QMap<int, int> m_classSizes;
};

void BatchCreateTest::initTestCase() {
    QVERIFY(m_temporary.isValid());
    QVERIFY(QFileInfo(QStringLiteral(STENCILRY_BIN_DIR "/stencilry-batch")).isExecutable());
    QVERIFY(QFile::exists(sampleFile(WorkbookName)));
    QVERIFY(QFile::exists(sampleFile(TemplateDocumentName)));

    m_office = office::createLibreOfficeHost();
    m_word = m_office->CreateWordProcessorApp();

    // Read a copy: the office must not touch the samples themselves.
    const QString copy = m_temporary.filePath(WorkbookName);
    QVERIFY(QFile::copy(sampleFile(WorkbookName), copy));
    auto spreadsheet = m_office->CreateSpreadsheetApp();
    auto workbook = spreadsheet->WorkbooksOpen(copy);
    // LastRowInColumn(1) is the last filled row of column 1. Minus the header row this is the
    // record count, so rows 1 to 41 give 40 records.
    m_printRecords = workbook->Worksheets(QStringLiteral("打印"))->LastRowInColumn(1) - 1;
    auto roster = workbook->Worksheets(QStringLiteral("附件(毕业证专用)"));
    // The range runs from row 2, column 1 to the last row, column 1, so only each row's class
    // number is read, and each row adds one to its class.
    for (const auto& row : roster->Values({2, 1, roster->LastRowInColumn(1), 1}))
        ++m_classSizes[row[0].toInt()];
    // Closed without saving, so the copy is left as read.
    workbook->Close(false);
    spreadsheet->Quit();
    QVERIFY(m_printRecords > 0);
    // The refused-classes row also relies on the roster having four classes.
    QCOMPARE(m_classSizes.size(), 4);
}

void BatchCreateTest::init() {
    // A fresh folder per test function keeps one run's output out of the next one's file lists.
    const QDir run(m_temporary.filePath(QStringLiteral("run%1").arg(++m_runs)));
    QVERIFY(run.mkpath(QStringLiteral("app")));
    QVERIFY(run.mkpath(QStringLiteral("输出")));
    m_appFolder = QDir(run.filePath(QStringLiteral("app")));
    m_outputFolder = QDir(run.filePath(QStringLiteral("输出")));
    QVERIFY(copySamplesTo(m_appFolder.path(), SampleSettings::Without));
}

void BatchCreateTest::cleanupTestCase() {
    // m_word is null when initTestCase failed before creating it.
    if (m_word)
        m_word->Quit();
    m_word.reset();
    m_office.reset();
}

QStringList BatchCreateTest::createArguments(const QStringList& extra) const {
    // Absolute paths keep the arguments independent of the child process's working folder.
    return QStringList{QStringLiteral("create"), QStringLiteral("--out"),
                       m_outputFolder.absolutePath(), QStringLiteral("--app-folder"),
                       m_appFolder.absolutePath()} +
           extra;
}

QStringList BatchCreateTest::outputFiles() const {
    // Files only, sorted by name, so comparisons against expected lists are exact in content and
    // order.
    return m_outputFolder.entryList(QDir::Files, QDir::Name);
}

int BatchCreateTest::documentPages(const QString& documentPath) {
    // Opened through the shared app and closed without saving, so the file stays as the tool wrote
    // it.
    auto document = m_word->DocumentsOpen(documentPath);
    const int pages = document->PageCount();
    document->Close(false);
    return pages;
}

void BatchCreateTest::writesOnePagePerPrintRecordAndItsPdf() {
    const BatchRun result = runBatch(createArguments({QStringLiteral("--pdf")}));
    QVERIFY2(result.exitCode == 0, qPrintable(result.output));
    QVERIFY(result.output.contains(RunCompletedMessage));
    QVERIFY(!result.errors.isEmpty()); // progress lines

    const QString pdfName = QStringLiteral("套打文档(OK).pdf");
    // Exactly the merged document and its PDF, in name order, and nothing else.
    QCOMPARE(outputFiles(), (QStringList{AllRecordsName, pdfName}));
    QCOMPARE(documentPages(m_outputFolder.filePath(AllRecordsName)), m_printRecords);

    // Record k on page k: the first record is of class 1, the last of class 4.
    const QString pdf = m_outputFolder.filePath(pdfName);
    QCOMPARE(PrintedInk::pageCount(pdf), m_printRecords);
    const QString firstPage = pdfPageText(pdf, 1);
    QVERIFY2(firstPage.contains(QStringLiteral("20230101")), qPrintable(firstPage));
    QVERIFY(firstPage.contains(QStringLiteral("计算机应用")));
    // The page number equal to the record count is the last page, which holds the last record.
    QVERIFY(pdfPageText(pdf, m_printRecords).contains(QStringLiteral("机电技术应用")));
}

void BatchCreateTest::graduationWritesOneDocumentPerClass() {
    // The classes are given as 2,1, out of order. Each output name is the class number padded to
    // two digits.
    const BatchRun result =
        runBatch(createArguments({QStringLiteral("--graduation"), QStringLiteral("--classes"),
                                  QStringLiteral("2,1"), QStringLiteral("--pdf")}));
    QVERIFY2(result.exitCode == 0, qPrintable(result.output));
    QVERIFY(result.output.contains(RunCompletedMessage));

    // Only the two requested classes get a document and a PDF; classes 3 and 4 write nothing.
    QCOMPARE(outputFiles(), (QStringList{QStringLiteral("01.doc"), QStringLiteral("01.pdf"),
                                         QStringLiteral("02.doc"), QStringLiteral("02.pdf")}));
    QCOMPARE(documentPages(m_outputFolder.filePath(QStringLiteral("02.doc"))),
             m_classSizes.value(2));
    QCOMPARE(documentPages(m_outputFolder.filePath(QStringLiteral("01.doc"))),
             m_classSizes.value(1));
    // Class 2 was asked for first: its document holds the top of the print sheet.
    const QString second = m_outputFolder.filePath(QStringLiteral("02.pdf"));
    const QString first = m_outputFolder.filePath(QStringLiteral("01.pdf"));
    QCOMPARE(PrintedInk::pageCount(second), m_classSizes.value(2));
    QVERIFY(pdfPageText(second, 1).contains(QStringLiteral("20230201")));
    QVERIFY(pdfPageText(first, 1).contains(QStringLiteral("20230101")));
    // The last page of class 1 must show 202301 followed by the class size; with 15 graduates that
    // is 20230115.
    QVERIFY(pdfPageText(first, m_classSizes.value(1))
                .contains(QStringLiteral("202301%1").arg(m_classSizes.value(1))));
}

void BatchCreateTest::refusedClassesWriteNothing_data() {
    QTest::addColumn<QString>("classes");
    QTest::addColumn<QString>("message");
    // Each expected message is built by the graduation helpers from the same input, so the row
    // follows their wording.
    QTest::newRow("not the class form")
        << QStringLiteral("0;1") << graduation::invalidClassSelectionText(QStringLiteral("0;1"));
    QTest::newRow("no such class")
        << QStringLiteral("7-9") << graduation::noSuchClassText(QStringLiteral("7-9"), 4);
}

void BatchCreateTest::refusedClassesWriteNothing() {
    QFETCH(QString, classes);
    QFETCH(QString, message);
    const BatchRun result = runBatch(
        createArguments({QStringLiteral("--graduation"), QStringLiteral("--classes"), classes}));
    // A refused selection exits 1, unlike the usage errors in badUsage, which exit 2.
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.output.contains(message), qPrintable(result.output));
    // The run did not reach its end, so it does not say it did.
    QVERIFY2(!result.output.contains(RunCompletedMessage), qPrintable(result.output));
    // Nothing is written at all, not even for a class in the selection that exists.
    QCOMPARE(outputFiles(), QStringList());
}

void BatchCreateTest::missingWorkbookIsReported() {
    // Only the template is left in the program folder, so the run must stop before writing
    // anything.
    QVERIFY(m_appFolder.remove(WorkbookName));
    const BatchRun result = runBatch(createArguments({QStringLiteral("--pdf")}));
    QCOMPARE(result.exitCode, 1);
    // The whole trimmed output is compared, with the folder path in native separators.
    QCOMPARE(result.output.trimmed(), QStringLiteral("在“") +
                                          QDir::toNativeSeparators(m_appFolder.absolutePath()) +
                                          QStringLiteral("”下未找到套打模板和套打数据!"));
    QCOMPARE(outputFiles(), QStringList());
}

void BatchCreateTest::badUsage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no output folder") << QStringList{QStringLiteral("create")};
    // Every row misses or misuses an option, so the tool must print the create usage on standard
    // error with exit 2 and leave standard output empty.
    QTest::newRow("classes without graduation")
        << QStringList{QStringLiteral("create"), QStringLiteral("--out"), QStringLiteral("x"),
                       QStringLiteral("--classes"), QStringLiteral("1")};
    QTest::newRow("graduation without classes")
        << QStringList{QStringLiteral("create"), QStringLiteral("--out"), QStringLiteral("x"),
                       QStringLiteral("--graduation")};
    QTest::newRow("unknown option")
        << QStringList{QStringLiteral("create"), QStringLiteral("--out"), QStringLiteral("x"),
                       QStringLiteral("--word")};
    QTest::newRow("missing value")
        << QStringList{QStringLiteral("create"), QStringLiteral("--out")};
}

void BatchCreateTest::badUsage() {
    QFETCH(QStringList, arguments);
    // No --app-folder is given, so these rows do not depend on the per-run program folder.
    const BatchRun result = runBatch(arguments);
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.errors.contains(QStringLiteral("用法：stencilry-batch create")),
             qPrintable(result.errors));
    QVERIFY(result.output.isEmpty());
}

QTEST_GUILESS_MAIN(BatchCreateTest)
#include "tst_batch_create.moc"

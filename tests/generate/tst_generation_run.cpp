/*
 * Runs GenerationRun end to end on a LibreOffice host and checks what a user would see: the
 * dialogs shown, the window's caption and end signal, and the files written or left untouched.
 * Each test writes a data workbook and a template into a fresh temporary folder. It then runs with
 * scripted dialogs and a recording window, and request points the run at that folder's fixed file
 * names. One host and one spreadsheet app serve every test, while each test gets its own folder.
 * Merged output is checked as printed text, by exporting it to PDF and reading each page with
 * pdftotext.
 */
#include "MergeFixtures.h"
#include "TestFiles.h"
#include "base/Failure.h"
#include "base/ScriptedDialogs.h"
#include "generate/GenerationRun.h"
#include "generate/MergeReport.h"
#include "generate/RunWindow.h"
#include "office/OfficeHost.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Stands in for the run's window. It keeps the caption it is given, starting at "Stencilry" so a
// test can tell whether the run changed it, and records whether runEnded was called.
class RecordingWindow : public RunWindow {
public:
    QString caption() const override { return m_caption; }
    void setCaption(const QString& caption) override { m_caption = caption; }
    void runEnded() override { ended = true; }

    QString m_caption = QStringLiteral("Stencilry");
    bool ended = false;
};

// An office whose word processor does not start.
class NoWordProcessor : public office::OfficeHost {
public:
    // Returns no spreadsheet; the test that uses this host gives the run the shared spreadsheet
    // app as its own argument.
    std::unique_ptr<office::SpreadsheetApp> CreateSpreadsheetApp() override { return nullptr; }
    // Throwing CannotCreateObject imitates a word processor that fails to start.
    // wordProcessorThatDoesNotStartStopsTheRun expects one message that begins with the run's own
    // wording, not with this text.
    std::unique_ptr<office::WordProcessorApp> CreateWordProcessorApp() override {
        throw Failure(FailureNumber::CannotCreateObject,
                      QStringLiteral("ActiveX 部件不能创建对象（exit code 1）"));
    }
};

using Rows = QList<QStringList>;

// Turns rows of text into a cell block, one list of cells per row. An empty string becomes a
// default-constructed CellValue rather than an empty text, so {"姓名", ""} gives a text cell and an
// empty cell.
office::CellBlock toBlock(const Rows& rows) {
    office::CellBlock block;
    for (const QStringList& row : rows) {
        QList<office::CellValue> cells;
        for (const QString& text : row)
            cells.append(text.isEmpty() ? office::CellValue() : office::CellValue(text));
        block.append(cells);
    }
    return block;
}

} // namespace

class GenerationRunTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void placeholdersBecomeEachRecordsValues();
    void headerOnlyIsReportedAsNoRecords();
    void missingOutputFolderIsTheOneMessage();
    void missingGraduationSheetsOutsideGraduationMode();
    void missingFilesStopBeforeAnyOfficeWork();
    void wordProcessorThatDoesNotStartStopsTheRun();

private:
    void makeWorkbook(const Rows& printRows, bool withGraduationSheets = true);
    void makeTemplate(const QStringList& boxTexts);
    GenerationRequest request(const QString& outputFolder) const;
    // Texts of the boxes per page of a saved document.
    QList<QStringList> boxTextsByPage(const QString& path);

    // Created once in initTestCase and shared by every test; the spreadsheet app is quit in
    // cleanupTestCase.
    std::unique_ptr<office::OfficeHost> m_office;
    std::unique_ptr<office::SpreadsheetApp> m_spreadsheet;
    // Replaced in init before each test. The old QTemporaryDir removes its folder when destroyed,
    // so no test sees another's files.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void GenerationRunTest::initTestCase() {
    m_office = office::createLibreOfficeHost();
    m_spreadsheet = m_office->CreateSpreadsheetApp();
}

void GenerationRunTest::cleanupTestCase() {
    m_spreadsheet->Quit();
    m_spreadsheet.reset();
}

// The "out" subfolder is the output folder most tests pass to request;
// missingOutputFolderIsTheOneMessage passes a path that was never created.
void GenerationRunTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QDir(m_dir->path()).mkdir(QStringLiteral("out"));
}

// The template and workbook paths are the same names makeTemplate and makeWorkbook save under. A
// test that skips one of those calls therefore leaves that file missing, as
// missingFilesStopBeforeAnyOfficeWork needs.
GenerationRequest GenerationRunTest::request(const QString& outputFolder) const {
    GenerationRequest r;
    r.appFolder = m_dir->path();
    r.templatePath = m_dir->filePath(QStringLiteral("套打模板.doc"));
    r.workbookPath = m_dir->filePath(QStringLiteral("套打数据.xls"));
    r.outputFolder = outputFolder;
    return r;
}

// Builds the data workbook the run reads: a "打印" sheet holding printRows from cell A1, so the
// first row is the header of merge field names. The two graduation sheets are added unless
// withGraduationSheets is false. The workbook is saved under the request's workbook name and
// closed.
void GenerationRunTest::makeWorkbook(const Rows& printRows, bool withGraduationSheets) {
    auto workbook = m_spreadsheet->WorkbooksAdd();
    const QStringList existing = workbook->WorksheetNames();
    auto print = workbook->AddWorksheet(QStringLiteral("打印"));
    if (withGraduationSheets) {
        workbook->AddWorksheet(QStringLiteral("附件(毕业证专用)"));
        workbook->AddWorksheet(QStringLiteral("分班统计(毕业证专用)"));
    }
    Q_UNUSED(existing);
    print->SetValues(1, 1, toBlock(printRows));
    workbook->SaveAs(m_dir->filePath(QStringLiteral("套打数据.xls")));
    workbook->Close(false);
}

// Writes the template with one text box per entry, each 200 wide and 24 high at left 40. Their
// tops step by 40 from 20 (20, 60, 100 for three boxes), so no two overlap. The word processor is
// quit after saving; boxTextsByPage likewise creates and quits its own.
void GenerationRunTest::makeTemplate(const QStringList& boxTexts) {
    auto word = m_office->CreateWordProcessorApp();
    auto document = word->DocumentsAdd();
    document->ApplyPageSetup(MergeFixtures::certificatePage(*word));
    double top = 20;
    for (const QString& text : boxTexts) {
        office::TextBoxDefinition box;
        box.left = 40;
        box.top = top;
        box.width = 200;
        box.height = 24;
        box.fontName = QStringLiteral("楷体_GB2312");
        box.fontSize = 14;
        box.text = text;
        document->AddTextbox(box);
        top += 40;
    }
    document->SaveAs(m_dir->filePath(QStringLiteral("套打模板.doc")));
    document->Close(false);
    word->Quit();
}

// Exports the document through MergeFixtures::exportedPdf, which also gives the page count. It
// then runs pdftotext once per page, with -f and -l both set to that page and "-" to write to
// standard output. Each page becomes its non-empty lines, trimmed of blanks, so pdftotext must be
// findable on the path.
QList<QStringList> GenerationRunTest::boxTextsByPage(const QString& path) {
    // Read what prints: the merged document exported to PDF, page by page.
    auto word = m_office->CreateWordProcessorApp();
    int pageCount = 0;
    const QString pdf = MergeFixtures::exportedPdf(*word, path, &pageCount);
    word->Quit();

    QList<QStringList> pages;
    for (int page = 1; page <= pageCount; ++page) {
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"),
                        {"-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
        pdftotext.waitForFinished();
        pages.append(QString::fromUtf8(pdftotext.readAllStandardOutput())
                         .split(QLatin1Char('\n'), Qt::SkipEmptyParts));
        for (QString& line : pages.last())
            line = line.trimmed();
    }
    return pages;
}

// Three records under the header 姓名 and 编号, and a template whose 《学号》 names no column; each record
// should fill one page of 套打文档(OK).doc.
void GenerationRunTest::placeholdersBecomeEachRecordsValues() {
    makeWorkbook({{"姓名", "编号"}, {"张三", "A1"}, {"李四", "A2"}, {"王五", "A3"}});
    makeTemplate({"《姓名》", "《学号》", "证书编号《编号》"});

    ScriptedDialogs dialogs;
    RecordingWindow window;
    GenerationRun run(dialogs, *m_office, m_spreadsheet.get());
    const QString out = m_dir->filePath(QStringLiteral("out"));
    QVERIFY(run.run(request(out), window));

    QVERIFY2(run.failure().isEmpty(), qPrintable(run.failure().description()));
    // 《学号》 names no column: said once, in the one closing box, after the pages written.
    MergeReport report;
    report.unknownPlaceholders = QStringList{QStringLiteral("学号")};
    QCOMPARE(dialogs.messages(),
             QStringList{QStringLiteral("打印数据已生成：共 3 页，保存在“%1”：\r\n"
                                        "套打文档(OK).doc（3 页）\r\n\r\n")
                             .arg(QDir::toNativeSeparators(out)) +
                         report.text()});
    QCOMPARE(dialogs.shown.first().icon, Dialogs::Icon::Information);
    QVERIFY(window.ended);
    // The caption gains the waiting suffix during the run and is not restored afterwards, although
    // runEnded was called.
    QCOMPARE(window.caption(), QStringLiteral("Stencilry--请稍候……"));
    QCOMPARE(run.handover().mergeFieldNames, (QStringList{"姓名", "编号"}));
    // lastRow 4 is the header row plus three records; mergeFieldNames is the header row in column
    // order.
    QCOMPARE(run.handover().lastRow, 4);

    const QList<QStringList> pages = boxTextsByPage(QDir(out).filePath("套打文档(OK).doc"));
    QCOMPARE(pages.size(), 3);
    const QStringList names{"张三", "李四", "王五"};
    for (int page = 0; page < 3; ++page) {
        QVERIFY2(pages[page].contains(names[page]), qPrintable(pages[page].join('|')));
        // The unknown placeholder is printed as typed, brackets and all, on every page.
        QVERIFY(pages[page].contains(QStringLiteral("《学号》")));
        // Fixed words around a placeholder keep their place; the placeholder takes the value.
        const QString printed = pages[page].join(QString()).remove(u' ');
        // Lines are joined and spaces dropped because the PDF text may break or space the box's
        // words. Page index 0 must show 证书编号A1 and index 2 must show 证书编号A3.
        QVERIFY2(printed.contains(QStringLiteral("证书编号A%1").arg(page + 1)),
                 qPrintable(printed));
    }
}

// A workbook with only its header row. The run still returns true, writes no file, records a
// NoRecords run failure and shows exactly that failure's text as the one message.
void GenerationRunTest::headerOnlyIsReportedAsNoRecords() {
    makeWorkbook({{"姓名"}});
    makeTemplate({"《姓名》"});

    ScriptedDialogs dialogs;
    RecordingWindow window;
    GenerationRun run(dialogs, *m_office, m_spreadsheet.get());
    const QString out = m_dir->filePath(QStringLiteral("out"));
    QVERIFY(run.run(request(out), window));

    QCOMPARE(run.handover().lastRow, 1);
    QVERIFY(QDir(out).entryList(QDir::Files).isEmpty());
    // Nothing printed is no success: one message says why and what to do.
    QVERIFY(run.runFailure().has_value());
    QCOMPARE(run.runFailure()->cause, RunFailureCause::NoRecords);
    QCOMPARE(dialogs.messages(), QStringList{run.runFailure()->text()});
    QVERIFY(dialogs.messages().first().endsWith(QStringLiteral("（错误 3021）")));
    QVERIFY(window.ended);
}

void GenerationRunTest::missingOutputFolderIsTheOneMessage() {
    makeWorkbook({{"姓名"}, {"张三"}});
    makeTemplate({"《姓名》"});
    // Bytes taken before the run, for the comparison at the end.
    const QByteArray workbook = readTestFile(m_dir->filePath(QStringLiteral("套打数据.xls")));

    ScriptedDialogs dialogs;
    RecordingWindow window;
    GenerationRun run(dialogs, *m_office, m_spreadsheet.get());
    const QString missing = m_dir->filePath(QStringLiteral("no/such/folder"));
    QVERIFY(run.run(request(missing), window));

    const QStringList messages = dialogs.messages();
    QCOMPARE(messages.size(), 1);
    // The missing folder is named in native separators inside the message, and the message ends
    // with the run's error number.
    QVERIFY2(messages[0].startsWith(QStringLiteral("无法把套打文档保存到输出文件夹“") +
                                    QDir::toNativeSeparators(missing) + QStringLiteral("”")),
             qPrintable(messages[0]));
    QVERIFY2(messages[0].endsWith(QStringLiteral("（错误 76）")), qPrintable(messages[0]));
    QVERIFY(window.ended);
    // The run stopped before the office work: the workbook is as it was.
    QCOMPARE(readTestFile(m_dir->filePath(QStringLiteral("套打数据.xls"))), workbook);
}

// Outside graduation mode the run does not use the graduation sheets: a workbook without them
// is merged and the run succeeds.
void GenerationRunTest::missingGraduationSheetsOutsideGraduationMode() {
    makeWorkbook({{"姓名"}, {"张三"}, {"李四"}}, false);
    makeTemplate({"《姓名》"});

    ScriptedDialogs dialogs;
    RecordingWindow window;
    GenerationRun run(dialogs, *m_office, m_spreadsheet.get());
    const QString out = m_dir->filePath(QStringLiteral("out"));
    QVERIFY(run.run(request(out), window));

    QVERIFY(QFile::exists(QDir(out).filePath(QStringLiteral("套打文档(OK).doc"))));
    QVERIFY2(run.failure().isEmpty(), qPrintable(run.failure().description()));
    // Two records give two pages. No report text follows the message, unlike in
    // placeholdersBecomeEachRecordsValues, because the template's only placeholder names a column.
    QCOMPARE(dialogs.messages(),
             QStringList{RunCompletedMessage +
                         QStringLiteral("：共 2 页，保存在“%1”：\r\n套打文档(OK).doc（2 页）")
                             .arg(QDir::toNativeSeparators(out))});
}

// Only the template exists. The run returns false and shows one information message naming the app
// folder as m_dir->path() gives it. It never touches the window: the caption stays "Stencilry" and
// runEnded is not called.
void GenerationRunTest::missingFilesStopBeforeAnyOfficeWork() {
    makeTemplate({"《姓名》"});

    ScriptedDialogs dialogs;
    RecordingWindow window;
    GenerationRun run(dialogs, *m_office, m_spreadsheet.get());
    QVERIFY(!run.run(request(m_dir->filePath(QStringLiteral("out"))), window));

    QCOMPARE(dialogs.messages(), QStringList{QStringLiteral("在“") + m_dir->path() +
                                             QStringLiteral("”下未找到套打模板和套打数据!")});
    QCOMPARE(dialogs.shown.first().icon, Dialogs::Icon::Information);
    QCOMPARE(window.caption(), QStringLiteral("Stencilry"));
    QVERIFY(!window.ended);
}

// The run gets an office whose word processor throws, but the shared spreadsheet app. It still
// returns true and shows one message, in its own words, that names LibreOffice and ends with its
// error number. The saved workbook is left byte for byte as it was.
void GenerationRunTest::wordProcessorThatDoesNotStartStopsTheRun() {
    makeWorkbook({{"姓名"}, {"张三"}});
    makeTemplate({"《姓名》"});
    const QByteArray workbook = readTestFile(m_dir->filePath(QStringLiteral("套打数据.xls")));

    ScriptedDialogs dialogs;
    RecordingWindow window;
    NoWordProcessor office;
    GenerationRun run(dialogs, office, m_spreadsheet.get());
    QVERIFY(run.run(request(m_dir->filePath(QStringLiteral("out"))), window));

    QCOMPARE(dialogs.messages().size(), 1);
    QVERIFY2(
        dialogs.messages().first().startsWith(QStringLiteral("无法启动办公软件 LibreOffice。")),
        qPrintable(dialogs.messages().first()));
    QVERIFY(dialogs.messages().first().endsWith(QStringLiteral("（错误 429）")));
    QCOMPARE(readTestFile(m_dir->filePath(QStringLiteral("套打数据.xls"))), workbook);
}

QTEST_GUILESS_MAIN(GenerationRunTest)
#include "tst_generation_run.moc"

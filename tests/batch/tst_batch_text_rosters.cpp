/*
 * Checks that the create command merges a roster kept as text exactly as it merges the same
 * records in a workbook, and that it refuses bad text rosters without writing anything.
 * initTestCase writes the records into a new .xls through LibreOffice, runs create on it and keeps
 * the resulting PDF in m_workbookPdf as the reference. Each mergesLikeTheWorkbook row encodes the
 * same records with its own separator, line ending and encoding, then runs create in a folder of
 * its own. The row then compares page count, extracted text and PrintedInk::mismatch with the
 * reference and checks the roster's bytes. Each refusesBeforeWriting row expects exit code 1, a
 * message naming the roster and no output files.
 */
#include "BatchRun.h"
#include "PrintedInk.h"
#include "TestFiles.h"
#include "generate/GenerationRun.h"
#include "office/OfficeHost.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

// Rosters kept as text (CSV from school systems, WPS and Excel; Excel's "Unicode text") merge to
// the same pages as the same records in a workbook, and are left byte for byte as they were.
class BatchTextRostersTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void mergesLikeTheWorkbook_data();
    void mergesLikeTheWorkbook();
    void refusesBeforeWriting_data();
    void refusesBeforeWriting();

private:
    QTemporaryDir m_temporary;
    QString m_app;         // a program folder with the sample template
    QString m_workbookPdf; // the records merged from a workbook
};

namespace {

const QString SampleTemplate = QStringLiteral("套打模板.doc");
// Name of the PDF that create writes for a run over all records.
const QString AllRecordsPdf = QStringLiteral("套打文档(OK).pdf");

// The header row shared by the workbook and every text roster, so all of them name the same
// fields.
const QStringList FieldNames{QStringLiteral("姓名"),   QStringLiteral("学号"),
                             QStringLiteral("性别"),   QStringLiteral("出生年"),
                             QStringLiteral("出生月"), QStringLiteral("出生日"),
                             QStringLiteral("专业"),   QStringLiteral("学制")};

// Values a spreadsheet would turn into numbers or dates, full-width characters, and what CSV
// must quote: separators, quotes and line breaks.
const QList<QStringList> Records{
    {QStringLiteral("张　三"), QStringLiteral("0012"), QStringLiteral("男"),
     QStringLiteral("2008-01-01"), QStringLiteral("一"), QStringLiteral("一"),
     QStringLiteral("机电,技术"), QStringLiteral("三年")},
    {QStringLiteral("李四"), QStringLiteral("110105200801011234"), QStringLiteral("女"),
     QStringLiteral("2008"), QStringLiteral("二"), QStringLiteral("二"),
     QStringLiteral("说\"好\"；行"), QStringLiteral("三年")},
    {QStringLiteral("王五"), QStringLiteral("００１３"), QStringLiteral("男"),
     QStringLiteral("2008"), QStringLiteral("三"), QStringLiteral("三"),
     QStringLiteral("两行\n专业"), QStringLiteral("3")},
};

// Builds the header and the records as delimited text. A value is quoted when it holds the
// separator, a double quote or a line break, and its quotes are doubled, so 说"好"；行 becomes
// "说""好""；行", while 机电,技术 is quoted only when the separator is a comma. Every row, the last one
// too, ends with lineEnd, but a line break inside a quoted value stays a bare \n.
QString csvText(QChar separator, const QString& lineEnd) {
    QString text;
    QList<QStringList> rows{FieldNames};
    rows += Records;
    for (const QStringList& row : rows) {
        QStringList fields;
        // Each value is taken by copy, so replace alters only the copy and never Records.
        for (QString value : row) {
            if (value.contains(separator) || value.contains(QLatin1Char('"')) ||
                value.contains(QLatin1Char('\n')))
                value = QLatin1Char('"') + value.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                        QLatin1Char('"');
            fields << value;
        }
        text += fields.join(separator) + lineEnd;
    }
    return text;
}

QByteArray encoded(const QString& text, QStringConverter::Encoding encoding, bool bom) {
    // WriteBom puts the encoding's byte order mark first; without it no mark is written.
    QStringEncoder encoder(encoding, bom ? QStringConverter::Flag::WriteBom
                                         : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

QByteArray gb18030(const QString& text) {
    // GB18030 is a superset of GBK, so for these characters the bytes match those of a GBK file.
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    // An empty array when the file cannot be opened, so a missing roster fails the byte
    // comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Text of the whole document, or an empty string when pdftotext fails or runs longer than 120
// seconds.
QString pdfText(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

BatchRun create(const QString& app, const QString& roster, const QString& out,
                const QStringList& more = {}) {
    // Every run asks for a PDF, and the extra options in more are appended after the fixed ones.
    return runBatch(QStringList{QStringLiteral("create"), QStringLiteral("--out"), out,
                                QStringLiteral("--app-folder"), app, QStringLiteral("--data"),
                                roster, QStringLiteral("--pdf")} +
                    more);
}

} // namespace

void BatchTextRostersTest::initTestCase() {
    QVERIFY(m_temporary.isValid());
    m_app = m_temporary.filePath(QStringLiteral("app"));
    QVERIFY(QDir().mkpath(m_app));
    QVERIFY(QFile::copy(QDir(QStringLiteral(STENCILRY_SAMPLES_DIR)).filePath(SampleTemplate),
                        QDir(m_app).filePath(SampleTemplate)));

    // The same records typed into a workbook as text, as a clerk keeps them in a spreadsheet.
    const QString workbookPath = m_temporary.filePath(QStringLiteral("名单.xls"));
    {
        // The block ends the office objects once the workbook is saved, closed and the application
        // has quit.
        auto office = office::createLibreOfficeHost();
        auto spreadsheet = office->CreateSpreadsheetApp();
        auto workbook = spreadsheet->WorkbooksAdd();
        auto sheet = workbook->AddWorksheet(QStringLiteral("打印"));
        QList<QStringList> rows{FieldNames};
        rows += Records;
        // SetValue counts rows and columns from 1, so the header lands on row 1 and each record on
        // the row below it.
        for (int row = 0; row < rows.size(); ++row)
            for (int column = 0; column < rows[row].size(); ++column)
                sheet->SetValue(row + 1, column + 1, office::CellValue(rows[row][column]));
        workbook->SaveAs(workbookPath);
        workbook->Close(false);
        spreadsheet->Quit();
    }
    const QString out = m_temporary.filePath(QStringLiteral("out-workbook"));
    const BatchRun result = create(m_app, workbookPath, out);
    QVERIFY2(result.exitCode == 0, qPrintable(result.output + result.errors));
    m_workbookPdf = QDir(out).filePath(AllRecordsPdf);
    // The reference must hold one page per record, that is three.
    QCOMPARE(PrintedInk::pageCount(m_workbookPdf), int(Records.size()));
}

void BatchTextRostersTest::mergesLikeTheWorkbook_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    // One comma text is shared by the BOM-marked UTF-8 row and the GB18030 row.
    const QString comma = csvText(QLatin1Char(','), QStringLiteral("\r\n"));
    QTest::newRow("utf8-bom-comma")
        << QStringLiteral("名单.csv") << encoded(comma, QStringConverter::Utf8, true);
    // Semicolons with bare LF line endings, in UTF-8 without a byte order mark.
    QTest::newRow("utf8-semicolon")
        << QStringLiteral("名单.csv")
        << encoded(csvText(QLatin1Char(';'), QStringLiteral("\n")), QStringConverter::Utf8, false);
    QTest::newRow("gbk-comma") << QStringLiteral("名单.csv") << gb18030(comma);
    // A .txt roster with tabs and CRLF, in UTF-16 with a byte order mark, here little-endian and
    // in the next row big-endian.
    QTest::newRow("utf16le-tab-text") << QStringLiteral("名单.txt")
                                      << encoded(csvText(QLatin1Char('\t'), QStringLiteral("\r\n")),
                                                 QStringConverter::Utf16LE, true);
    QTest::newRow("utf16be-tab-text") << QStringLiteral("名单.txt")
                                      << encoded(csvText(QLatin1Char('\t'), QStringLiteral("\r\n")),
                                                 QStringConverter::Utf16BE, true);
}

void BatchTextRostersTest::mergesLikeTheWorkbook() {
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    // The data tags are ASCII, so each row gets a separate folder named after its tag.
    const QDir run(m_temporary.filePath(QString::fromLatin1(QTest::currentDataTag())));
    QVERIFY(run.mkpath(QStringLiteral(".")));
    const QString roster = run.filePath(fileName);
    QVERIFY(writeTestFile(roster, bytes));

    const BatchRun result = create(m_app, roster, run.filePath(QStringLiteral("out")));
    QVERIFY2(result.exitCode == 0, qPrintable(result.output + result.errors));
    // The run must print RunCompletedMessage.
    QVERIFY(result.output.contains(RunCompletedMessage));

    const QString pdf = run.filePath(QStringLiteral("out/") + AllRecordsPdf);
    QCOMPARE(PrintedInk::pageCount(pdf), int(Records.size()));
    const QString text = pdfText(pdf);
    // The extracted text must equal the reference's exactly, character for character.
    QCOMPARE(text, pdfText(m_workbookPdf));
    // Values a spreadsheet could turn into numbers or dates must print as typed: leading zeros,
    // the 18-digit number, the date string and the full-width digits.
    for (const QString& value : {QStringLiteral("0012"), QStringLiteral("110105200801011234"),
                                 QStringLiteral("2008-01-01"), QStringLiteral("００１３")})
        QVERIFY2(text.contains(value), qPrintable(value + QStringLiteral(" in ") + text));
    // PrintedInk::mismatch over pages 1 to 3 must return an empty string.
    const QString differs = PrintedInk::mismatch(m_workbookPdf, pdf, {1, 2, 3});
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    // The roster's bytes, byte order mark and line endings included, must be unchanged.
    QCOMPARE(readAll(roster), bytes);
}

void BatchTextRostersTest::refusesBeforeWriting_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("more");
    QTest::addColumn<QString>("says");
    // A well-formed UTF-8 comma roster, for the row whose refusal comes from the options rather
    // than from the file.
    const QByteArray good =
        encoded(csvText(QLatin1Char(','), QStringLiteral("\n")), QStringConverter::Utf8, false);
    QTest::newRow("graduation-mode")
        << good << QStringList{QStringLiteral("--graduation"), QStringLiteral("--classes=1")}
        << QStringLiteral("是文本名单，不能用于毕业证打印");
    // A header with no record below it.
    QTest::newRow("header-only") << QByteArray("姓名,学号\r\n") << QStringList{}
                                 << QStringLiteral("没有记录");
    QTest::newRow("row-longer-than-header") << QByteArray("姓名,学号\n张三,1\n李四,2,3\n")
                                            << QStringList{} << QStringLiteral("第3行有 3 个值");
    // Bytes for which the run must report that it cannot determine the encoding.
    QTest::newRow("undecidable-encoding")
        << QByteArray("姓名,学号\n\x81\x20,1\n") << QStringList{} << QStringLiteral("无法确定");
}

void BatchTextRostersTest::refusesBeforeWriting() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, more);
    QFETCH(QString, says);
    const QDir run(m_temporary.filePath(QString::fromLatin1(QTest::currentDataTag())));
    QVERIFY(run.mkpath(QStringLiteral(".")));
    const QString roster = run.filePath(QStringLiteral("名单.csv"));
    QVERIFY(writeTestFile(roster, bytes));

    const BatchRun result = create(m_app, roster, run.filePath(QStringLiteral("out")), more);
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.output.contains(says), qPrintable(result.output + result.errors));
    // The message names the roster by its path in native separators.
    QVERIFY2(result.output.contains(QDir::toNativeSeparators(roster)), qPrintable(result.output));
    // entryList of a folder that does not exist is also empty, so a missing folder and an empty
    // one both pass.
    QVERIFY(QDir(run.filePath(QStringLiteral("out"))).entryList(QDir::Files).isEmpty());
    QCOMPARE(readAll(roster), bytes);
}

QTEST_GUILESS_MAIN(BatchTextRostersTest)
#include "tst_batch_text_rosters.moc"

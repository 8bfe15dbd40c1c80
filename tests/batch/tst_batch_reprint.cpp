/*
 * Runs the batch executable's create command with --find and --records. Each run must leave one
 * reprint document, whose PDF has one page per chosen record in record order and the expected text
 * on each page. initTestCase builds an app folder from the sample template and workbook, plus a
 * five-record CSV roster in which records 2 and 5 share 0012, so one search can match two records.
 * The graduation rows pass no --data, select classes 1 and 2, and number the records across both
 * classes. nothingMatches covers a search with no hits and a record number rejected as a usage
 * error.
 */
#include "BatchRun.h"
#include "PrintedInk.h"
#include "TestFiles.h"
#include "generate/GenerationRun.h"
#include "samples/SampleRoster.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// A reprint of some records: `create --find` and `create --records` write documents of exactly
// those records, beside the documents of the whole run, in graduation mode within the classes
// chosen.
class BatchReprintTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void choosesExactlyTheRecords_data();
    void choosesExactlyTheRecords();
    void graduationWithinTheChosenClasses_data();
    void graduationWithinTheChosenClasses();
    void nothingMatches();

private:
    QTemporaryDir m_temporary;
    // Program folder holding copies of the sample template and workbook, shared by every slot.
    QString m_app;
    // CSV roster with a header and five records, ending each line with CRLF.
    QString m_roster;
};

namespace {

const QString SampleTemplate = QStringLiteral("套打模板.doc");
const QString SampleWorkbook = QStringLiteral("套打数据.xls");

// Extracts text with pdftotext, from one page only when page is 1 or more (-f and -l both set to
// it). It returns an empty string when the tool fails or runs longer than 120 seconds, which makes
// every later contains check fail.
QString pdfText(const QString& pdf, int page = 0) {
    QProcess process;
    QStringList arguments;
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    // "-" sends the extracted text to standard output.
    process.start(QStringLiteral("pdftotext"), arguments << pdf << QStringLiteral("-"));
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList documentsIn(const QString& folder) {
    // Returns file names only, sorted by name, so comparing the result with a one-element list
    // also checks that no other .doc was written.
    return QDir(folder).entryList({QStringLiteral("*.doc")}, QDir::Files, QDir::Name);
}

} // namespace

void BatchReprintTest::initTestCase() {
    QVERIFY(m_temporary.isValid());
    m_app = m_temporary.filePath(QStringLiteral("app"));
    QVERIFY(QDir().mkpath(m_app));
    const QDir samples(QStringLiteral(STENCILRY_SAMPLES_DIR));
    QVERIFY(QFile::copy(samples.filePath(SampleTemplate), QDir(m_app).filePath(SampleTemplate)));
    QVERIFY(QFile::copy(samples.filePath(SampleWorkbook), QDir(m_app).filePath(SampleWorkbook)));
    // The copied workbook is made readable and writable by its owner before any run uses the app
    // folder.
    QFile(QDir(m_app).filePath(SampleWorkbook))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_roster = m_temporary.filePath(QStringLiteral("名单.csv"));
    // Records 2 and 5 both carry 0012, and the numbers keep their leading zeros.
    QVERIFY(writeTestFile(m_roster, "姓名,学号\r\n甲一,0011\r\n乙二,0012\r\n丙三,0013\r\n"
                                    "丁四,0014\r\n戊五,0012\r\n"));
}

void BatchReprintTest::choosesExactlyTheRecords_data() {
    QTest::addColumn<QStringList>("choice");
    QTest::addColumn<QStringList>("pages"); // the 学号 on each page, in order
    // Records 2, 4 and 5, picked by a list and a range.
    QTest::newRow("records") << QStringList{QStringLiteral("--records"), QStringLiteral("2,4-5")}
                             << QStringList{"乙二", "丁四", "戊五"};
    // A full-width comma, a downward range and a repeated 4 still give records 1, 4 and 5, each
    // once and in record order.
    QTest::newRow("records downward and repeated")
        << QStringList{QStringLiteral("--records=5-4，1,4")} << QStringList{"甲一", "丁四", "戊五"};
    // Both records holding 0012 are found.
    QTest::newRow("find a student number")
        << QStringList{QStringLiteral("--find"), QStringLiteral("0012")}
        << QStringList{"乙二", "戊五"};
    QTest::newRow("find a name") << QStringList{QStringLiteral("--find=丙三")}
                                 << QStringList{"丙三"};
    // --find applies within --records: of records 1 to 3, only record 2 holds 0012.
    QTest::newRow("find among records")
        << QStringList{QStringLiteral("--find=0012"), QStringLiteral("--records=1-3")}
        << QStringList{"乙二"};
}

void BatchReprintTest::choosesExactlyTheRecords() {
    QFETCH(QStringList, choice);
    QFETCH(QStringList, pages);
    // Each row writes into a folder named after its data tag, so the rows' documents stay apart.
    const QString out = m_temporary.filePath(QString::fromLatin1(QTest::currentDataTag()));
    const BatchRun result =
        runBatch(QStringList{QStringLiteral("create"), QStringLiteral("--out"), out,
                             QStringLiteral("--app-folder"), m_app, QStringLiteral("--data"),
                             m_roster, QStringLiteral("--pdf")} +
                 choice);
    QVERIFY2(result.exitCode == 0, qPrintable(result.output + result.errors));
    // The reprint is written under its own name, with the (OK)(补打) suffix, and is the only .doc in
    // the folder.
    QCOMPARE(documentsIn(out), QStringList{QStringLiteral("套打文档(OK)(补打).doc")});
    const QString pdf = QDir(out).filePath(QStringLiteral("套打文档(OK)(补打).pdf"));
    // One page per chosen record.
    QCOMPARE(PrintedInk::pageCount(pdf), int(pages.size()));
    for (int page = 1; page <= pages.size(); ++page) {
        // A two-character name is printed as the box shows it; the page holds no other record.
        const QString text = pdfText(pdf, page);
        QVERIFY2(text.contains(pages[page - 1]), qPrintable(text));
    }
}

void BatchReprintTest::graduationWithinTheChosenClasses_data() {
    const QList<samples::Graduate> roster = samples::fictionalRoster();
    // Class 1 holds graduates 0-30, class 2 31-59.
    QTest::addColumn<QStringList>("choice");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QStringList>("studentNumbers");
    QTest::newRow("find a name in class 2")
        << QStringList{QStringLiteral("--find"), roster[33].name} << QStringLiteral("02(补打)")
        << QStringList{roster[33].studentNumber};
    // Record numbers continue across classes: 32 is roster[31], the first of class 2 after class
    // 1's 31 graduates, and 35 is roster[34].
    QTest::newRow("records of class 2 counted after class 1")
        << QStringList{QStringLiteral("--records=32,35")} << QStringLiteral("02(补打)")
        << QStringList{roster[31].studentNumber, roster[34].studentNumber};
}

void BatchReprintTest::graduationWithinTheChosenClasses() {
    QFETCH(QStringList, choice);
    QFETCH(QString, document);
    QFETCH(QStringList, studentNumbers);
    // The "graduation-" prefix keeps these folders apart from those of choosesExactlyTheRecords.
    const QString out = m_temporary.filePath(QStringLiteral("graduation-") +
                                             QString::fromLatin1(QTest::currentDataTag()));
    const BatchRun result =
        runBatch(QStringList{QStringLiteral("create"), QStringLiteral("--out"), out,
                             QStringLiteral("--app-folder"), m_app, QStringLiteral("--pdf"),
                             QStringLiteral("--graduation"), QStringLiteral("--classes=1,2")} +
                 choice);
    QVERIFY2(result.exitCode == 0, qPrintable(result.output + result.errors));
    // One document, named after the class with the reprint suffix.
    QCOMPARE(documentsIn(out), QStringList{document + QStringLiteral(".doc")});
    const QString pdf = QDir(out).filePath(document + QStringLiteral(".pdf"));
    QCOMPARE(PrintedInk::pageCount(pdf), int(studentNumbers.size()));
    for (int page = 1; page <= studentNumbers.size(); ++page) {
        const QString text = pdfText(pdf, page);
        QVERIFY2(text.contains(studentNumbers[page - 1]), qPrintable(text));
    }
}

void BatchReprintTest::nothingMatches() {
    const QString out = m_temporary.filePath(QStringLiteral("nothing"));
    const BatchRun result = runBatch(
        {QStringLiteral("create"), QStringLiteral("--out"), out, QStringLiteral("--app-folder"),
         m_app, QStringLiteral("--data"), m_roster, QStringLiteral("--find=9999")});
    // With no match, the run exits with 1, names the value it searched for and writes no document.
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.output.contains(QStringLiteral("没有找到值为“9999”的记录，没有生成文档。")),
             qPrintable(result.output + result.errors));
    QVERIFY(documentsIn(out).isEmpty());

    // Records are numbered from 1, so 0 must be rejected as a usage error with exit code 2, even
    // though this run passes no --app-folder or --data.
    const BatchRun usage = runBatch(
        {QStringLiteral("create"), QStringLiteral("--out"), out, QStringLiteral("--records=0")});
    QCOMPARE(usage.exitCode, 2);
    QVERIFY2(usage.errors.contains(QStringLiteral("--records 须为记录号")),
             qPrintable(usage.errors));
}

QTEST_GUILESS_MAIN(BatchReprintTest)
#include "tst_batch_reprint.moc"

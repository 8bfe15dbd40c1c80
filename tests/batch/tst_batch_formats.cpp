/*
 * Checks that stencilry-batch create takes its roster as .xlsx or .ods as well as .xls.
 * initTestCase converts a copy of the sample workbook into each format through LibreOffice and
 * keeps the paths. Each row copies one into its own folder, either under the program folder's data
 * name or elsewhere with --data, then runs the tool with --pdf and reads the PDF's text. formatOf
 * judges a file by its bytes, so the checks do not rely on the suffix.
 */
#include "BatchRun.h"
#include "SampleProgramFolder.h"
#include "TestFiles.h"
#include "generate/GenerationRun.h"
#include "office/OfficeHost.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Rosters saved as .xlsx or .ods: found in the program folder when there is no .xls, or named
// with --data; merged, and saved back in their own format.
class BatchFormatsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void mergesARosterInItsOwnFormat_data();
    void mergesARosterInItsOwnFormat();
    void refusesADataFileOfAnotherKind();

private:
    QTemporaryDir m_temporary;
    QMap<QString, QString> m_rosters; // suffix -> a roster of that format, made from the sample
};

namespace {

const QString SampleWorkbook = QStringLiteral("套打数据.xls");
const QString SampleTemplate = QStringLiteral("套打模板.doc");
const QString AllRecords = QStringLiteral("套打文档(OK).doc");

// The format a spreadsheet file is in, from its bytes: "xls" (an OLE compound file), "xlsx"
// (an Office Open XML package) or "ods" (an OpenDocument package).
QString formatOf(const QString& path) {
    QFile file(path);
    // A missing file gives "missing", which no suffix equals, so a failed save fails the
    // comparison in initTestCase.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("missing");
    const QByteArray bytes = file.readAll();
    if (bytes.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")))
        return QStringLiteral("xls");
    // Both package formats are ZIP files starting with PK. ZIP stores entry names uncompressed, so
    // the whole bytes can be searched for the OpenDocument mimetype or for the name of the Office
    // Open XML content-types entry.
    if (bytes.startsWith("PK")) {
        if (bytes.contains("application/vnd.oasis.opendocument.spreadsheet"))
            return QStringLiteral("ods");
        if (bytes.contains("[Content_Types].xml"))
            return QStringLiteral("xlsx");
    }
    return QStringLiteral("unknown");
}

QString pdfText(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // A failed start, no finish within two minutes, or a nonzero exit all give an empty string.
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

void BatchFormatsTest::initTestCase() {
    QVERIFY(m_temporary.isValid());
    const QString copy = m_temporary.filePath(SampleWorkbook);
    QVERIFY(QFile::copy(sampleFile(SampleWorkbook), copy));
    auto office = office::createLibreOfficeHost();
    auto spreadsheet = office->CreateSpreadsheetApp();
    // The same .xls copy is reopened for each suffix and closed without saving. formatOf then
    // checks that the saved file really is in the format its suffix names.
    for (const QString& suffix : {QStringLiteral("xlsx"), QStringLiteral("ods")}) {
        auto workbook = spreadsheet->WorkbooksOpen(copy);
        const QString roster = m_temporary.filePath(QStringLiteral("roster.") + suffix);
        workbook->SaveAs(roster);
        workbook->Close(false);
        QCOMPARE(formatOf(roster), suffix);
        m_rosters.insert(suffix, roster);
    }
    spreadsheet->Quit();
}

void BatchFormatsTest::mergesARosterInItsOwnFormat_data() {
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("named"); // given with --data, or found in the program folder
    // A graduation run writes the prepared roster back; any other run only reads it.
    QTest::addColumn<bool>("graduation");
    QTest::newRow("xlsx in the folder") << QStringLiteral("xlsx") << false << false;
    QTest::newRow("ods in the folder") << QStringLiteral("ods") << false << false;
    QTest::newRow("ods named with --data") << QStringLiteral("ods") << true << false;
    QTest::newRow("xlsx in the folder, graduation") << QStringLiteral("xlsx") << false << true;
}

void BatchFormatsTest::mergesARosterInItsOwnFormat() {
    QFETCH(QString, suffix);
    QFETCH(bool, named);
    QFETCH(bool, graduation);
    // The data tag with spaces replaced names one folder per row: "ods in the folder" becomes
    // ods_in_the_folder.
    const QString tag =
        QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
    const QDir run(m_temporary.filePath(tag));
    QVERIFY(run.mkpath(QStringLiteral("app")));
    const QDir app(run.filePath(QStringLiteral("app")));
    // out is never created here; the tool has to make it.
    const QDir out(run.filePath(QStringLiteral("out")));
    QVERIFY(QFile::copy(sampleFile(SampleTemplate), app.filePath(SampleTemplate)));
    // A named roster lies outside the program folder and has another name, so only --data can lead
    // the tool to it.
    const QString roster = named ? run.filePath(QStringLiteral("名单.") + suffix)
                                 : app.filePath(QStringLiteral("套打数据.") + suffix);
    QVERIFY(QFile::copy(m_rosters.value(suffix), roster));
    // Dated back one day, so a save during the run shows up as a time within the last hour.
    QFile(roster).setFileTime(QDateTime::currentDateTime().addDays(-1),
                              QFileDevice::FileModificationTime);
    QFile original(roster);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();

    QStringList arguments{QStringLiteral("create"), QStringLiteral("--out"),
                          out.absolutePath(),       QStringLiteral("--app-folder"),
                          app.absolutePath(),       QStringLiteral("--pdf")};
    // Uses the joined --data=PATH spelling.
    if (named)
        arguments << QStringLiteral("--data=") + roster;
    if (graduation)
        arguments << QStringLiteral("--graduation") << QStringLiteral("--classes")
                  << QStringLiteral("1");
    const BatchRun result = runBatch(arguments);
    QVERIFY2(result.exitCode == 0, qPrintable(result.output + result.errors));
    QVERIFY(result.output.contains(RunCompletedMessage));
    // The progress names the workbook the run used.
    QVERIFY2(result.errors.contains(QDir::toNativeSeparators(roster)), qPrintable(result.errors));

    const QString text = pdfText(
        out.filePath(graduation ? QStringLiteral("01.pdf") : QStringLiteral("套打文档(OK).pdf")));
    QVERIFY2(text.contains(QStringLiteral("20230101")), qPrintable(text));
    if (!graduation)
        QVERIFY(text.contains(QStringLiteral("机电技术应用")));

    QFile after(roster);
    QVERIFY(after.open(QIODevice::ReadOnly));
    if (graduation) {
        // Saved back in place, in its own format.
        QVERIFY(QFileInfo(roster).lastModified() > QDateTime::currentDateTime().addSecs(-3600));
        QCOMPARE(formatOf(roster), suffix);
    } else {
        // Read where it lies and left byte for byte.
        QVERIFY(after.readAll() == before);
    }
    // The tool must not create a file under the sample .xls name in the program folder; it works
    // on the roster it was given.
    QVERIFY(!app.exists(SampleWorkbook));
}

void BatchFormatsTest::refusesADataFileOfAnotherKind() {
    const QDir run(m_temporary.filePath(QStringLiteral("wrong_kind")));
    QVERIFY(run.mkpath(QStringLiteral("app")));
    // A text file named like a workbook does not load as one.
    const QString fake = run.filePath(QStringLiteral("名单.xlsx"));
    QVERIFY(writeTestFile(fake, "姓名,班级\n张三,1\n"));
    QVERIFY(QFile::copy(sampleFile(SampleTemplate),
                        run.filePath(QStringLiteral("app/") + SampleTemplate)));
    const BatchRun result =
        runBatch({QStringLiteral("create"), QStringLiteral("--out"),
                  run.filePath(QStringLiteral("out")), QStringLiteral("--app-folder"),
                  run.filePath(QStringLiteral("app")), QStringLiteral("--data"), fake});
    // A file that does not load is a run failure with exit 1, not a usage error with exit 2.
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.errors.contains(QStringLiteral("名单.xlsx 已损坏，或者不是电子表格文件。")),
             qPrintable(result.errors));
    // The tool writes nothing, and the fake roster keeps its exact text.
    QVERIFY(QDir(run.filePath(QStringLiteral("out"))).entryList(QDir::Files).isEmpty());
    QFile file(fake);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral("姓名,班级\n张三,1\n"));
}

QTEST_GUILESS_MAIN(BatchFormatsTest)
#include "tst_batch_formats.moc"

/*
 * Drives the stencilry-batch command against the CUPS test server and checks what its queue writes
 * out, page by page, with PrintedInk. batch() starts the command with the server's environment and
 * gives back its exit code and standard output, which each check uses as its failure message. Most
 * tests clear the printed output first, run one or two commands, then wait for the printed PDF.
 * The order of the slots matters: the first one writes 套打文档(OK).doc and .pdf into m_out, and the
 * later ones skip when those files are missing.
 */
#include "CupsTestServer.h"
#include "PrintedInk.h"
#include "SampleProgramFolder.h"
#include "TestFiles.h"
#include "builder/TemplateGeometry.h"
#include "design/SettingsFile.h"
#include "design/TemplateDesign.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Printing through a real CUPS server into cups-pdf: documents at their own page size and
// unscaled, with and without the printer's offset, the line-up sheet's outlines at the boxes'
// places, the printers that are not there or refuse, and a stopped printer that holds the jobs.
class PrintingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void createPrintsEachRecordWhereTheTemplatePutsIt();
    void printerOffsetMovesEveryJob();
    void testSheetOutlinesTheBoxes();
    void missingOrRefusingPrinterIsReported();
    void filesThatCannotPrintAreReportedAndTheRestPrint();
    void jobToAStoppedPrinterIsAWarning();

private:
    // exitCode stays -1 when the command does not finish in time or does not exit normally, so any
    // check for 0, 1 or 3 fails; out is read in either case.
    struct Run {
        int exitCode = -1;
        QString out;
    };
    Run batch(const QStringList& arguments) const;
    // Each value of pages `pages` of `printed` lies where it lies in `source`, moved by the
    // offset in millimetres, within 0.3 mm; both PDFs have the same page size.
    void compareValues(const QString& source, const QString& printed, const QList<int>& pages,
                       QPointF offsetMm = {});

    // Shared by every slot: its queue name appears in the expected messages, and its environment
    // is passed to each run of the command.
    CupsTestServer m_cups;
    QTemporaryDir m_temporary;
    QDir m_app;
    QDir m_out;
};

namespace {

constexpr double PointsPerMm = 72 / 25.4;

} // namespace

PrintingTest::Run PrintingTest::batch(const QStringList& arguments) const {
    QProcess process;
    process.setProcessEnvironment(m_cups.environment());
    process.start(QStringLiteral(STENCILRY_BIN_DIR "/stencilry-batch"), arguments);
    Run run;
    // Waits up to ten minutes, which leaves room for the office work that create does.
    if (process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    return run;
}

void PrintingTest::initTestCase() {
    // An empty reason means the server is up; QSKIP in initTestCase skips every test of the class.
    const QString reason = m_cups.start();
    if (!reason.isEmpty())
        QSKIP(qPrintable(QStringLiteral("no CUPS server for the printing tests: ") + reason));
    QVERIFY(m_temporary.isValid());
    const QDir root(m_temporary.path());
    // Only app is created here; out is only named, and its path goes to the create command through
    // --out.
    root.mkpath(QStringLiteral("app"));
    m_app = QDir(root.filePath(QStringLiteral("app")));
    m_out = QDir(root.filePath(QStringLiteral("out")));
    // Among the samples is options.txt, which testSheetOutlinesTheBoxes reads back as the design.
    QVERIFY(copySamplesTo(m_app.path(), SampleSettings::With));
}

void PrintingTest::compareValues(const QString& source, const QString& printed,
                                 const QList<int>& pages, QPointF offsetMm) {
    // An empty string means the pages agree; otherwise the text names the mismatch and becomes the
    // failure message.
    const QString mismatch = PrintedInk::mismatch(source, printed, pages, offsetMm);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void PrintingTest::createPrintsEachRecordWhereTheTemplatePutsIt() {
    // Cleared first so that waitForPrinted below finds this test's job and not one left over from
    // an earlier slot.
    m_cups.clearPrinted();
    // With --pdf, create also leaves the PDF next to the document; the later slots print and
    // compare against that PDF.
    const Run run = batch({QStringLiteral("create"), QStringLiteral("--out"), m_out.absolutePath(),
                           QStringLiteral("--app-folder"), m_app.absolutePath(),
                           QStringLiteral("--pdf"), QStringLiteral("--print"), m_cups.queue()});
    QVERIFY2(run.exitCode == 0, qPrintable(run.out));
    QVERIFY2(
        run.out.contains(QStringLiteral("已送往打印机“%1”：套打文档(OK).doc").arg(m_cups.queue())),
        qPrintable(run.out));
    const QString printed = m_cups.waitForPrinted();
    QVERIFY(!printed.isEmpty());
    const QString source = m_out.filePath(QStringLiteral("套打文档(OK).pdf"));
    // Checks the first and the last page; for a one-page document both entries are page 1.
    compareValues(source, printed, {1, PrintedInk::pageCount(source)});
}

void PrintingTest::printerOffsetMovesEveryJob() {
    const QString source = m_out.filePath(QStringLiteral("套打文档(OK).pdf"));
    if (!QFileInfo::exists(source))
        QSKIP("needs the document of the run before");
    m_cups.clearPrinted();
    // A print run with no files only stores the offset for the queue; the next run prints with it,
    // so the printed ink should lie 2 mm right and 1.5 mm up in the sign of the option.
    const Run set = batch({QStringLiteral("print"), QStringLiteral("--printer"), m_cups.queue(),
                           QStringLiteral("--printer-offset=2,-1.5")});
    QVERIFY2(set.exitCode == 0, qPrintable(set.out));
    const Run run =
        batch({QStringLiteral("print"), QStringLiteral("--printer"), m_cups.queue(), source});
    QVERIFY2(run.exitCode == 0, qPrintable(run.out));
    const QString printed = m_cups.waitForPrinted();
    QVERIFY(!printed.isEmpty());
    compareValues(source, printed, {1}, QPointF(2, -1.5));
    // Puts the offset back to 0,0 so later slots print unmoved, and also exercises the form where
    // the value is a separate argument.
    QVERIFY(batch({QStringLiteral("print"), QStringLiteral("--printer"), m_cups.queue(),
                   QStringLiteral("--printer-offset"), QStringLiteral("0,0")})
                .exitCode == 0);
}

void PrintingTest::testSheetOutlinesTheBoxes() {
    m_cups.clearPrinted();
    const QString settings = m_app.filePath(QStringLiteral("options.txt"));
    const Run run = batch({QStringLiteral("print"), QStringLiteral("--printer"), m_cups.queue(),
                           QStringLiteral("--test-sheet"), QStringLiteral("--settings"), settings});
    QVERIFY2(run.exitCode == 0, qPrintable(run.out));
    const QString printed = m_cups.waitForPrinted();
    QVERIFY(!printed.isEmpty());

    TemplateDesign design = TemplateDesign::initial();
    QVERIFY(SettingsFile::read(settings, design).ok());
    const QSizeF page = PrintedInk::pageSizePoints(printed);
    // The printed page must match the template's size within one point; for example, 100 mm should
    // come out between 282.5 and 284.5 points.
    QVERIFY(std::abs(page.width() - design.pageWidth.toDouble() * PointsPerMm) <= 1);
    QVERIFY(std::abs(page.height() - design.pageHeight.toDouble() * PointsPerMm) <= 1);

    // Each outline's edges: a dark line within 0.3 mm of where the template puts the box.
    const QImage sheet = PrintedInk::render(printed, 1);
    // The design's offset is turned into twips for textBoxDefinition; the box it returns is then
    // scaled by Dpi/72, so its rectangle is taken to be in points.
    const std::optional<QPoint> offset = offsetParts(design.offset);
    QVERIFY(offset);
    const int count = *design.boxCountValue();
    // The tolerance in pixels: at 0.3 mm and 0.1 mm per pixel this gives 3, and each window below
    // is 7 pixels long.
    const int reach = int(PrintedInk::ToleranceMm / PrintedInk::MmPerPixel);
    for (int slot = 0; slot < count; ++slot) {
        const office::TextBoxDefinition box =
            textBoxDefinition(design.boxes[size_t(slot)], offsetTwips(offset->x()),
                              offsetTwips(offset->y()), office::TextOrientation::Horizontal);
        const QRectF rect = QRectF(box.left, box.top, box.width, box.height);
        const double scale = PrintedInk::Dpi / 72;
        const int midX = int(rect.center().x() * scale);
        const int midY = int(rect.center().y() * scale);
        // Each window is a one-pixel strip across one edge at its midpoint: upright for the top
        // and bottom edges, lying flat for the left and right ones, with reach pixels on each side
        // of the edge.
        const struct {
            const char* edge;
            QRect window;
        } edges[] = {
            {"top", QRect(midX, int(rect.top() * scale) - reach, 1, 2 * reach + 1)},
            {"bottom", QRect(midX, int(rect.bottom() * scale) - reach, 1, 2 * reach + 1)},
            {"left", QRect(int(rect.left() * scale) - reach, midY, 2 * reach + 1, 1)},
            {"right", QRect(int(rect.right() * scale) - reach, midY, 2 * reach + 1, 1)},
        };
        // inkIn gives a null result when the window holds no dark pixel, and that fails the check
        // for this box and edge.
        for (const auto& edge : edges)
            QVERIFY2(!PrintedInk::inkIn(sheet, edge.window).isNull(),
                     qPrintable(QStringLiteral("box %1, %2 edge").arg(slot + 1).arg(edge.edge)));
    }
}

void PrintingTest::missingOrRefusingPrinterIsReported() {
    // The --print=name form with a queue the server does not have: the command exits 1, lists the
    // queues it can find, and never reports print data as made.
    const Run missing = batch({QStringLiteral("create"), QStringLiteral("--out"),
                               m_out.absolutePath(), QStringLiteral("--app-folder"),
                               m_app.absolutePath(), QStringLiteral("--print=没有这台")});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY2(missing.out.contains(QStringLiteral("找不到打印机“没有这台”。可用的打印机：") +
                                  m_cups.queue()),
             qPrintable(missing.out));
    QVERIFY(!missing.out.contains(QStringLiteral("打印数据已生成")));

    // The queue refuses jobs between cupsreject and cupsaccept; accept is run before the checks so
    // that a failed QCOMPARE, which returns at once, does not leave the queue refusing in the
    // later slots.
    QVERIFY(m_cups.tool(QStringLiteral("cupsreject"), {m_cups.queue()}));
    const Run refused = batch({QStringLiteral("print"), QStringLiteral("--printer"), m_cups.queue(),
                               m_out.filePath(QStringLiteral("套打文档(OK).pdf"))});
    QVERIFY(m_cups.tool(QStringLiteral("cupsaccept"), {m_cups.queue()}));
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.out.contains(QStringLiteral("打印机“%1”未接受").arg(m_cups.queue())),
             qPrintable(refused.out));
}

// A file that is missing or that the office cannot open is named with the reason; the files
// after it still print, and the command ends with a failure.
void PrintingTest::filesThatCannotPrintAreReportedAndTheRestPrint() {
    const QString good = m_out.filePath(QStringLiteral("套打文档(OK).doc"));
    if (!QFileInfo::exists(good))
        QSKIP("needs the document of the first run");
    const QString missing = m_out.filePath(QStringLiteral("没有这个文件.doc"));
    const QString broken = m_out.filePath(QStringLiteral("坏文档.doc"));
    // 4096 copies of one byte, which the office is expected to fail to open.
    QVERIFY(writeTestFile(broken, QByteArray(4096, '\x5a')));
    m_cups.clearPrinted();
    const Run run = batch({QStringLiteral("print"), QStringLiteral("--printer"), m_cups.queue(),
                           missing, broken, good});
    // The good file still prints, yet the exit code is 1 because two files failed.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.out.contains(QStringLiteral("未能打印“%1”：找不到文件").arg(missing)),
             qPrintable(run.out));
    QVERIFY2(run.out.contains(QStringLiteral("未能打印“%1”：").arg(broken)), qPrintable(run.out));
    QVERIFY2(
        run.out.contains(QStringLiteral("已送往打印机“%1”：套打文档(OK).doc").arg(m_cups.queue())),
        qPrintable(run.out));
    QVERIFY(!m_cups.waitForPrinted().isEmpty());
    // Removes the broken file so it does not stay in the shared output folder.
    QVERIFY(QFile::remove(broken));
}

// CUPS takes a job for a stopped queue and holds it: the command says so and exits 3, and the job
// prints once the queue is enabled again.
void PrintingTest::jobToAStoppedPrinterIsAWarning() {
    const QString source = m_out.filePath(QStringLiteral("套打文档(OK).pdf"));
    if (!QFileInfo::exists(source))
        QSKIP("needs the document of the first run");
    m_cups.clearPrinted();
    // While disabled, CUPS accepts the job and holds it; cupsenable runs before the checks so the
    // queue is never left stopped.
    QVERIFY(m_cups.tool(QStringLiteral("cupsdisable"), {m_cups.queue()}));
    const Run run =
        batch({QStringLiteral("print"), QStringLiteral("--printer"), m_cups.queue(), source});
    QVERIFY(m_cups.tool(QStringLiteral("cupsenable"), {m_cups.queue()}));
    // 3 marks a warning, apart from the 1 that marks a failure.
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.out.contains(QStringLiteral("已送往打印机“%1”").arg(m_cups.queue())),
             qPrintable(run.out));
    QVERIFY2(run.out.contains(
                 QStringLiteral("警告：打印机“%1”已暂停，作业在队列中等待").arg(m_cups.queue())),
             qPrintable(run.out));
    // The held job comes out once the queue is enabled again.
    QVERIFY(!m_cups.waitForPrinted().isEmpty());
}

QTEST_GUILESS_MAIN(PrintingTest)
#include "tst_printing.moc"

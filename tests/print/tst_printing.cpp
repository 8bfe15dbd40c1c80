#include "builder/TemplateGeometry.h"
#include "design/SettingsFile.h"
#include "design/TemplateDesign.h"
#include "tests/print/CupsTestServer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Printing through a real CUPS server into cups-pdf: documents at their own page size and
// unscaled, with and without the printer's offset, the line-up sheet's outlines at the boxes'
// places, and the printers that are not there or refuse.
class PrintingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void createPrintsEachRecordWhereTheTemplatePutsIt();
    void printerOffsetMovesEveryJob();
    void testSheetOutlinesTheBoxes();
    void missingOrRefusingPrinterIsReported();

private:
    struct Run {
        int exitCode = -1;
        QString out;
    };
    Run batch(const QStringList& arguments) const;
    // Each value of pages `pages` of `printed` lies where it lies in `source`, moved by the
    // offset in millimetres, within 0.3 mm; both PDFs have the same page size.
    void compareValues(const QString& source, const QString& printed, const QList<int>& pages,
                       QPointF offsetMm = {});

    CupsTestServer m_cups;
    QTemporaryDir m_temporary;
    QDir m_app;
    QDir m_out;
};

namespace {

constexpr double Dpi = 300;
constexpr double MmPerPixel = 25.4 / Dpi;
constexpr double PointsPerMm = 72 / 25.4;
constexpr double Tolerance = 0.3; // mm

QString tool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QSizeF pageSizePoints(const QString& pdf) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))
            .match(tool(QStringLiteral("pdfinfo"), {pdf}));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble())
                            : QSizeF();
}

int pageCount(const QString& pdf) {
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                              .match(tool(QStringLiteral("pdfinfo"), {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QImage render(const QString& pdf, int page, const QString& folder) {
    const QString prefix = QDir(folder).filePath(QStringLiteral("page%1").arg(page));
    tool(QStringLiteral("pdftoppm"),
         {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-f"),
          QString::number(page), QStringLiteral("-l"), QString::number(page),
          QStringLiteral("-singlefile"), pdf, prefix});
    QImage image(prefix + QStringLiteral(".pgm"));
    QFile::remove(prefix + QStringLiteral(".pgm"));
    return image;
}

// The box around the dark pixels inside `window` (pixels), or a null rectangle.
QRect inkIn(const QImage& image, const QRect& window) {
    const QRect area = window.intersected(image.rect());
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x)
            if (line[x] < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The words of a page with their boxes in points from the top-left corner.
QList<QPair<QString, QRectF>> words(const QString& pdf, int page) {
    QList<QPair<QString, QRectF>> list;
    const QString html =
        tool(QStringLiteral("pdftotext"),
             {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
              QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        list.append(
            {m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                   QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return list;
}

QRect pixels(const QRectF& points) {
    const double scale = Dpi / 72;
    return QRectF(points.topLeft() * scale, points.size() * scale).toAlignedRect();
}

} // namespace

PrintingTest::Run PrintingTest::batch(const QStringList& arguments) const {
    QProcess process;
    process.setProcessEnvironment(m_cups.environment());
    process.start(QStringLiteral(STENCILRY_BIN_DIR "/stencilry-batch"), arguments);
    Run run;
    if (process.waitForFinished(600000) && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    return run;
}

void PrintingTest::initTestCase() {
    const QString reason = m_cups.start();
    if (!reason.isEmpty())
        QSKIP(qPrintable(QStringLiteral("no CUPS server for the printing tests: ") + reason));
    QVERIFY(m_temporary.isValid());
    const QDir root(m_temporary.path());
    root.mkpath(QStringLiteral("app"));
    m_app = QDir(root.filePath(QStringLiteral("app")));
    m_out = QDir(root.filePath(QStringLiteral("out")));
    const QDir samples(QStringLiteral(STENCILRY_SAMPLES_DIR));
    for (const QString& name : {QStringLiteral("套打数据.xls"), QStringLiteral("套打模板.doc"),
                                QStringLiteral("options.txt")})
        QVERIFY(QFile::copy(samples.filePath(name), m_app.filePath(name)));
}

void PrintingTest::compareValues(const QString& source, const QString& printed,
                                 const QList<int>& pages, QPointF offsetMm) {
    const QSizeF sourceSize = pageSizePoints(source);
    const QSizeF printedSize = pageSizePoints(printed);
    // cups-pdf writes whole points: the page size is the document's to the point.
    QVERIFY2(std::abs(sourceSize.width() - printedSize.width()) <= 1 &&
                 std::abs(sourceSize.height() - printedSize.height()) <= 1,
             qPrintable(QStringLiteral("%1x%2 printed as %3x%4")
                            .arg(sourceSize.width())
                            .arg(sourceSize.height())
                            .arg(printedSize.width())
                            .arg(printedSize.height())));
    QCOMPARE(pageCount(printed), pageCount(source));
    const QPoint shift = (offsetMm / MmPerPixel).toPoint();
    const int margin = int(2 / MmPerPixel); // the window around a value: 2 mm on each side
    for (const int page : pages) {
        const QImage original = render(source, page, m_temporary.path());
        const QImage copy = render(printed, page, m_temporary.path());
        QVERIFY(!original.isNull() && !copy.isNull());
        const auto values = words(source, page);
        QVERIFY(!values.isEmpty());
        for (const auto& [text, box] : values) {
            const QRect window = pixels(box).adjusted(-margin, -margin, margin, margin);
            const QRect expected = inkIn(original, window);
            const QRect found = inkIn(copy, window.translated(shift));
            QVERIFY2(!expected.isNull() && !found.isNull(), qPrintable(text));
            const QPointF moved = QPointF(found.topLeft() - expected.topLeft()) * MmPerPixel;
            const QPointF error = moved - offsetMm;
            QVERIFY2(
                std::abs(error.x()) <= Tolerance && std::abs(error.y()) <= Tolerance &&
                    std::abs(found.width() - expected.width()) * MmPerPixel <= Tolerance &&
                    std::abs(found.height() - expected.height()) * MmPerPixel <= Tolerance,
                qPrintable(QStringLiteral("page %1 “%2” off by %3,%4 mm, size %5x%6 → %7x%8 px")
                               .arg(page)
                               .arg(text)
                               .arg(error.x())
                               .arg(error.y())
                               .arg(expected.width())
                               .arg(expected.height())
                               .arg(found.width())
                               .arg(found.height())));
        }
    }
}

void PrintingTest::createPrintsEachRecordWhereTheTemplatePutsIt() {
    m_cups.clearPrinted();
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
    compareValues(source, printed, {1, pageCount(source)});
}

void PrintingTest::printerOffsetMovesEveryJob() {
    const QString source = m_out.filePath(QStringLiteral("套打文档(OK).pdf"));
    if (!QFileInfo::exists(source))
        QSKIP("needs the document of the run before");
    m_cups.clearPrinted();
    const Run set = batch({QStringLiteral("print"), QStringLiteral("--printer"), m_cups.queue(),
                           QStringLiteral("--printer-offset=2,-1.5")});
    QVERIFY2(set.exitCode == 0, qPrintable(set.out));
    const Run run =
        batch({QStringLiteral("print"), QStringLiteral("--printer"), m_cups.queue(), source});
    QVERIFY2(run.exitCode == 0, qPrintable(run.out));
    const QString printed = m_cups.waitForPrinted();
    QVERIFY(!printed.isEmpty());
    compareValues(source, printed, {1}, QPointF(2, -1.5));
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
    const QSizeF page = pageSizePoints(printed);
    QVERIFY(std::abs(page.width() - design.pageWidth.toDouble() * PointsPerMm) <= 1);
    QVERIFY(std::abs(page.height() - design.pageHeight.toDouble() * PointsPerMm) <= 1);

    // Each outline's edges: a dark line within 0.3 mm of where the template puts the box.
    const QImage sheet = render(printed, 1, m_temporary.path());
    const std::optional<QPoint> offset = offsetParts(design.offset);
    QVERIFY(offset);
    const int count = *design.boxCountValue();
    const int reach = int(Tolerance / MmPerPixel);
    for (int slot = 0; slot < count; ++slot) {
        const office::TextBoxDefinition box =
            textBoxDefinition(design.boxes[size_t(slot)], offsetTwips(offset->x()),
                              offsetTwips(offset->y()), office::TextOrientation::Horizontal);
        const QRectF rect = QRectF(box.left, box.top, box.width, box.height);
        const double scale = Dpi / 72;
        const int midX = int(rect.center().x() * scale);
        const int midY = int(rect.center().y() * scale);
        const struct {
            const char* edge;
            QRect window;
        } edges[] = {
            {"top", QRect(midX, int(rect.top() * scale) - reach, 1, 2 * reach + 1)},
            {"bottom", QRect(midX, int(rect.bottom() * scale) - reach, 1, 2 * reach + 1)},
            {"left", QRect(int(rect.left() * scale) - reach, midY, 2 * reach + 1, 1)},
            {"right", QRect(int(rect.right() * scale) - reach, midY, 2 * reach + 1, 1)},
        };
        for (const auto& edge : edges)
            QVERIFY2(!inkIn(sheet, edge.window).isNull(),
                     qPrintable(QStringLiteral("box %1, %2 edge").arg(slot + 1).arg(edge.edge)));
    }
}

void PrintingTest::missingOrRefusingPrinterIsReported() {
    const Run missing = batch({QStringLiteral("create"), QStringLiteral("--out"),
                               m_out.absolutePath(), QStringLiteral("--app-folder"),
                               m_app.absolutePath(), QStringLiteral("--print=没有这台")});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY2(missing.out.contains(QStringLiteral("找不到打印机“没有这台”。可用的打印机：") +
                                  m_cups.queue()),
             qPrintable(missing.out));
    QVERIFY(!missing.out.contains(QStringLiteral("打印数据已生成")));

    QVERIFY(m_cups.tool(QStringLiteral("cupsreject"), {m_cups.queue()}));
    const Run refused = batch({QStringLiteral("print"), QStringLiteral("--printer"), m_cups.queue(),
                               m_out.filePath(QStringLiteral("套打文档(OK).pdf"))});
    QVERIFY(m_cups.tool(QStringLiteral("cupsaccept"), {m_cups.queue()}));
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.out.contains(QStringLiteral("打印机“%1”未接受").arg(m_cups.queue())),
             qPrintable(refused.out));
}

QTEST_GUILESS_MAIN(PrintingTest)
#include "tst_printing.moc"

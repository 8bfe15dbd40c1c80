#include "design/TemplateDesign.h"
#include "print/TestSheet.h"
#include "printui/LineUpDialog.h"
#include "printui/PagePreview.h"
#include "printui/PrintDialog.h"

#include <QTemporaryDir>
#include <QTest>

#include <climits>

// What the print dialog takes as a page range, the offset the line-up dialog stores, and the
// preview of a page over the form.
class PrintRulesTest : public QObject {
    Q_OBJECT

private slots:
    void pageRanges_data();
    void pageRanges();
    void correctedOffset_data();
    void correctedOffset();
    void previewLaysThePageOverTheFormMovedByTheOffset();
};

namespace {

// The top-left corner of the box around the dark pixels.
QPoint firstInk(const QImage& image) {
    QPoint corner(INT_MAX, INT_MAX);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) {
                corner.setX(std::min(corner.x(), x));
                corner.setY(std::min(corner.y(), y));
            }
    return corner;
}

} // namespace

void PrintRulesTest::pageRanges_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("ranges");

    QTest::newRow("empty: every page") << "" << true << "";
    QTest::newRow("spaces only") << "  " << true << "";
    QTest::newRow("one page") << "3" << true << "3";
    QTest::newRow("ranges and pages") << " 1-3, 5 ,7-7" << true << "1-3,5,7-7";
    QTest::newRow("full-width comma") << "1-2，4" << true << "1-2,4";
    QTest::newRow("backwards range") << "5-3" << false << "";
    QTest::newRow("page 0") << "0-2" << false << "";
    QTest::newRow("open range") << "3-" << false << "";
    QTest::newRow("empty part") << "1,,2" << false << "";
    QTest::newRow("words") << "all" << false << "";
}

void PrintRulesTest::pageRanges() {
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QString, ranges);
    const std::optional<QString> result = PrintDialog::pageRanges(text);
    QCOMPARE(result.has_value(), accepted);
    if (accepted)
        QCOMPARE(*result, ranges);
}

void PrintRulesTest::correctedOffset_data() {
    QTest::addColumn<double>("printedX");
    QTest::addColumn<double>("printedY");
    QTest::addColumn<double>("right");
    QTest::addColumn<double>("down");
    QTest::addColumn<QString>("stored"); // empty: refused

    // Marks 2 mm right and 1.5 mm up of their place: the print moves 2 mm left, 1.5 mm down.
    QTest::newRow("first line-up") << 0.0 << 0.0 << 2.0 << -1.5 << "-2,1.5";
    QTest::newRow("a second, finer one") << -2.0 << 1.5 << -0.25 << 0.5 << "-1.75,1";
    QTest::newRow("in place") << 1.5 << 1.5 << 0.0 << 0.0 << "1.5,1.5";
    QTest::newRow("to the limit") << -49.0 << 0.0 << 1.0 << 0.0 << "-50,0";
    QTest::newRow("beyond the limit") << -49.0 << 0.0 << 1.5 << 0.0 << "";
}

void PrintRulesTest::correctedOffset() {
    QFETCH(double, printedX);
    QFETCH(double, printedY);
    QFETCH(double, right);
    QFETCH(double, down);
    QFETCH(QString, stored);
    const std::optional<PrinterOffset> offset =
        LineUpDialog::corrected(PrinterOffset{printedX, printedY}, right, down);
    QCOMPARE(offset.has_value(), !stored.isEmpty());
    if (offset)
        QCOMPARE(offset->text(), stored);
}

void PrintRulesTest::previewLaysThePageOverTheFormMovedByTheOffset() {
    // The line-up sheet of the initial design: a 235 x 164 mm page with rulers from its corner.
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("sheet.pdf"));
    QString error;
    QVERIFY2(TestSheet::write(TemplateDesign::initial(), pdf, error), qPrintable(error));
    constexpr int PixelsPerMm = 10;
    QImage form(235, 164, QImage::Format_RGB32);
    form.fill(QColor(255, 255, 0));

    const QImage plain = pagePreview(pdf, QImage(), {}, 235 * PixelsPerMm);
    const QImage over = pagePreview(pdf, form, {}, 235 * PixelsPerMm);
    const QImage moved = pagePreview(pdf, form, PrinterOffset{5, 3}, 235 * PixelsPerMm);
    QCOMPARE(plain.width(), 2350);
    QVERIFY(std::abs(plain.height() - 1640) <= 1);
    QCOMPARE(over.size(), plain.size());
    // Where the page has no ink, the form shows through.
    const QPoint blank(2300, 1600);
    QCOMPARE(QColor(plain.pixel(blank)), QColor(Qt::white));
    QCOMPARE(QColor(over.pixel(blank)), QColor(255, 255, 0));
    // The ink lies on the form, and the printer's offset moves it.
    const QPoint ink = firstInk(over);
    QCOMPARE(ink, firstInk(plain));
    QVERIFY((firstInk(moved) - ink - QPoint(5, 3) * PixelsPerMm).manhattanLength() <= 2);
    QVERIFY(pagePreview(folder.filePath(QStringLiteral("none.pdf")), form, {}, 400).isNull());
}

QTEST_MAIN(PrintRulesTest)
#include "tst_print_rules.moc"

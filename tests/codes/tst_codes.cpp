/*
 * Checks that values are encoded into QR or Code 128 symbols, drawn as a path of rectangles and
 * placed in a box so that a barcode reader reads them back. Each symbol is encoded first. Its
 * path, view box and area within a millimetre box are then derived from it, and the drawing is
 * rendered into an image for readCodes to decode. Refused values come back as a non-empty message
 * instead of a symbol, and the sizing rules are checked with plain numbers.
 */
#include "CodeReader.h"
#include "codes/CodeDrawing.h"
#include "codes/CodeEncoder.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTest>

using codes::CodeDrawing;
using codes::CodeEncoder;
using codes::CodeSymbol;
using codes::CodeType;

Q_DECLARE_METATYPE(codes::CodeType)

namespace {

// Returns the name the reader reports for each format, for comparison with what readCodes returns.
QString formatName(CodeType type) {
    return type == CodeType::QrCode ? QStringLiteral("QRCode") : QStringLiteral("Code128");
}

} // namespace

class CodesTest : public QObject {
    Q_OBJECT

private slots:
    void drawnCodeReadsBack_data();
    void drawnCodeReadsBack();
    void refusedValues_data();
    void refusedValues();
    void qrCodeIsTheLargestCentredSquare();
    void barcodeRunsAcrossTheBox();
    void tooSmallBoxDoesNotFit();
};

void CodesTest::drawnCodeReadsBack_data() {
    QTest::addColumn<CodeType>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QSizeF>("boxMillimetres");
    // The rows use square boxes and boxes wider or taller than the symbol, so placement is read
    // back in each case.
    QTest::newRow("qr digits") << CodeType::QrCode << QStringLiteral("20230105") << QSizeF(20, 20);
    QTest::newRow("qr url in a wide box")
        << CodeType::QrCode << QStringLiteral("https://verify.example.edu.cn/c/2023-0105?k=9f3a")
        << QSizeF(40, 22);
    QTest::newRow("qr chinese in a tall box")
        << CodeType::QrCode << QStringLiteral("张伟 毕业证书 编号 BY2023-0105") << QSizeF(18, 30);
    QTest::newRow("code 128 digits")
        << CodeType::Code128 << QStringLiteral("20230105") << QSizeF(45, 12);
    QTest::newRow("code 128 mixed")
        << CodeType::Code128 << QStringLiteral("BY-2023/0105 a") << QSizeF(60, 10);
}

void CodesTest::drawnCodeReadsBack() {
    QFETCH(CodeType, type);
    QFETCH(QString, value);
    QFETCH(QSizeF, boxMillimetres);
    const auto encoded = CodeEncoder::encode(type, value);
    QVERIFY(std::holds_alternative<CodeSymbol>(encoded));
    const CodeSymbol& symbol = std::get<CodeSymbol>(encoded);
    // Every row's box is large enough; a box that does not fit is checked separately.
    QVERIFY(CodeDrawing::fits(symbol, boxMillimetres));

    // The path the document carries: one rectangle per run of dark modules, inside its view box.
    const QString path = CodeDrawing::svgPath(symbol);
    const QSize view = CodeDrawing::svgPathSize(symbol);
    // Each module is 100 units wide in the view box, so the width is the column count times 100.
    QCOMPARE(view.width(), symbol.columns * 100);
    // One rectangle: move to x0 y0, go across to x1, down to y1, back to x0, and close. The \1
    // back-reference makes the return match the starting x.
    static const QRegularExpression rectangle(QStringLiteral("M(\\d+) (\\d+)H(\\d+)V(\\d+)H\\1Z"));
    QPainterPath modules;
    qsizetype covered = 0;
    for (auto it = rectangle.globalMatch(path); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Each match must begin where the previous one ended, so the path holds nothing but
        // rectangles, with no separators or other commands.
        QCOMPARE(m.capturedStart(), covered);
        covered = m.capturedEnd();
        const int x0 = m.captured(1).toInt(), y0 = m.captured(2).toInt();
        const int x1 = m.captured(3).toInt(), y1 = m.captured(4).toInt();
        // Each rectangle must be non-empty and stay inside the view box.
        QVERIFY(x0 < x1 && x1 <= view.width() && y0 < y1 && y1 <= view.height());
        modules.addRect(x0, y0, x1 - x0, y1 - y0);
    }
    QVERIFY(covered > 0);
    // The matches must reach the end of the path, so no text trails the last rectangle.
    QCOMPARE(covered, path.size());

    // Read back as a page would show it: the view box stretched over the symbol's area of the
    // box at 600 dpi, as the office draws it, on white paper.
    const QSizeF box = boxMillimetres / 25.4 * 600;
    QImage page(qCeil(box.width()) + 200, qCeil(box.height()) + 200, QImage::Format_RGB32);
    page.fill(Qt::white);
    const QRectF area = CodeDrawing::symbolArea(symbol, box).translated(100, 100);
    {
        QPainter painter(&page);
        painter.translate(area.topLeft());
        // The view box is scaled separately in each direction to fill the symbol's area exactly.
        painter.scale(area.width() / view.width(), area.height() / view.height());
        painter.fillPath(modules, Qt::black);
    }
    // Exactly one code must be found, and it must decode to the original value, non-ASCII text
    // included.
    const QList<ReadCode> read = readCodes(page);
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first().format, formatName(type));
    QCOMPARE(read.first().text, value);
}

void CodesTest::refusedValues_data() {
    QTest::addColumn<CodeType>("type");
    QTest::addColumn<QString>("value");
    // Each row must come back as an error message: empty values, an over-long QR value, non-ASCII
    // text for Code 128, and an over-long Code 128 value.
    QTest::newRow("qr empty") << CodeType::QrCode << QString();
    QTest::newRow("qr too long") << CodeType::QrCode << QString(8000, u'9') + QStringLiteral("x");
    QTest::newRow("code 128 chinese") << CodeType::Code128 << QStringLiteral("张伟");
    QTest::newRow("code 128 empty") << CodeType::Code128 << QString();
    QTest::newRow("code 128 too long") << CodeType::Code128 << QString(200, u'A');
}

void CodesTest::refusedValues() {
    QFETCH(CodeType, type);
    QFETCH(QString, value);
    const auto encoded = CodeEncoder::encode(type, value);
    QVERIFY(std::holds_alternative<QString>(encoded));
    QVERIFY(!std::get<QString>(encoded).isEmpty());
}

// A 58 by 29 mm box is twice as wide as it is tall, so the height limits the square and the square
// is centred across the width.
void CodesTest::qrCodeIsTheLargestCentredSquare() {
    const CodeSymbol symbol = std::get<CodeSymbol>(CodeEncoder::encode(CodeType::QrCode, "12345"));
    QCOMPARE(symbol.columns, 21); // version 1
    const QSizeF box(58, 29);
    const QRectF area = CodeDrawing::symbolArea(symbol, box);
    // 21 modules and 4 of quiet zone each side fill the box's height.
    QCOMPARE(area.height(), 29.0 * 21 / 29);
    QCOMPARE(area.width(), area.height());
    QCOMPARE(area.center(), QPointF(29, 14.5));
}

void CodesTest::barcodeRunsAcrossTheBox() {
    const CodeSymbol symbol =
        std::get<CodeSymbol>(CodeEncoder::encode(CodeType::Code128, "20230105"));
    const QSizeF box(50, 12);
    const QRectF area = CodeDrawing::symbolArea(symbol, box);
    const double module = CodeDrawing::moduleWidth(symbol, box);
    // The area plus 20 modules spans the full 50 mm width, and the centre at 25 leaves the same
    // margin on each side.
    QVERIFY(qAbs(area.width() + 20 * module - 50) < 1e-9);
    // The bars take more than three quarters of the box's 12 mm height.
    QVERIFY(area.height() > 12 * 0.75);
    QCOMPARE(area.center(), QPointF(25, 6));
}

void CodesTest::tooSmallBoxDoesNotFit() {
    // A 300-character value needs a large QR symbol, which does not fit in 10 mm square but does
    // fit in 60 mm.
    const CodeSymbol symbol =
        std::get<CodeSymbol>(CodeEncoder::encode(CodeType::QrCode, QString(300, u'a')));
    QVERIFY(!CodeDrawing::fits(symbol, QSizeF(10, 10)));
    QVERIFY(CodeDrawing::fits(symbol, QSizeF(60, 60)));
}

QTEST_APPLESS_MAIN(CodesTest)
#include "tst_codes.moc"

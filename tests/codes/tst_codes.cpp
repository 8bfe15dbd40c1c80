#include "CodeReader.h"
#include "codes/CodeDrawing.h"
#include "codes/CodeEncoder.h"

#include <QPainter>
#include <QTest>

using codes::CodeDrawing;
using codes::CodeEncoder;
using codes::CodeSymbol;
using codes::CodeType;

Q_DECLARE_METATYPE(codes::CodeType)

namespace {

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
    QVERIFY(CodeDrawing::fits(symbol, boxMillimetres));

    const QImage image = CodeDrawing::image(symbol, boxMillimetres, 600);
    QCOMPARE(image.format(), QImage::Format_Mono);
    QCOMPARE(image.width(), qRound(boxMillimetres.width() / 25.4 * 600));
    QCOMPARE(image.dotsPerMeterX(), 23622);
    // Round trip through the PNG the document embeds.
    const QImage fromPng = QImage::fromData(CodeDrawing::png(image), "PNG");
    QCOMPARE(fromPng.size(), image.size());
    // Read back as a page would show it: the box on white paper.
    QImage page(image.width() + 200, image.height() + 200, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter(&page).drawImage(100, 100, fromPng);
    const QList<ReadCode> read = readCodes(page);
    QCOMPARE(read.size(), 1);
    QCOMPARE(read.first().format, formatName(type));
    QCOMPARE(read.first().text, value);
}

void CodesTest::refusedValues_data() {
    QTest::addColumn<CodeType>("type");
    QTest::addColumn<QString>("value");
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
    QVERIFY(qAbs(area.width() + 20 * module - 50) < 1e-9);
    QVERIFY(area.height() > 12 * 0.75);
    QCOMPARE(area.center(), QPointF(25, 6));
}

void CodesTest::tooSmallBoxDoesNotFit() {
    const CodeSymbol symbol =
        std::get<CodeSymbol>(CodeEncoder::encode(CodeType::QrCode, QString(300, u'a')));
    QVERIFY(!CodeDrawing::fits(symbol, QSizeF(10, 10)));
    QVERIFY(CodeDrawing::fits(symbol, QSizeF(60, 60)));
}

QTEST_APPLESS_MAIN(CodesTest)
#include "tst_codes.moc"

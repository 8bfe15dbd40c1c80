/*
 * Checks how a designed box, measured in twips, becomes office text box geometry in points. The
 * expected values show the conversion: subtract the picture origin (2040 left, 120 top), add a
 * millimetre offset converted to twips, and divide by 20. The design's alignment, orientation and
 * font are carried into a text box definition. A settings file written to a temporary folder tests
 * the alignment path end to end, and the page setup for a new document is checked last.
 */
#include "SettingsFixtures.h"
#include "builder/TemplateGeometry.h"
#include "design/FieldBox.h"
#include "design/SettingsFile.h"
#include "design/TemplateDesign.h"

#include <QTemporaryDir>
#include <QTest>

class TemplateGeometryTest : public QObject {
    Q_OBJECT

private slots:
    void boxLeft_data();
    void boxLeft();
    void boxTop_data();
    void boxTop();
    void offsetParts_data();
    void offsetParts();
    void alignment_data();
    void alignment();
    void orientation();
    void initialBoxGeometry();
    void newDocumentPageSetup();
};

// Each row expects ((left + dx) − 2040) / 20 points, where dx is the offset in twips. For example,
// 10 mm in at 2607 gives 567 / 20 = 28.35, and an offset of 1 mm adds 57 twips for 624 / 20 =
// 31.2.
void TemplateGeometryTest::boxLeft_data() {
    QTest::addColumn<float>("leftTwips");
    QTest::addColumn<int>("offsetMillimetres");
    QTest::addColumn<int>("dxTwips");
    QTest::addColumn<double>("points");

    QTest::newRow("page edge") << 2040.0f << 0 << 0 << 0.0;
    QTest::newRow("10 mm in") << 2607.0f << 0 << 0 << 28.35;
    QTest::newRow("10 mm in, offset 1") << 2607.0f << 1 << 57 << 31.2;
    // An offset of −5 mm is −284 twips, so 2607 − 284 − 2040 = 283, or 14.15 points.
    QTest::newRow("10 mm in, offset -5") << 2607.0f << -5 << -284 << 14.15;
    QTest::newRow("offset 5") << 2040.0f << 5 << 284 << 14.2;
    // 99 mm is 5613 twips, and 5613 / 20 = 280.65; the negative row mirrors it exactly.
    QTest::newRow("offset 99") << 2040.0f << 99 << 5613 << 280.65;
    QTest::newRow("offset -99") << 2040.0f << -99 << -5613 << -280.65;
    // A left edge before the origin is not clamped: 2000 gives −40 / 20 = −2.
    QTest::newRow("left of the page") << 2000.0f << 0 << 0 << -2.0;
    // The expected value is computed from the float itself, so the row does not depend on 2607.3
    // being exact in single precision.
    QTest::newRow("fractional twips") << 2607.3f << 0 << 0 << (double(2607.3f) - 2040) / 20;
}

void TemplateGeometryTest::boxLeft() {
    QFETCH(float, leftTwips);
    QFETCH(int, offsetMillimetres);
    QFETCH(int, dxTwips);
    QFETCH(double, points);
    // The offset conversion is compared on its own first, so a wrong conversion fails here rather
    // than as a mismatched point value.
    QCOMPARE(offsetTwips(offsetMillimetres), dxTwips);
    QCOMPARE(boxLeftPoints(leftTwips, offsetTwips(offsetMillimetres)), points);
}

// Tops are measured from 120 twips, so 720 gives 600 / 20 = 30. One millimetre down is 57 twips,
// or 2.85 points, and 3 mm up is −170 twips, giving 30 − 8.5 = 21.5.
void TemplateGeometryTest::boxTop_data() {
    QTest::addColumn<float>("topTwips");
    QTest::addColumn<int>("offsetMillimetres");
    QTest::addColumn<double>("points");

    QTest::newRow("page edge") << 120.0f << 0 << 0.0;
    QTest::newRow("second row") << 720.0f << 0 << 30.0;
    QTest::newRow("offset 1 down") << 120.0f << 1 << 2.85;
    QTest::newRow("offset 3 up") << 720.0f << -3 << 30.0 - 170 / 20.0;
}

void TemplateGeometryTest::boxTop() {
    QFETCH(float, topTwips);
    QFETCH(int, offsetMillimetres);
    QFETCH(double, points);
    QCOMPARE(boxTopPoints(topTwips, offsetTwips(offsetMillimetres)), points);
}

// The offset text is "x,y". The result is empty when there is no comma or a part is not a number,
// and "-0" reads as 0.
void TemplateGeometryTest::offsetParts_data() {
    QTest::addColumn<QString>("offset");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");

    QTest::newRow("zero") << "0,0" << true << 0 << 0;
    QTest::newRow("negative zero") << "-0,0" << true << 0 << 0;
    QTest::newRow("mixed signs") << "5,-3" << true << 5 << -3;
    QTest::newRow("two digits") << "-99,12" << true << -99 << 12;
    QTest::newRow("no comma") << "5" << false << 0 << 0;
    QTest::newRow("not a number") << "a,1" << false << 0 << 0;
}

void TemplateGeometryTest::offsetParts() {
    QFETCH(QString, offset);
    QFETCH(bool, valid);
    QFETCH(int, x);
    QFETCH(int, y);
    // The global function is qualified with :: because the slot of the same name hides it inside
    // the class.
    const std::optional<QPoint> parts = ::offsetParts(offset);
    QCOMPARE(parts.has_value(), valid);
    if (parts)
        QCOMPARE(*parts, QPoint(x, y));
}

void TemplateGeometryTest::alignment_data() {
    QTest::addColumn<int>("designAlignment");
    QTest::addColumn<TextAlignment>("paragraph");

    // The stored numbers run 0 left, 1 right, 2 centre, so right comes before centre.
    QTest::newRow("0 left") << 0 << TextAlignment::Left;
    QTest::newRow("1 right") << 1 << TextAlignment::Right;
    QTest::newRow("2 centre") << 2 << TextAlignment::Centre;
}

// The number a settings file stores for a box reaches the word processor as that alignment.
void TemplateGeometryTest::alignment() {
    QFETCH(int, designAlignment);
    QFETCH(TextAlignment, paragraph);
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("options.txt"));
    // A one-box design: the marker line, a header line and one box line at the picture origin
    // carrying the alignment number under test.
    QVERIFY(writeSettingsFile(
        file, {SettingsFile::Marker, QStringLiteral("NULL|235|164|1|0|0,0"),
               settingsBoxLine(2040, 120, QStringLiteral("《姓名》"), designAlignment)}));
    TemplateDesign design;
    const SettingsLoad load = SettingsFile::read(file, design);
    // The loader's failure text is shown when reading fails, so a broken fixture is reported as
    // such instead of as an out-of-range box.
    QVERIFY2(!load.failure, load.failure ? qPrintable(load.failure->text()) : "");
    QCOMPARE(
        textBoxDefinition(design.boxes[0], 0, 0, office::TextOrientation::Horizontal).alignment,
        paragraph);
}

void TemplateGeometryTest::orientation() {
    // The vertical flag, 0 or 1, maps to these two enum values; comparing as int pins the numbers
    // themselves.
    QCOMPARE(int(textOrientation(0)), 1);
    QCOMPARE(int(textOrientation(1)), 5);
}

// A box at the picture origin with zero offset lands at 0,0 points, and 1095 by 405 twips become
// 54.75 by 20.25 points.
void TemplateGeometryTest::initialBoxGeometry() {
    FieldBox box;
    box.left = 2040;
    box.top = 120;
    box.width = 1095;
    box.height = 405;
    box.text = QStringLiteral("《姓名》");
    box.fontName = QStringLiteral("楷体_GB2312");
    box.fontSize = FontPoints::fromDouble(14.25);
    box.alignment = TextAlignment::Right;

    // Width and height are taken as designed, for vertical text too.
    const office::TextBoxDefinition textBox =
        textBoxDefinition(box, 0, 0, office::TextOrientation::Vertical);
    QCOMPARE(textBox.orientation, office::TextOrientation::Vertical);
    QCOMPARE(textBox.left, 0.0);
    QCOMPARE(textBox.top, 0.0);
    QCOMPARE(textBox.width, 54.75);
    QCOMPARE(textBox.height, 20.25);
    QCOMPARE(textBox.alignment, TextAlignment::Right);
    QCOMPARE(textBox.fontName, QStringLiteral("楷体_GB2312"));
    QCOMPARE(textBox.fontSize, 14.25);
    QCOMPARE(textBox.text, QStringLiteral("《姓名》"));
}

void TemplateGeometryTest::newDocumentPageSetup() {
    // 666.14 by 464.88 points is a 235 by 164 mm page. Each 28.35-point margin is 10 mm, the same
    // 567 twips divided by 20.
    const office::DocumentPageSetup setup = newTemplatePageSetup(666.14, 464.88);
    QVERIFY(setup.landscape);
    QCOMPARE(setup.pageWidth, 666.14);
    QCOMPARE(setup.pageHeight, 464.88);
    for (double margin : {setup.topMargin, setup.bottomMargin, setup.leftMargin, setup.rightMargin})
        QCOMPARE(margin, 28.35);
    QCOMPARE(setup.textColumns, 1);
}

QTEST_APPLESS_MAIN(TemplateGeometryTest)
#include "tst_template_geometry.moc"

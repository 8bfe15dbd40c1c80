/*
 * Checks the designer's model: the initial design, the unit constants, the font and size tables,
 * and the checks that refuse page sizes, box counts, offsets and number ranges. It also covers the
 * text forms of numbers, page and window sizes in twips, zoom steps, and the size and place of the
 * designer window when it opens. Most tests are data-driven, each row pairing an input with the
 * exact result or Chinese message expected. The regex-based checks share one SharedRegex built in
 * each test.
 */
#include "base/SharedRegex.h"
#include "design/DecimalText.h"
#include "design/DesignChecks.h"
#include "design/DesignerWindowFit.h"
#include "design/Fonts.h"
#include "design/NoScope.h"
#include "design/OffsetCheck.h"
#include "design/PageGeometry.h"
#include "design/SurfaceZoom.h"
#include "design/TemplateDesign.h"

#include <QTest>

class DesignModelTest : public QObject {
    Q_OBJECT

private slots:
    void initialDesign();
    void units();
    void fontLists();
    void nameToNum_data();
    void nameToNum();
    void fontSizeCaption_data();
    void fontSizeCaption();
    void pageSize_data();
    void pageSize();
    void boxCount_data();
    void boxCount();
    void refusalsSayWhatIsAllowed_data();
    void refusalsSayWhatIsAllowed();
    void shortestDecimal_data();
    void shortestDecimal();
    void fontPointsText_data();
    void fontPointsText();
    void readNumber_data();
    void readNumber();
    void pageGeometry_data();
    void pageGeometry();
    void zoomSteps_data();
    void zoomSteps();
    void windowOpening_data();
    void windowOpening();
};

// The header fields: no picture, a 235 by 164 mm page, 18 boxes in use, horizontal text and no
// offset.
void DesignModelTest::initialDesign() {
    const TemplateDesign design = TemplateDesign::initial();
    QCOMPARE(design.pictureName, QStringLiteral("NULL"));
    QCOMPARE(design.pageWidth, QStringLiteral("235"));
    QCOMPARE(design.pageHeight, QStringLiteral("164"));
    QCOMPARE(design.boxCount, QStringLiteral("18"));
    QCOMPARE(design.vertical, 0);
    QCOMPARE(design.offset, QStringLiteral("0,0"));
    QCOMPARE(design.boxCountValue(), std::optional<int>(18));

    // Every slot is filled but only the first 18 are visible, and each slot shows its own number
    // as text.
    for (int slot = 0; slot < MaxBoxes; ++slot) {
        const FieldBox& box = design.boxes[slot];
        QCOMPARE(box.number, slot + 1);
        QCOMPARE(box.text, QString::number(slot + 1));
        QCOMPARE(box.visible, slot < 18);
        QCOMPARE(box.width, 1095.0f);
        QCOMPARE(box.height, 405.0f);
        QCOMPARE(box.fontName, QStringLiteral("楷体_GB2312"));
        QCOMPARE(box.fontSize.toText(), QStringLiteral("14.25"));
        QCOMPARE(box.alignment, TextAlignment::Centre);
    }
    // Three columns of eight: the third column holds slots 16 to 19.
    QCOMPARE(design.boxes[0].left, 2040.0f);
    QCOMPARE(design.boxes[0].top, 120.0f);
    // Rows are 600 twips apart, so slot 7 is at 120 + 7 × 600 = 4320. Columns are 1200 apart,
    // starting from 2040.
    QCOMPARE(design.boxes[7].top, 4320.0f);
    QCOMPARE(design.boxes[8].left, 3240.0f);
    QCOMPARE(design.boxes[8].top, 120.0f);
    QCOMPARE(design.boxes[16].left, 4440.0f);
    QCOMPARE(design.boxes[19].left, 4440.0f);
    QCOMPARE(design.boxes[19].top, 1920.0f);
}

void DesignModelTest::units() {
    // The constant is a float, so as a double it is slightly above 56.7.
    QCOMPARE(double(TwipsPerMillimetre), 56.70000076293945);
    QCOMPARE(PictureOrigin, QPoint(2040, 120));
    // A box 10 mm from the page's left edge.
    QCOMPARE(int(PictureOrigin.x() + TwipsPerMillimetre * 10), 2607);
}

void DesignModelTest::fontLists() {
    const QStringList fonts = DesignFontNames();
    QCOMPARE(fonts, (QStringList{"方正魏碑简体", "黑体", "华文行楷", "楷体", "楷体_GB2312", "隶书",
                                 "宋体", "微软雅黑", "Times New Roman"}));
    // The initial choice in the font list is a different entry from the font the initial design's
    // boxes carry.
    QCOMPARE(fonts.at(InitialFontIndex), QStringLiteral("楷体"));
    const QStringList sizes = FontSizeNameList();
    QCOMPARE(sizes, (QStringList{"二号", "小二", "三号", "小三", "四号", "小四", "五号", "小五"}));
    QCOMPARE(sizes.at(InitialFontSizeIndex), QStringLiteral("四号"));
}

// Each named size maps to its points in table order. Anything else, whether spaced, empty or
// outside the table, comes back unchanged, with no trimming.
void DesignModelTest::nameToNum_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("points");
    const QStringList points{"22", "18", "16", "15", "14", "12", "10.5", "9"};
    const QStringList names = FontSizeNameList();
    for (int i = 0; i < names.size(); ++i)
        QTest::newRow(qPrintable(names.at(i))) << names.at(i) << points.at(i);
    QTest::newRow("name outside the table") << "初号"
                                            << "初号";
    QTest::newRow("plain number") << "20"
                                  << "20";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("leading space") << " 四号"
                                   << " 四号";
    QTest::newRow("trailing full-width space") << "四号\u3000"
                                               << "四号\u3000";
}

void DesignModelTest::nameToNum() {
    QFETCH(QString, text);
    QFETCH(QString, points);
    QCOMPARE(NameToNum(text), points);
}

void DesignModelTest::fontSizeCaption_data() {
    QTest::addColumn<QString>("points");
    QTest::addColumn<QString>("caption");
    QTest::newRow("named size") << "16"
                                << "三号";
    QTest::newRow("named half size") << "10.5"
                                     << "五号";
    // Points are compared as numbers, so 16.0 still finds its name. A size with no name gets the 磅
    // suffix.
    QTest::newRow("named size written with a zero") << "16.0"
                                                    << "三号";
    QTest::newRow("size without a name") << "14.25"
                                         << "14.25磅";
}

void DesignModelTest::fontSizeCaption() {
    QFETCH(QString, points);
    QFETCH(QString, caption);
    QCOMPARE(::fontSizeCaption(points), caption);
}

// Sizes from 91.1 to 300.9 with at most one decimal are accepted, so 91 and 91.0 are below the
// range. Exponents, spaces, line breaks, full-width digits and four-digit numbers are refused.
void DesignModelTest::pageSize_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("235") << "235" << true;
    QTest::newRow("91.1") << "91.1" << true;
    QTest::newRow("300.9") << "300.9" << true;
    QTest::newRow("120.5") << "120.5" << true;
    QTest::newRow("91") << "91" << false;
    QTest::newRow("91.0") << "91.0" << false;
    QTest::newRow("301") << "301" << false;
    QTest::newRow("90") << "90" << false;
    QTest::newRow("two decimals") << "100.25" << false;
    QTest::newRow("exponent") << "1e2" << false;
    QTest::newRow("four digits") << "1000" << false;
    QTest::newRow("leading space") << " 120" << false;
    QTest::newRow("trailing line break") << "120\n" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("full-width digits") << "１２０" << false;
}

void DesignModelTest::pageSize() {
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    SharedRegex regex;
    // The same text is refused the same way for both sides; only the side's name in the message
    // differs.
    QCOMPARE(pageSizeRefusal(regex, text, PageSide::Width),
             accepted ? QString()
                      : QStringLiteral("宽度值无效！宽度应为 91.1 到 300.9 毫米，最多一位小数。"));
    QCOMPARE(pageSizeRefusal(regex, text, PageSide::Height),
             accepted ? QString()
                      : QStringLiteral("高度值无效！高度应为 91.1 到 300.9 毫米，最多一位小数。"));
}

void DesignModelTest::boxCount_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // Text that is not a plain number of one to three digits gets the pattern message. A number
    // outside 1 to 20 gets the shorter limit message, which the pattern message ends with. A
    // leading zero is accepted.
    const QString pattern = QStringLiteral(
        "请检查设置的数据，且最多可自定义20个文本框！文本框数目应为 1 到 20 的整数。");
    const QString limit = QStringLiteral("最多可自定义20个文本框！文本框数目应为 1 到 20 的整数。");
    QTest::newRow("1") << "1"
                       << "";
    QTest::newRow("20") << "20"
                        << "";
    QTest::newRow("leading zero") << "05"
                                  << "";
    QTest::newRow("0") << "0" << limit;
    QTest::newRow("21") << "21" << limit;
    QTest::newRow("999") << "999" << limit;
    QTest::newRow("abc") << "abc" << pattern;
    QTest::newRow("leading space") << " 5" << pattern;
    QTest::newRow("four digits") << "1000" << pattern;
    QTest::newRow("decimal") << "5.0" << pattern;
    QTest::newRow("empty") << "" << pattern;
}

void DesignModelTest::boxCount() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    SharedRegex regex;
    QCOMPARE(boxCountRefusal(regex, text), message);
    TemplateDesign design;
    design.boxCount = text;
    // boxCountValue yields a number exactly when the check refuses nothing.
    QCOMPARE(design.boxCountValue().has_value(), message.isEmpty());
}

// Every refusal of the designer's fields starts with its own text and goes on to say what the
// field takes.
void DesignModelTest::refusalsSayWhatIsAllowed_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("message");

    const QString width = QStringLiteral("宽度值无效！宽度应为 91.1 到 300.9 毫米，最多一位小数。");
    const QString height =
        QStringLiteral("高度值无效！高度应为 91.1 到 300.9 毫米，最多一位小数。");
    const QString count = QStringLiteral("文本框数目应为 1 到 20 的整数。");
    const QString offset =
        QStringLiteral("偏移应写成“x,y”，x 和 y 为 -99 到 99 的整数（毫米），例如 2,-1。");
    // The range message names the highest box number allowed.
    const auto range = [](int boxes) {
        return QStringLiteral("范围应为 1 到 %1 的编号，用“,”分隔，连续的编号用“-”连接，"
                              "例如 2,5,8-15。")
            .arg(boxes);
    };
    QTest::newRow("width 91") << "width"
                              << "91"
                              << "宽度值无效！" << width;
    QTest::newRow("width 1e2") << "width"
                               << "1e2"
                               << "宽度值无效！" << width;
    QTest::newRow("height 301") << "height"
                                << "301"
                                << "高度值无效！" << height;
    QTest::newRow("count 21") << "count"
                              << "21"
                              << "最多可自定义20个文本框！"
                              << QStringLiteral("最多可自定义20个文本框！") + count;
    QTest::newRow("count abc") << "count"
                               << "abc"
                               << "请检查设置的数据，且最多可自定义20个文本框！"
                               << QStringLiteral("请检查设置的数据，且最多可自定义20个文本框！") +
                                      count;
    QTest::newRow("offset 100,0") << "offset"
                                  << "100,0"
                                  << "偏移数据格式不正确,请重新输入!"
                                  << QStringLiteral("偏移数据格式不正确,请重新输入!") + offset;
    // With 18 boxes, 19 and 20 are out of range. With 5 boxes, the doubled comma in "2,,5" is
    // refused.
    QTest::newRow("range with 18 boxes")
        << "range 18"
        << "19,20"
        << "编号范围格式不正确！" << QStringLiteral("编号范围格式不正确！") + range(18);
    QTest::newRow("range with 5 boxes")
        << "range 5"
        << "2,,5"
        << "编号范围格式不正确！" << QStringLiteral("编号范围格式不正确！") + range(5);
    // A count that puts no box in use: the slots there are.
    QTest::newRow("range with no count")
        << "range abc"
        << "1"
        << "编号范围格式不正确！" << QStringLiteral("编号范围格式不正确！") + range(20);
}

void DesignModelTest::refusalsSayWhatIsAllowed() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, start);
    QFETCH(QString, message);
    SharedRegex regex;
    QString refusal;
    if (field == QLatin1String("width"))
        refusal = pageSizeRefusal(regex, text, PageSide::Width);
    else if (field == QLatin1String("height"))
        refusal = pageSizeRefusal(regex, text, PageSide::Height);
    else if (field == QLatin1String("count"))
        refusal = boxCountRefusal(regex, text);
    else if (field == QLatin1String("offset"))
        refusal = checkOffset(regex, text).valid ? QString() : OffsetRefusedMessage;
    else {
        // The box count text follows the word range, for example "18" or "abc".
        const QString boxCount = field.section(QLatin1Char(' '), 1);
        // An empty NoScope result means the range was refused; the message is then built from the
        // box count text.
        refusal = NoScope(regex, text, boxCount).isEmpty() ? rangeRefusal(boxCount) : QString();
    }
    // startsWith is checked first, so a failure shows whether the opening or the explanation is
    // wrong.
    QVERIFY(refusal.startsWith(start));
    QCOMPARE(refusal, message);
}

// The text is the shortest that reads back as the same float, and never in exponent form. Negative
// zero is written as 0, and 1234.5677 needs all eight significant digits.
void DesignModelTest::shortestDecimal_data() {
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("2040") << 2040.0f << "2040";
    QTest::newRow("3255") << 3255.0f << "3255";
    QTest::newRow("14.25") << 14.25f << "14.25";
    QTest::newRow("10.5") << 10.5f << "10.5";
    QTest::newRow("2607.3") << 2607.3f << "2607.3";
    QTest::newRow("single 56.7") << TwipsPerMillimetre << "56.7";
    QTest::newRow("negative") << -284.5f << "-284.5";
    QTest::newRow("zero") << 0.0f << "0";
    QTest::newRow("negative zero") << -0.0f << "0";
    QTest::newRow("large, no exponent") << 1e10f << "10000000000";
    QTest::newRow("small, no exponent") << 0.0001f << "0.0001";
    QTest::newRow("needs eight digits") << 1234.5677f << "1234.5677";
}

void DesignModelTest::shortestDecimal() {
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(::shortestDecimal(value), text);
    // Reading the expected text back must give the float itself, so each row's text is a true
    // round trip.
    QCOMPARE(text.toFloat(), value);
}

// Font sizes are kept to four decimal places: 9.12346 rounds to 9.1235, trailing zeros are
// dropped, and exponent input is accepted.
void DesignModelTest::fontPointsText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("14.25") << "14.25"
                           << "14.25";
    QTest::newRow("16") << "16"
                        << "16";
    QTest::newRow("10.5") << "10.5"
                          << "10.5";
    QTest::newRow("trailing zeros") << "12.500"
                                    << "12.5";
    QTest::newRow("four places") << "9.1234"
                                 << "9.1234";
    QTest::newRow("rounded to four places") << "9.12346"
                                            << "9.1235";
    QTest::newRow("exponent") << "1.425e1"
                              << "14.25";
}

void DesignModelTest::fontPointsText() {
    QFETCH(QString, text);
    QFETCH(QString, written);
    const std::optional<FontPoints> size = FontPoints::fromText(text);
    QVERIFY(size);
    QCOMPARE(size->toText(), written);
}

// Surrounding spaces, a sign, an exponent and a leading point are accepted. Trailing letters,
// infinity, overflow to infinity and a decimal comma are refused.
void DesignModelTest::readNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<double>("value");
    QTest::newRow("whole") << "2040" << true << 2040.0;
    QTest::newRow("decimal") << "2607.3" << true << 2607.3;
    QTest::newRow("spaces") << " 12.5 " << true << 12.5;
    QTest::newRow("negative") << "-3" << true << -3.0;
    QTest::newRow("plus") << "+3" << true << 3.0;
    QTest::newRow("exponent") << "1e2" << true << 100.0;
    QTest::newRow("leading point") << ".5" << true << 0.5;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("letters") << "abc" << false << 0.0;
    QTest::newRow("trailing letters") << "12px" << false << 0.0;
    QTest::newRow("infinity") << "inf" << false << 0.0;
    QTest::newRow("too large") << "1e999" << false << 0.0;
    QTest::newRow("comma") << "1,5" << false << 0.0;
}

void DesignModelTest::readNumber() {
    QFETCH(QString, text);
    QFETCH(bool, reads);
    QFETCH(double, value);
    const std::optional<double> number = ::readNumber(text);
    QCOMPARE(number.has_value(), reads);
    if (reads)
        QCOMPARE(*number, value);
}

// The picture extent is the whole part of millimetres × 56.7, so 164 gives 9298.8, kept as 9298.
// The window width adds 2250, giving 11548. The window height rounds the millimetres half to even,
// raises them to at least 108, then adds 750. So 120.5 becomes 120, giving 6804 + 750 = 7554;
// 151.5 becomes 152, giving 8618 + 750 = 9368; and 100 becomes 108, giving 6123 + 750 = 6873.
void DesignModelTest::pageGeometry_data() {
    QTest::addColumn<double>("millimetres");
    QTest::addColumn<int>("picture");
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("windowHeight");
    QTest::newRow("235 x 164") << 164.0 << 9298 << 11548 << 10048;
    QTest::newRow("120.5: half to even") << 120.5 << 6832 << 9082 << 7554;
    QTest::newRow("100: never lower than 108 mm") << 100.0 << 5670 << 7920 << 6873;
    QTest::newRow("150.5: half to even") << 150.5 << 8533 << 10783 << 9255;
    QTest::newRow("151.5: half to even") << 151.5 << 8590 << 10840 << 9368;
}

void DesignModelTest::pageGeometry() {
    QFETCH(double, millimetres);
    QFETCH(int, picture);
    QFETCH(int, windowWidth);
    QFETCH(int, windowHeight);
    QCOMPARE(pictureExtentTwips(millimetres), picture);
    QCOMPARE(windowWidthTwips(millimetres), windowWidth);
    QCOMPARE(windowHeightTwips(millimetres), windowHeight);
}

// Zoom moves through fixed steps. larger and smaller return the next step beyond the factor and
// stop at the ends, 25 % and 400 %.
void DesignModelTest::zoomSteps_data() {
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("larger");
    QTest::addColumn<double>("smaller");
    QTest::addColumn<int>("percent");

    QTest::newRow("100 %") << 1.0 << 1.1 << 0.9 << 100;
    // 0.81 lies between the 0.75 and 0.9 steps, so each direction goes to the nearest step on that
    // side, and the percent shows 81.
    QTest::newRow("a fitted zoom between steps") << 0.81 << 0.9 << 0.75 << 81;
    // A factor within rounding of 1.5 counts as on that step, so larger goes on to 1.75 and the
    // percent shows 150.
    QTest::newRow("just under a step goes past it") << 1.4999999 << 1.75 << 1.25 << 150;
    QTest::newRow("smallest") << 0.25 << 0.33 << 0.25 << 25;
    QTest::newRow("largest") << 4.0 << 4.0 << 3.0 << 400;
    // A factor outside the steps is clamped when the zoom is built, so stepping and the percent
    // start from 0.25 or 4.0.
    QTest::newRow("below the smallest is the smallest") << 0.1 << 0.33 << 0.25 << 25;
    QTest::newRow("above the largest is the largest") << 9.0 << 4.0 << 3.0 << 400;
}

void DesignModelTest::zoomSteps() {
    QFETCH(double, factor);
    QFETCH(double, larger);
    QFETCH(double, smaller);
    QFETCH(int, percent);
    const SurfaceZoom zoom(factor);
    QCOMPARE(SurfaceZoom::larger(zoom.factor()), larger);
    QCOMPARE(SurfaceZoom::smaller(zoom.factor()), smaller);
    QCOMPARE(zoom.percent(), percent);
    // The page's corner keeps its place, and twips come back as they went.
    QCOMPARE(zoom.toScreen(QPointF(PictureOrigin)), QPointF(8, 8));
    // The point 4455,975 must survive the screen and back conversion at every zoom in the table.
    QCOMPARE(zoom.toTwips(zoom.toScreen(QPointF(4455, 975))), QPointF(4455, 975));
}

void DesignModelTest::windowOpening_data() {
    QTest::addColumn<QSize>("pageClient"); // at 100 %, without the zoom bar
    QTest::addColumn<QSizeF>("pictureTwips");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QSize>("clientAtDouble");

    // A border of 3 pixels and a title bar of 29 around the client area; the panel needs 426
    // pixels, the zoom bar 26.
    QTest::newRow("235 x 164 mm fits a 1600 x 1000 screen")
        << QSize(1032, 638) << QSizeF(13320, 9300) << QRect(0, 0, 1600, 1000) << 1.0
        << QRect(281, 152, 1038, 696) << QSize(1920, 1284);
    // A 300 mm page is too tall at 100 %, so the zoom drops to 0.81 and the frame nearly fills the
    // 1000-pixel height.
    QTest::newRow("300 x 300 mm on a 1600 x 1000 screen")
        << QSize(1278, 1152) << QSizeF(17010, 17010) << QRect(0, 0, 1600, 1000) << 0.81
        << QRect(265, 2, 1069, 995) << QSize(2412, 2312);
    QTest::newRow("235 x 164 mm at a 1.5 scale factor")
        << QSize(1032, 638) << QSizeF(13320, 9300) << QRect(0, 0, 1067, 667) << 0.95
        << QRect(37, 1, 994, 665) << QSize(1920, 1284);
    QTest::newRow("a wide page is zoomed for its width")
        << QSize(1278, 426) << QSizeF(17010, 5670) << QRect(0, 0, 1280, 720) << 0.99
        << QRect(3, 118, 1273, 484) << QSize(2412, 798);
    // The same 1038 by 696 frame is centred in a screen starting at 1600,40: 1600 + 281 = 1881 and
    // 40 + (960 − 696) / 2 = 172.
    QTest::newRow("a screen on its own place")
        << QSize(1032, 638) << QSizeF(13320, 9300) << QRect(1600, 40, 1600, 960) << 1.0
        << QRect(1881, 172, 1038, 696) << QSize(1920, 1284);
    // The 400-pixel screen is lower than the 426 pixels the panel needs, so the zoom stays at its
    // smallest and the frame takes the screen's whole height.
    QTest::newRow("a screen lower than the panel: smallest zoom, cut to the screen")
        << QSize(522, 426) << QSizeF(5670, 5670) << QRect(0, 0, 640, 400) << 0.25
        << QRect(197, 0, 245, 400) << QSize(900, 798);
}

void DesignModelTest::windowOpening() {
    QFETCH(QSize, pageClient);
    QFETCH(QSizeF, pictureTwips);
    QFETCH(QRect, available);
    QFETCH(double, zoom);
    QFETCH(QRect, frame);
    QFETCH(QSize, clientAtDouble);

    const QMargins border(3, 29, 3, 3);
    const DesignerWindowFit fit(pageClient, pictureTwips, 426, 26);
    // The zoom bar adds its 26 pixels to the height on top of the page client given at 100 %.
    QCOMPARE(fit.clientAt(1.0), pageClient + QSize(0, 26));
    QCOMPARE(fit.openingZoom(available.size(), border), zoom);
    QCOMPARE(fit.openingFrame(zoom, available, border), frame);
    // Whatever the zoom, the opening frame must lie wholly on the available screen.
    QVERIFY(available.contains(frame));
    QCOMPARE(fit.clientAt(2.0), clientAtDouble);
}

QTEST_GUILESS_MAIN(DesignModelTest)
#include "tst_design_model.moc"

/*
 * Tests the designer's batch edits, range and offset parsing, and drag arithmetic as plain
 * function calls, without opening a window. A range string goes through NoScope, which sets the
 * pattern of a shared regex and returns 0-based slots for the 1-based box numbers typed.
 * runBatchEdit applies a command to those slots and reports the changed slots and any message. The
 * drag half passes positions in twips through boxZoneAt, dragStep, edgeBandFor and keepReachable.
 * Each test builds its own SharedRegex and design, so no state passes between rows.
 */
#include "base/SharedRegex.h"
#include "design/BatchEdits.h"
#include "design/BoxDrag.h"
#include "design/NoScope.h"
#include "design/OffsetCheck.h"
#include "design/TemplateDesign.h"

#include <QTest>

// Registering SettingOption as a metatype lets setting_data use it as a QTest data column.
Q_DECLARE_METATYPE(SettingOption)

class DesignerEditsTest : public QObject {
    Q_OBJECT

private slots:
    void noScope_data();
    void noScope();
    void noScopeSetsItsPattern();
    void boxesInUse_data();
    void boxesInUse();
    void offset_data();
    void offset();

    void refusedRangeChangesNothing_data();
    void refusedRangeChangesNothing();
    void widthsFollowLowestBox();
    void heightsFollowLowestBox();
    void singleBoxRangeMatchesNothing();
    void titleMarks();
    void setting_data();
    void setting();

    void zones_data();
    void zones();
    void dragSteps_data();
    void dragSteps();
    void bandsOnScreen_data();
    void bandsOnScreen();
    void reachable_data();
    void reachable();
};

// Each row gives a typed range, the count text and the 0-based slots NoScope must return. Results
// come back sorted and without duplicates, so "3,3,2-4" yields 1, 2, 3. Spans may run in either
// direction. Any malformed text yields an empty list rather than a partial one: empty parts, a
// trailing dash, a decimal, three digits, letters or a line break.
void DesignerEditsTest::noScope_data() {
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("boxCount");
    QTest::addColumn<QList<int>>("expected");
    // The full-width comma is accepted as a comma. The full-width space used in a later row is not
    // trimmed, and it makes the whole range fail.
    const QString fc = QStringLiteral("\uFF0C"); // full-width comma
    QTest::newRow("2,5,8-15") << "2,5,8-15"
                              << "18" << QList<int>{1, 4, 7, 8, 9, 10, 11, 12, 13, 14};
    QTest::newRow("2,5,8-10") << "2,5,8-10"
                              << "18" << QList<int>{1, 4, 7, 8, 9};
    QTest::newRow("15-8") << "15-8"
                          << "18" << QList<int>{7, 8, 9, 10, 11, 12, 13, 14};
    QTest::newRow("3,3,2-4") << "3,3,2-4"
                             << "18" << QList<int>{1, 2, 3};
    QTest::newRow("7-7") << "7-7"
                         << "18" << QList<int>{6};
    // The span end 25 is cut to the count 18, so slots 7 to 17 remain.
    QTest::newRow("8-25 cut at the count")
        << "8-25"
        << "18" << QList<int>{7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    // One or two digits are allowed, so "05" is box 5 and slot 4. "100" has three digits and
    // fails.
    QTest::newRow("leading zero") << "05"
                                  << "18" << QList<int>{4};
    QTest::newRow("order typed does not matter") << "3,1,2"
                                                 << "18" << QList<int>{0, 1, 2};
    // Numbers above the count are dropped silently, which leaves an empty list when nothing else
    // is named.
    QTest::newRow("19 above the count") << "19"
                                        << "18" << QList<int>{};
    QTest::newRow("19-25 above the count") << "19-25"
                                           << "18" << QList<int>{};
    QTest::newRow("above the count dropped") << "2,19"
                                             << "18" << QList<int>{1};
    QTest::newRow("full-width comma with spaces") << " 2 " + fc + " 5 "
                                                  << "18" << QList<int>{1, 4};
    QTest::newRow("full-width comma") << "2" + fc + "5"
                                      << "18" << QList<int>{1, 4};
    QTest::newRow("full-width space stays") << "2\u30005"
                                            << "18" << QList<int>{};
    QTest::newRow("2,,5") << "2,,5"
                          << "18" << QList<int>{};
    QTest::newRow(",2") << ",2"
                        << "18" << QList<int>{};
    QTest::newRow("2-") << "2-"
                        << "18" << QList<int>{};
    QTest::newRow("2.5") << "2.5"
                         << "18" << QList<int>{};
    QTest::newRow("100") << "100"
                         << "18" << QList<int>{};
    QTest::newRow("a") << "a"
                       << "18" << QList<int>{};
    QTest::newRow("empty") << ""
                           << "18" << QList<int>{};
    QTest::newRow("trailing line break") << "2\n"
                                         << "18" << QList<int>{};
    // Box numbers start at 1. A lone 0 names nothing, 0 is dropped from a list, and the span 0-3
    // acts as 1-3.
    QTest::newRow("box 0 names no box") << "0"
                                        << "18" << QList<int>{};
    QTest::newRow("00") << "00"
                        << "18" << QList<int>{};
    QTest::newRow("box 0 dropped from a list") << "0,3"
                                               << "18" << QList<int>{2};
    QTest::newRow("span from 0 starts at box 1") << "0-3"
                                                 << "18" << QList<int>{0, 1, 2};
    // A chain of dashes spans from its smallest number to its largest, whatever the order. Both
    // 2-5-8 and 8-2-5 give boxes 2 to 8, which are slots 1 to 7.
    QTest::newRow("chain is its smallest to largest") << "2-5-8"
                                                      << "18" << QList<int>{1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("chain in any order") << "8-2-5"
                                        << "18" << QList<int>{1, 2, 3, 4, 5, 6, 7};
    // The count limits the result: with 5 boxes in use, 1-20 keeps slots 0 to 4.
    QTest::newRow("count of 5") << "1-20"
                                << "5" << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("count of 20") << "19,20"
                                 << "20" << QList<int>{18, 19};
    // A count that is not a number names no boxes at all.
    QTest::newRow("count not a number") << "1"
                                        << "abc" << QList<int>{};
    // A count above 20 is held to the 20 slots, so 18-25 with a count of 25 gives slots 17, 18 and
    // 19.
    QTest::newRow("count above 20 keeps to the slots") << "18-25"
                                                       << "25" << QList<int>{17, 18, 19};
}

void DesignerEditsTest::noScope() {
    QFETCH(QString, range);
    QFETCH(QString, boxCount);
    QFETCH(QList<int>, expected);
    SharedRegex regex;
    QCOMPARE(NoScope(regex, range, boxCount), expected);
}

// The regex is shared with other users, so NoScope must set its own pattern rather than rely on
// the one it finds. This test checks both the empty result for "a" and the exact pattern left
// behind.
void DesignerEditsTest::noScopeSetsItsPattern() {
    SharedRegex regex;
    regex.setPattern(QStringLiteral(".*")); // another user's pattern
    QCOMPARE(NoScope(regex, QStringLiteral("a"), QStringLiteral("18")), QList<int>());
    // The pattern is anchored at both ends. It takes one or two digits, then any number of groups
    // made of a comma or dash and one or two digits.
    QCOMPARE(regex.pattern(), QStringLiteral("^\\d{1,2}([,-]\\d{1,2}){0,}$"));
}

// The leading space is ignored and 5.5 becomes 5. Values above 20 are capped at 20, and letters or
// negatives give 0.
void DesignerEditsTest::boxesInUse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("boxes");
    QTest::newRow("18") << "18" << 18;
    QTest::newRow("leading space") << " 7" << 7;
    QTest::newRow("decimal") << "5.5" << 5;
    QTest::newRow("21") << "21" << 20;
    QTest::newRow("999") << "999" << 20;
    QTest::newRow("letters") << "abc" << 0;
    QTest::newRow("negative") << "-3" << 0;
}

void DesignerEditsTest::boxesInUse() {
    QFETCH(QString, text);
    QFETCH(int, boxes);
    QCOMPARE(::boxesInUse(text), boxes);
}

// Each row pairs typed offset text with what checkOffset turns it into and whether the result is
// valid. Only the full-width comma is replaced; spaces and line breaks are kept, and they make the
// offset invalid. A valid offset is exactly two comma-separated integers of one or two digits,
// each with an optional minus sign. A plus sign, a third part, three digits or a decimal all fail.
void DesignerEditsTest::offset_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("normalised");
    QTest::addColumn<bool>("valid");
    QTest::newRow("full-width comma") << "5\uFF0C-3"
                                      << "5,-3" << true;
    QTest::newRow("0,0") << "0,0"
                         << "0,0" << true;
    QTest::newRow("-0,0") << "-0,0"
                          << "-0,0" << true;
    QTest::newRow("-99,99") << "-99,99"
                            << "-99,99" << true;
    QTest::newRow("plus") << "+5,3"
                          << "+5,3" << false;
    QTest::newRow("space kept") << "5, 3"
                                << "5, 3" << false;
    QTest::newRow("space with full-width comma") << "5\uFF0C 3"
                                                 << "5, 3" << false;
    QTest::newRow("one part") << "5"
                              << "5" << false;
    QTest::newRow("three parts") << "5,3,1"
                                 << "5,3,1" << false;
    QTest::newRow("three digits") << "100,0"
                                  << "100,0" << false;
    QTest::newRow("decimal") << "1.5,0"
                             << "1.5,0" << false;
    QTest::newRow("trailing line break") << "5,3\n"
                                         << "5,3\n"
                                         << false;
    QTest::newRow("empty") << ""
                           << "" << false;
}

// offsetMillimetres must agree with the check, yielding a value exactly when it is valid. In the
// first row, the typed text normalises to 5,-3, which parses to QPoint(5, -3).
void DesignerEditsTest::offset() {
    QFETCH(QString, typed);
    QFETCH(QString, normalised);
    QFETCH(bool, valid);
    SharedRegex regex;
    const OffsetCheck check = checkOffset(regex, typed);
    QCOMPARE(check.normalised, normalised);
    QCOMPARE(check.valid, valid);
    QCOMPARE(offsetMillimetres(check.normalised).has_value(), valid);
    if (typed == QStringLiteral("5\uFF0C-3"))
        QCOMPARE(*offsetMillimetres(check.normalised), QPoint(5, -3));
}

// Each row is a range that the batch edit must refuse: numbers beyond the 18 in use, a malformed
// list, and empty text.
void DesignerEditsTest::refusedRangeChangesNothing_data() {
    QTest::addColumn<QString>("range");
    QTest::newRow("19,20 with 18 in use") << "19,20";
    QTest::newRow("malformed") << "2,,5";
    QTest::newRow("empty") << "";
}

// Every command runs on a fresh initial design. Each one must return the same format message,
// report no changed slots and leave the design equal to the initial one. With "19,20", NoScope's
// empty list is itself treated as a refusal.
void DesignerEditsTest::refusedRangeChangesNothing() {
    QFETCH(QString, range);
    SharedRegex regex;
    for (const BatchCommand command :
         {BatchCommand::Setting, BatchCommand::MatchWidths, BatchCommand::MatchHeights,
          BatchCommand::InsertMarks, BatchCommand::DeleteMarks}) {
        TemplateDesign design = TemplateDesign::initial();
        const BatchOutcome outcome =
            runBatchEdit(design, regex, range, command, {SettingOption::FontName, "Arial", ""});
        QCOMPARE(outcome.message,
                 QStringLiteral("编号范围格式不正确！范围应为 1 到 18 "
                                "的编号，用“,”分隔，连续的编号用“-”连接，例如 2,5,8-15。"));
        QVERIFY(outcome.changed.isEmpty());
        QVERIFY(design == TemplateDesign::initial());
    }
}

// MatchWidths copies the width of the lowest-numbered box in the range to the others, whatever
// order the range was typed in. The range 3,1,2 names slots 0 to 2, so slot 0's width of 3000 goes
// to slots 1 and 2. Only those two are reported as changed, and slot 3, outside the range, keeps
// 900.
void DesignerEditsTest::widthsFollowLowestBox() {
    TemplateDesign design = TemplateDesign::initial();
    design.boxes[0].width = 3000;
    design.boxes[1].width = 500;
    design.boxes[2].width = 800;
    design.boxes[3].width = 900;
    SharedRegex regex;
    const BatchOutcome outcome =
        runBatchEdit(design, regex, QStringLiteral("3,1,2"), BatchCommand::MatchWidths);
    QVERIFY(outcome.message.isEmpty());
    QCOMPARE(outcome.changed, (QList<int>{1, 2}));
    QCOMPARE(design.boxes[1].width, 3000.0f);
    QCOMPARE(design.boxes[2].width, 3000.0f);
    QCOMPARE(design.boxes[3].width, 900.0f);
    // Only the width is copied; the height of 405 and the left edge of 2040 keep their initial
    // values.
    QCOMPARE(design.boxes[1].height, 405.0f); // position and height stay
    QCOMPARE(design.boxes[2].left, 2040.0f);
}

// The range 9-5 runs backwards, but box 5 (slot 4) is still the lowest and supplies the height 700
// to slots 4 to 8. Slot 9 lies outside the range and keeps 405, and the widths stay 1095.
void DesignerEditsTest::heightsFollowLowestBox() {
    TemplateDesign design = TemplateDesign::initial();
    design.boxes[4].height = 700;
    SharedRegex regex;
    runBatchEdit(design, regex, QStringLiteral("9-5"), BatchCommand::MatchHeights);
    for (int slot = 4; slot <= 8; ++slot) {
        QCOMPARE(design.boxes[slot].height, 700.0f);
        QCOMPARE(design.boxes[slot].width, 1095.0f);
    }
    QCOMPARE(design.boxes[9].height, 405.0f);
}

// A range of one box leaves no other box to match. Neither command changes anything or gives a
// message, even though this box's width of 1 differs from every other box.
void DesignerEditsTest::singleBoxRangeMatchesNothing() {
    SharedRegex regex;
    for (const BatchCommand command : {BatchCommand::MatchWidths, BatchCommand::MatchHeights}) {
        TemplateDesign design = TemplateDesign::initial();
        design.boxes[4].width = 1;
        const BatchOutcome outcome = runBatchEdit(design, regex, QStringLiteral("5"), command);
        QVERIFY(outcome.message.isEmpty());
        QVERIFY(outcome.changed.isEmpty());
        QCOMPARE(design.boxes[4].width, 1.0f);
    }
}

// InsertMarks wraps the text in 《 》 every time it runs, so a second run nests the marks.
// DeleteMarks removes every 《 and 》 anywhere in the text, including unbalanced marks and marks in
// mid-text. Slot 3, outside 1-3, keeps its initial text.
void DesignerEditsTest::titleMarks() {
    TemplateDesign design = TemplateDesign::initial();
    design.boxes[0].text = QStringLiteral("姓名");
    design.boxes[1].text = QStringLiteral("《姓》名》");
    design.boxes[2].text = QStringLiteral("毕业于《学校》专业");
    SharedRegex regex;

    runBatchEdit(design, regex, QStringLiteral("1"), BatchCommand::InsertMarks);
    QCOMPARE(design.boxes[0].text, QStringLiteral("《姓名》"));
    runBatchEdit(design, regex, QStringLiteral("1"), BatchCommand::InsertMarks);
    QCOMPARE(design.boxes[0].text, QStringLiteral("《《姓名》》"));

    const BatchOutcome outcome =
        runBatchEdit(design, regex, QStringLiteral("1-3"), BatchCommand::DeleteMarks);
    QCOMPARE(outcome.changed, (QList<int>{0, 1, 2}));
    QCOMPARE(design.boxes[0].text, QStringLiteral("姓名"));
    QCOMPARE(design.boxes[1].text, QStringLiteral("姓名"));
    QCOMPARE(design.boxes[2].text, QStringLiteral("毕业于学校专业"));
    QCOMPARE(design.boxes[3].text, QStringLiteral("4"));
}

// Each row applies one SettingOption to boxes 1-3 and gives the expected font name, size text and
// alignment. The initial design has 楷体_GB2312 at 14.25, with alignment 2; the rows read Left as 0,
// Right as 1 and Centre as 2. A size change accepts 四号 (14), 五号 (10.5) and plain positive numbers
// after trimming. 初号, letters, empty text, 0, -5 and 2000 leave the size at 14.25. In the FontName
// row the size text is ignored, since only the chosen option applies.
void DesignerEditsTest::setting_data() {
    QTest::addColumn<SettingOption>("option");
    QTest::addColumn<QString>("sizeBox");
    QTest::addColumn<QString>("fontName");
    QTest::addColumn<QString>("fontSize");
    QTest::addColumn<int>("alignment");
    const QString kai = QStringLiteral("楷体_GB2312");
    QTest::newRow("font Arial") << SettingOption::FontName << "四号"
                                << "Arial"
                                << "14.25" << 2;
    QTest::newRow("size 四号") << SettingOption::FontSize << "四号" << kai << "14" << 2;
    QTest::newRow("size 五号") << SettingOption::FontSize << "五号" << kai << "10.5" << 2;
    QTest::newRow("size 20") << SettingOption::FontSize << "20" << kai << "20" << 2;
    QTest::newRow("size 12.5 with spaces")
        << SettingOption::FontSize << " 12.5 " << kai << "12.5" << 2;
    QTest::newRow("size 初号 ignored") << SettingOption::FontSize << "初号" << kai << "14.25" << 2;
    QTest::newRow("size abc ignored") << SettingOption::FontSize << "abc" << kai << "14.25" << 2;
    QTest::newRow("size empty ignored") << SettingOption::FontSize << "" << kai << "14.25" << 2;
    QTest::newRow("size 0 ignored") << SettingOption::FontSize << "0" << kai << "14.25" << 2;
    QTest::newRow("size -5 ignored") << SettingOption::FontSize << "-5" << kai << "14.25" << 2;
    QTest::newRow("size 2000 ignored") << SettingOption::FontSize << "2000" << kai << "14.25" << 2;
    QTest::newRow("L") << SettingOption::AlignLeft << "" << kai << "14.25" << 0;
    QTest::newRow("M") << SettingOption::AlignCentre << "" << kai << "14.25" << 2;
    QTest::newRow("R") << SettingOption::AlignRight << "" << kai << "14.25" << 1;
}

void DesignerEditsTest::setting() {
    QFETCH(SettingOption, option);
    QFETCH(QString, sizeBox);
    QFETCH(QString, fontName);
    QFETCH(QString, fontSize);
    QFETCH(int, alignment);
    TemplateDesign design = TemplateDesign::initial();
    // The initial alignment is already centre. The boxes are set to Left first so that AlignCentre
    // has something to change.
    if (option == SettingOption::AlignCentre) {
        for (FieldBox& box : design.boxes)
            box.alignment = TextAlignment::Left;
    }
    const TemplateDesign before = design;
    SharedRegex regex;
    const BatchOutcome outcome =
        runBatchEdit(design, regex, QStringLiteral("1-3"), BatchCommand::Setting,
                     {option, QStringLiteral("Arial"), sizeBox});
    QVERIFY(outcome.message.isEmpty());
    for (int slot = 0; slot < 3; ++slot) {
        const FieldBox& box = design.boxes[slot];
        QCOMPARE(box.fontName, fontName);
        QCOMPARE(box.fontSize.toText(), fontSize);
        QCOMPARE(int(box.alignment), alignment);
    }
    // changed is empty exactly when the design still equals the copy taken before, so an ignored
    // size reports no change.
    QCOMPARE(outcome.changed.isEmpty(), design == before);
    // Slots 3 up to MaxBoxes lie outside the range and must be untouched.
    for (int slot = 3; slot < MaxBoxes; ++slot)
        QCOMPARE(design.boxes[slot], before.boxes[slot]);
}

// ---------------------------------------------------------------------------------------------
// Drag arithmetic. Box 1 of a fresh design: 2040, 120, 1095 x 405 twips.

void DesignerEditsTest::zones_data() {
    // Positions are box-relative, in twips. Within 40 twips of the left edge is LeftBand: x 39 is
    // in the band and x 40 is inside. The right band starts at 1095 - 39 = 1056, and the bottom
    // band at 405 - 39 = 366. Corners go to the side bands. For a box 75 wide the side bands
    // overlap and the left one wins, so x 30 is LeftBand; x 60 lies past the left band and falls
    // in RightBand.
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<int>("zone");
    const QSizeF box(1095, 405);
    QTest::newRow("left band") << QPointF(39, 200) << box << int(BoxZone::LeftBand);
    QTest::newRow("40 is inside") << QPointF(40, 200) << box << int(BoxZone::Inside);
    QTest::newRow("top-left corner moves") << QPointF(10, 10) << box << int(BoxZone::LeftBand);
    QTest::newRow("bottom-right corner sizes the width")
        << QPointF(1090, 400) << box << int(BoxZone::RightBand);
    QTest::newRow("right band") << QPointF(1056, 200) << box << int(BoxZone::RightBand);
    QTest::newRow("top band") << QPointF(500, 39) << box << int(BoxZone::TopBand);
    QTest::newRow("bottom band") << QPointF(500, 366) << box << int(BoxZone::BottomBand);
    QTest::newRow("narrow box favours the left band")
        << QPointF(30, 200) << QSizeF(75, 405) << int(BoxZone::LeftBand);
    QTest::newRow("narrow box, right of the left band")
        << QPointF(60, 200) << QSizeF(75, 405) << int(BoxZone::RightBand);
}

void DesignerEditsTest::zones() {
    QFETCH(QPointF, position);
    QFETCH(QSizeF, size);
    QFETCH(int, zone);
    QCOMPARE(int(boxZoneAt(position.x(), position.y(), size.width(), size.height())), zone);
}

// Each row gives a drag mode, the starting anchor and the pointer positions each move reports
// relative to the box as it then stands. It also gives the final geometry in absolute twips and
// the final anchor. The box starts at 2040, 120, 1095 x 405.
void DesignerEditsTest::dragSteps_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QPointF>("anchor");
    QTest::addColumn<QList<QPointF>>("pointers"); // box-relative, as each move arrives
    QTest::addColumn<QRectF>("expected");
    QTest::addColumn<QPointF>("expectedAnchor");

    // The box moves with the pointer, so box-relative positions of a pointer that travels by
    // (150, 75) arrive as anchor + travel.
    QTest::newRow("move") << int(DragMode::Move) << QPointF(15, 200) << QList<QPointF>{{165, 275}}
                          << QRectF(2190, 195, 1095, 405) << QPointF(15, 200);
    // Move does not clamp. A travel of -3000 puts the left edge at 2040 - 3000 = -960.
    QTest::newRow("move off the picture")
        << int(DragMode::Move) << QPointF(15, 200) << QList<QPointF>{{-2985, 200}}
        << QRectF(-960, 120, 1095, 405) << QPointF(15, 200);
    // SizeRight: the move to 1140 adds 60, giving a width of 1155, and the anchor's x follows to
    // 1140. The move to 1530 then adds 390, giving 1545. The anchor's y stays 200, though the
    // pointer reported 230.
    QTest::newRow("right edge out, anchor follows")
        << int(DragMode::SizeRight) << QPointF(1080, 200)
        << QList<QPointF>{{1140, 200}, {1530, 230}} << QRectF(2040, 120, 1545, 405)
        << QPointF(1530, 200);
    // Pulling the right edge 1500 left would make the width -405, so it stops at 120. The anchor
    // keeps its distance of 15 from the right edge (1095 - 1080), which places it at 120 - 15 =
    // 105.
    QTest::newRow("right edge stops at the smallest width")
        << int(DragMode::SizeRight) << QPointF(1080, 200) << QList<QPointF>{{-420, 200}}
        << QRectF(2040, 120, 120, 405) << QPointF(105, 200);
    // SizeTop: moving up 300 takes the top from 120 to -180 and the height to 705, so the bottom
    // stays at 525. The anchor stays put because the top edge moves with the pointer.
    QTest::newRow("top band up 300 keeps the bottom")
        << int(DragMode::SizeTop) << QPointF(500, 15) << QList<QPointF>{{500, -285}}
        << QRectF(2040, -180, 1095, 705) << QPointF(500, 15);
    // Dragging the top 1500 down passes the bottom. The height is held at 120 with the bottom kept
    // at 525, so the top is 405.
    QTest::newRow("top band below the bottom keeps the smallest height")
        << int(DragMode::SizeTop) << QPointF(500, 15) << QList<QPointF>{{500, 1515}}
        << QRectF(2040, 405, 1095, 120) << QPointF(500, 15);
    // SizeBottom: the move to 540 adds 150 (555) and the move to 990 adds 450 (1005). The anchor's
    // y follows the pointer each time.
    QTest::newRow("bottom edge, anchor follows")
        << int(DragMode::SizeBottom) << QPointF(500, 390) << QList<QPointF>{{500, 540}, {500, 990}}
        << QRectF(2040, 120, 1095, 1005) << QPointF(500, 990);
    // Pulling the bottom 900 up passes the top. The height is held at 120, and the anchor sits 15
    // above the new bottom, at 105.
    QTest::newRow("bottom edge above the top")
        << int(DragMode::SizeBottom) << QPointF(500, 390) << QList<QPointF>{{500, -510}}
        << QRectF(2040, 120, 1095, 120) << QPointF(500, 105);
    QTest::newRow("no drag changes nothing")
        << int(DragMode::None) << QPointF(500, 200) << QList<QPointF>{{900, 900}}
        << QRectF(2040, 120, 1095, 405) << QPointF(500, 200);
}

void DesignerEditsTest::dragSteps() {
    QFETCH(int, mode);
    QFETCH(QPointF, anchor);
    QFETCH(QList<QPointF>, pointers);
    QFETCH(QRectF, expected);
    QFETCH(QPointF, expectedAnchor);

    // Each step's geometry and anchor become the input to the next step, as successive mouse moves
    // would.
    BoxGeometry box{2040, 120, 1095, 405};
    for (const QPointF& pointer : pointers) {
        const DragStep step = dragStep(DragMode(mode), box, anchor, pointer);
        box = step.geometry;
        anchor = step.anchor;
    }
    QCOMPARE(box, (BoxGeometry{float(expected.x()), float(expected.y()), float(expected.width()),
                               float(expected.height())}));
    QCOMPARE(anchor, expectedAnchor);
}

// edgeBandFor turns 6 screen pixels into twips, so 15 twips per pixel gives 90. At 3.75 twips per
// pixel this would be 22.5, which is raised to the 40-twip minimum.
void DesignerEditsTest::bandsOnScreen_data() {
    QTest::addColumn<double>("twipsPerPixel");
    QTest::addColumn<double>("band");
    QTest::newRow("100 %: 6 pixels") << 15.0 << 90.0;
    QTest::newRow("200 %: 6 pixels") << 7.5 << 45.0;
    QTest::newRow("400 %: never below 40 twips") << 3.75 << 40.0;
    QTest::newRow("50 %: 6 pixels") << 30.0 << 180.0;
}

void DesignerEditsTest::bandsOnScreen() {
    QFETCH(double, twipsPerPixel);
    QFETCH(double, band);
    QCOMPARE(edgeBandFor(twipsPerPixel), band);
}

// keepReachable is given the picture rect 2040, 120, 13320 x 9300 and a handle of 90. A box that
// already overlaps the picture, even partly off it, is left alone. A box wholly outside is pulled
// back so that 90 twips lie over the picture. Off to the left, the right edge becomes 2040 + 90,
// so left = 2130 - 1095 = 1035. Off the top, the bottom becomes 210, so top = -195. Off the right
// and bottom, left = 15360 - 90 = 15270 and top = 9420 - 90 = 9330.
void DesignerEditsTest::reachable_data() {
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<QRectF>("expected");
    // The picture of a 235 x 164 mm page; handles of 90 twips.
    QTest::newRow("inside stays") << QRectF(2040, 120, 1095, 405) << QRectF(2040, 120, 1095, 405);
    QTest::newRow("partly off stays")
        << QRectF(1500, -150, 1095, 405) << QRectF(1500, -150, 1095, 405);
    QTest::newRow("off to the left")
        << QRectF(-960, 120, 1095, 405) << QRectF(1035, 120, 1095, 405);
    QTest::newRow("off the top") << QRectF(2040, -900, 1095, 405) << QRectF(2040, -195, 1095, 405);
    QTest::newRow("off the right and bottom")
        << QRectF(20000, 12000, 1095, 405) << QRectF(15270, 9330, 1095, 405);
}

void DesignerEditsTest::reachable() {
    QFETCH(QRectF, box);
    QFETCH(QRectF, expected);
    const BoxGeometry g =
        keepReachable({float(box.x()), float(box.y()), float(box.width()), float(box.height())},
                      QRectF(2040, 120, 13320, 9300), 90);
    QCOMPARE(g, (BoxGeometry{float(expected.x()), float(expected.y()), float(expected.width()),
                             float(expected.height())}));
}

// No window is created in these tests, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(DesignerEditsTest)
#include "tst_designer_edits.moc"

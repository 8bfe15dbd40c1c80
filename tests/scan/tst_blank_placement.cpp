/*
 * Checks the two ways a box is fitted to the blanks of a scanned form: snapping while the user
 * drags or resizes, which also reports whether it snapped, and placing a dropped box onto the
 * nearest blank. Both run against the same fixed rule and cell.
 */
#include "scan/BlankPlacement.h"

#include <QTest>

using scan::Blank;

namespace {

// A rule 60 mm long whose ink runs from y 45 to 45.4; a cell with its inside at 20,80 28x12.
const std::vector<Blank> blanks{{Blank::Kind::Rule, QRectF(36, 45, 60, 0.4)},
                                {Blank::Kind::Cell, QRectF(20, 80, 28, 12)}};

} // namespace

class BlankPlacementTest : public QObject {
    Q_OBJECT

private slots:
    void snapWhileDragging_data();
    void snapWhileDragging();
    void placeOnBlank_data();
    void placeOnBlank();
};

void BlankPlacementTest::snapWhileDragging_data() {
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<bool>("moving");
    QTest::addColumn<QRectF>("expected");
    QTest::addColumn<bool>("snapped");

    // The box bottom at 46 is 1 mm below the rule's top edge at 45 and its left at 37 is 1 mm off
    // the rule's end at 36, so moving shifts it to 36,37 without changing its size.
    QTest::newRow("moved: bottom onto the line, left onto its end")
        << QRectF(37, 38, 30, 8) << true << QRectF(36, 37, 30, 8) << true;
    QTest::newRow("moved: right end onto the rule's end")
        << QRectF(67, 36, 30, 8) << true << QRectF(66, 37, 30, 8) << true;
    // The bottom at 43 is 2 mm short of the line, out of reach, so the box stays where it is.
    QTest::newRow("moved: too far above the line")
        << QRectF(50, 35, 30, 8) << true << QRectF(50, 35, 30, 8) << false;
    QTest::newRow("moved: beside the rule, not over it")
        << QRectF(100, 37, 20, 8) << true << QRectF(100, 37, 20, 8) << false;
    // Resizing changes the height rather than moving the box: 38 + 8.2 = 46.2 becomes 38 + 7 = 45.
    QTest::newRow("sized: bottom edge onto the line, top stays")
        << QRectF(50, 38, 30, 8.2) << false << QRectF(50, 38, 30, 7) << true;
    QTest::newRow("sized: both ends within reach")
        << QRectF(35, 38, 62, 7.5) << false << QRectF(36, 38, 60, 7) << true;
    QTest::newRow("moved into a cell's corner")
        << QRectF(21, 81, 10, 5) << true << QRectF(20, 80, 10, 5) << true;
    QTest::newRow("sized to a cell's inside")
        << QRectF(21, 79, 26, 12.5) << false << QRectF(20, 80, 28, 12) << true;
}

void BlankPlacementTest::snapWhileDragging() {
    QFETCH(QRectF, box);
    QFETCH(bool, moving);
    QFETCH(QRectF, expected);
    QFETCH(bool, snapped);
    const scan::Snap snap = scan::snapWhileDragging(box, moving, blanks);
    QCOMPARE(snap.snapped, snapped);
    QCOMPARE(snap.boxMm, expected);
}

void BlankPlacementTest::placeOnBlank_data() {
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<QRectF>("expected");

    // The bottom at 42 is 3 mm above the line; the result spans the rule's 36 to 96 and sits at 45
    // − 6 = 39.
    QTest::newRow("above a rule: ends at the rule's, bottom on the line, height kept")
        << QRectF(40, 36, 30, 6) << QRectF(36, 39, 60, 6);
    QTest::newRow("a little below the line") << QRectF(50, 41, 40, 7) << QRectF(36, 38, 60, 7);
    // The cell's inside 20,80 28x12 shrunk by 1 mm on each side.
    QTest::newRow("in a cell: its inside less a margin")
        << QRectF(22, 83, 15, 5) << QRectF(21, 81, 26, 10);
    QTest::newRow("far from any blank: stays")
        << QRectF(120, 120, 30, 8) << QRectF(120, 120, 30, 8);
    QTest::newRow("well above a rule: stays") << QRectF(40, 20, 30, 6) << QRectF(40, 20, 30, 6);
}

void BlankPlacementTest::placeOnBlank() {
    QFETCH(QRectF, box);
    QFETCH(QRectF, expected);
    QCOMPARE(scan::placeOnBlank(box, blanks), expected);
}

QTEST_MAIN(BlankPlacementTest)
#include "tst_blank_placement.moc"

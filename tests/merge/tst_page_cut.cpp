/*
 * Passes merge::cutToPage a box's start and length, a page length of 1000 and a text anchor, and
 * checks the start and length it leaves in place, one data row per case. In the rows, Start and
 * End boxes are clipped at either edge. Centre boxes shrink evenly about a centre that stays on
 * the page, and Centre boxes whose centre is off the page or on its edge are clipped like Start.
 * Boxes wholly off the page are left as they were.
 */
#include "merge/PageCut.h"

#include <QTest>

using namespace merge;

Q_DECLARE_METATYPE(merge::TextAnchor)

// Boxes cut to a 1000-long page (1/100 mm): what stays of each, held at its text's anchor.
class PageCutTest : public QObject {
    Q_OBJECT

private slots:
    void cutToPage_data();
    void cutToPage();
};

void PageCutTest::cutToPage_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<TextAnchor>("anchor");
    QTest::addColumn<int>("cutStart");
    QTest::addColumn<int>("cutLength");

    QTest::newRow("inside stays") << 100 << 200 << TextAnchor::Start << 100 << 200;
    QTest::newRow("filling the page stays") << 0 << 1000 << TextAnchor::Centre << 0 << 1000;
    QTest::newRow("last unit of the page stays") << 999 << 1 << TextAnchor::End << 999 << 1;
    QTest::newRow("past the left edge, start") << -100 << 300 << TextAnchor::Start << 0 << 200;
    QTest::newRow("past the right edge, start") << 900 << 200 << TextAnchor::Start << 900 << 100;
    QTest::newRow("past the right edge, end") << 900 << 200 << TextAnchor::End << 900 << 100;
    QTest::newRow("past the left edge, end") << -100 << 300 << TextAnchor::End << 0 << 200;
    // Worked: 700 + 400/2 puts the centre at 900, which is 100 from the right edge, so the box
    // keeps 100 on either side: 800 to 1000.
    QTest::newRow("centre kept, past the right edge")
        << 700 << 400 << TextAnchor::Centre << 800 << 200;
    QTest::newRow("centre kept, past the left edge")
        << -100 << 400 << TextAnchor::Centre << 0 << 200;
    QTest::newRow("centre kept, past both edges")
        << -100 << 1200 << TextAnchor::Centre << 0 << 1000;
    // The centre is -50 + 151/2 = 25.5; keeping 25.5 on either side gives 0 to 51.
    QTest::newRow("centre kept, half units round inwards")
        << -50 << 151 << TextAnchor::Centre << 0 << 51;
    QTest::newRow("centre off the page is cut like a start")
        << -300 << 400 << TextAnchor::Centre << 0 << 100;
    QTest::newRow("centre on the edge is cut like a start")
        << 900 << 200 << TextAnchor::Centre << 900 << 100;
    QTest::newRow("wholly past the right edge is left")
        << 1100 << 100 << TextAnchor::Start << 1100 << 100;
    // A box starting exactly at 1000 counts as off the page and is left whole, not cut to zero
    // length.
    QTest::newRow("starting at the right edge is left")
        << 1000 << 10 << TextAnchor::Centre << 1000 << 10;
    QTest::newRow("wholly past the left edge is left")
        << -300 << 100 << TextAnchor::End << -300 << 100;
}

void PageCutTest::cutToPage() {
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(TextAnchor, anchor);
    QFETCH(int, cutStart);
    QFETCH(int, cutLength);

    // cutToPage changes both values in place, so they are copied into std::int32_t variables
    // first.
    std::int32_t boxStart = start;
    std::int32_t boxLength = length;
    merge::cutToPage(boxStart, boxLength, 1000, anchor);
    QCOMPARE(boxStart, cutStart);
    QCOMPARE(boxLength, cutLength);
}

QTEST_GUILESS_MAIN(PageCutTest)
#include "tst_page_cut.moc"

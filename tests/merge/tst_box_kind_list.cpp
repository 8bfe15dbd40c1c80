/*
 * Checks BoxKindList, which keeps a list of entries, each pairing a box kind with a rectangle and
 * a text. format turns a list into text and parse reads it back, one entry per line with
 * bar-separated fields. kindOf looks up a box's kind in such a list by its rectangle and, when
 * several entries share that place, by its text as well.
 */
#include "merge/BoxKindList.h"

#include <QTest>

using merge::BoxKindEntry;
using merge::BoxKindList;
using merge::MergeRect;

// Registers both types with Qt's meta-type system, which QTest::addColumn and QFETCH need for the
// kindOf rows.
Q_DECLARE_METATYPE(BoxKind)
Q_DECLARE_METATYPE(merge::MergeRect)

class BoxKindListTest : public QObject {
    Q_OBJECT

private slots:
    void formatReadsBack();
    void unreadableLinesSkipped();
    void kindOf_data();
    void kindOf();
};

void BoxKindListTest::formatReadsBack() {
    const QList<BoxKindEntry> entries{
        {BoxKind::Photo, {1000, 2000, 2500, 3500}, QStringLiteral("《学号》")},
        {BoxKind::QrCode, {5000, 2000, 2000, 2000}, QStringLiteral("https://x|y\nz")},
        {BoxKind::Barcode, {-50, 0, 6000, 1000}, QString()}};
    // Round trip: the second text holds a bar and a newline, and the third has a negative left and
    // an empty text. All of them must come back unchanged.
    const QList<BoxKindEntry> read = BoxKindList::parse(BoxKindList::format(entries));
    QCOMPARE(read.size(), entries.size());
    for (qsizetype i = 0; i < read.size(); ++i) {
        QCOMPARE(read[i].kind, entries[i].kind);
        QCOMPARE(read[i].text, entries[i].text);
        // Converted to QRect, whose equality and failure output QTest already knows, so the four
        // fields are compared together.
        QCOMPARE(
            QRect(read[i].rect.left, read[i].rect.top, read[i].rect.width, read[i].rect.height),
            QRect(entries[i].rect.left, entries[i].rect.top, entries[i].rect.width,
                  entries[i].rect.height));
    }
}

void BoxKindListTest::unreadableLinesSkipped() {
    const QList<BoxKindEntry> entries = BoxKindList::parse(
        QStringLiteral("照片|1|2|3|4|a\n未知|1|2|3|4|b\n二维码|x|2|3|4|c\n条形码|1|2|3\n"
                       "条形码|1|2|3|4|d"));
    // Of the five lines only the first and last are kept. The second names no known kind, the
    // third has x for a coordinate, and the fourth stops after three numbers.
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0).kind, BoxKind::Photo);
    QCOMPARE(entries.at(1).text, QStringLiteral("d"));
}

void BoxKindListTest::kindOf_data() {
    QTest::addColumn<MergeRect>("rect");
    QTest::addColumn<QString>("text");
    QTest::addColumn<BoxKind>("kind");
    // An empty text still finds the photo, because it is the only entry at that rectangle, even
    // though that entry's text is 《学号》.
    QTest::newRow("where placed") << MergeRect{1000, 2000, 2500, 3500} << QString()
                                  << BoxKind::Photo;
    // Each edge is off by at most 3 units and the photo entry is still found, so matching allows
    // for small rounding.
    QTest::newRow("rounded by a .doc")
        << MergeRect{1003, 1998, 2499, 3501} << QString() << BoxKind::Photo;
    // No entry stands at that place, so the kind falls back to Text.
    QTest::newRow("elsewhere") << MergeRect{9000, 2000, 2500, 3500} << QString() << BoxKind::Text;
    // Two entries share this rectangle, so the box's text decides which one is taken: the entry
    // whose text is the same.
    QTest::newRow("same place, text decides")
        << MergeRect{5000, 8000, 3000, 1000} << QStringLiteral("《编号》") << BoxKind::Barcode;
    QTest::newRow("same place, other text")
        << MergeRect{5000, 8000, 3000, 1000} << QStringLiteral("《学号》") << BoxKind::QrCode;
}

void BoxKindListTest::kindOf() {
    QFETCH(MergeRect, rect);
    QFETCH(QString, text);
    QFETCH(BoxKind, kind);
    const QList<BoxKindEntry> entries{
        {BoxKind::Photo, {1000, 2000, 2500, 3500}, QStringLiteral("《学号》")},
        {BoxKind::QrCode, {5000, 8000, 3000, 1000}, QStringLiteral("《学号》")},
        {BoxKind::Barcode, {5000, 8000, 3000, 1000}, QStringLiteral("《编号》")}};
    QCOMPARE(BoxKindList::kindOf(entries, rect, text), kind);
}

QTEST_APPLESS_MAIN(BoxKindListTest)
#include "tst_box_kind_list.moc"

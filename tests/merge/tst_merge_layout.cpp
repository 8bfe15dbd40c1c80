#include "office/libreoffice/MergeDocumentWriter.h"
#include "office/libreoffice/MergeLayout.h"
#include "office/libreoffice/MergeRecords.h"

#include <QTest>

using namespace office::lo;

namespace {

// A 235 x 164 mm page with 1 cm margins, in twips.
MergePageFrame certificatePage() {
    return MergePageFrame{13323, 9298, 567, 567, 567, 567};
}

MergeBoxPlacement at(int left, int top, int width, int height, int page = 0) {
    return MergeBoxPlacement{page, MergeRect{left, top, width, height}};
}

// The cells of a row as text: G<span> gap, B<box>x<span>/<rows> box, C<span> covered.
QString describe(const MergeTableRow& row) {
    QStringList parts;
    for (const MergeTableCell& cell : row.cells) {
        switch (cell.kind) {
        case MergeTableCell::Gap:
            parts << QStringLiteral("G%1").arg(cell.columnSpan);
            break;
        case MergeTableCell::Box:
            parts
                << QStringLiteral("B%1x%2/%3").arg(cell.box).arg(cell.columnSpan).arg(cell.rowSpan);
            break;
        case MergeTableCell::Covered:
            parts << QStringLiteral("C%1").arg(cell.columnSpan);
            break;
        }
    }
    return parts.join(u' ');
}

// Where the left edge of column `column` lies.
int columnStart(const MergeLayout& layout, int column) {
    int x = layout.page.leftMargin;
    for (int c = 0; c < column; ++c)
        x += layout.columnWidths[c];
    return x;
}

} // namespace

class MergeLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void snapsEdgesTooCloseForATableColumn_data() {
        QTest::addColumn<QList<int>>("edges");
        QTest::addColumn<QList<int>>("fixed");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("far apart stay")
            << QList<int>{100, 200} << QList<int>{} << QList<int>{100, 200};
        QTest::newRow("close pair meets halfway")
            << QList<int>{100, 115} << QList<int>{} << QList<int>{107, 107};
        QTest::newRow("fixed edge holds")
            << QList<int>{567, 580} << QList<int>{567} << QList<int>{567, 567};
        QTest::newRow("pair joins, third stays a cell apart")
            << QList<int>{0, 15, 30} << QList<int>{} << QList<int>{7, 7, 30};
        QTest::newRow("joined neighbours too close join again")
            << QList<int>{0, 22, 23, 30} << QList<int>{} << QList<int>{15, 15, 15, 15};
    }
    void snapsEdgesTooCloseForATableColumn() {
        QFETCH(QList<int>, edges);
        QFETCH(QList<int>, fixed);
        QFETCH(QList<int>, expected);
        const QMap<int, int> snapped = MergeLayoutPlanner::snapEdges(edges, fixed);
        QList<int> result;
        for (int edge : edges)
            result << snapped.value(edge);
        QCOMPARE(result, expected);
    }

    void boxesBecomeCellsAtTheirPlaces() {
        // Two boxes side by side on one line, a taller one below reaching into the left margin.
        const MergeLayout layout = MergeLayoutPlanner::plan(
            certificatePage(), 1,
            {at(1134, 1134, 2000, 450), at(4000, 1134, 2000, 450), at(300, 2000, 3000, 900)},
            false);
        QVERIFY(!layout.pageByPage);
        QCOMPARE(layout.page.leftMargin, 300);
        QCOMPARE(layout.page.topMargin, 567);
        const MergeTemplatePage& page = layout.pages.first();
        QVERIFY(page.floatingBoxes.isEmpty());
        // Rows: margin to the first line, the line, the gap, the tall box.
        QCOMPARE(page.rows.size(), 4);
        QCOMPARE(page.rows[0].height, 1134 - 567);
        QCOMPARE(describe(page.rows[0]), QStringLiteral("G6"));
        QCOMPARE(describe(page.rows[1]), QStringLiteral("G1 B0x1/1 G2 B1x1/1 G1"));
        QCOMPARE(describe(page.rows[3]), QStringLiteral("B2x3/1 G3"));
        QCOMPARE(columnStart(layout, 1), 1134);
        QCOMPARE(columnStart(layout, 4), 4000);
        QCOMPARE(layout.largestShift, 0);
    }

    void aBoxSpanningLinesIsOneMergedCell() {
        const MergeLayout layout = MergeLayoutPlanner::plan(
            certificatePage(), 1,
            {at(1134, 1134, 3000, 2000), at(5000, 1134, 2000, 450), at(5000, 2000, 2000, 450)},
            false);
        const QList<MergeTableRow>& rows = layout.pages.first().rows;
        QCOMPARE(describe(rows[1]), QStringLiteral("G1 B0x1/4 G1 B1x1/1 G1"));
        QCOMPARE(describe(rows[2]), QStringLiteral("G1 C1 G3"));
        QCOMPARE(describe(rows[3]), QStringLiteral("G1 C1 G1 B2x1/1 G1"));
    }

    void overlappingBoxesGiveWayOrFloat() {
        // The upper box ends where the lower one starts.
        MergeLayout layout = MergeLayoutPlanner::plan(
            certificatePage(), 1, {at(1134, 1134, 3000, 1000), at(2000, 1800, 3000, 450)}, false);
        QVERIFY(!layout.pageByPage);
        QCOMPARE(describe(layout.pages.first().rows[1]), QStringLiteral("G1 B0x2/1 G2"));
        // Boxes on the same line cannot give way: the later one stays a frame, page by page.
        layout = MergeLayoutPlanner::plan(
            certificatePage(), 1, {at(1134, 1134, 3000, 450), at(2000, 1134, 3000, 450)}, false);
        QVERIFY(layout.pageByPage);
        QCOMPARE(layout.pages.first().floatingBoxes, QList<int>{1});
        QCOMPARE(layout.page.topMargin,
                 certificatePage().topMargin - MergeLayoutPlanner::SpacerHeight);
    }

    void eachTemplatePageHasItsRows() {
        const MergeLayout layout = MergeLayoutPlanner::plan(
            certificatePage(), 2, {at(1134, 1134, 2000, 450, 0), at(3000, 4000, 2000, 450, 1)},
            false);
        QCOMPARE(layout.pages.size(), 2);
        QCOMPARE(describe(layout.pages[0].rows[1]), QStringLiteral("G1 B0x2/1 G2"));
        QCOMPARE(describe(layout.pages[1].rows[1]), QStringLiteral("G2 B1x2/1 G1"));
    }

    void runningTablesFillEveryPage() {
        // A page's rows reach the bottom of the text area; the last page of a table leaves the
        // spacer's height, so every record starts on a new page.
        const MergeLayout layout =
            MergeLayoutPlanner::plan(certificatePage(), 1, {at(1134, 1134, 2000, 450)}, false);
        MergeTemplate mergeTemplate;
        mergeTemplate.page = certificatePage();
        MergeBox box;
        box.rect = MergeRect{1134, 1134, 2000, 450};
        box.paragraphs = {MergeParagraph{QStringLiteral("x"), {}}};
        box.fieldName = QStringLiteral("姓名");
        mergeTemplate.boxes = {box};
        const MergeRecords records = MergeRecords::fromCsv("姓名\nA  B\n乙\n");
        const QString xml =
            QString::fromUtf8(MergeDocumentWriter::write(mergeTemplate, layout, records, 1, 2));
        QCOMPARE(xml.count(QStringLiteral("<table:table ")), 1);
        QVERIFY(xml.contains(QStringLiteral("A <text:s/>B"))); // two spaces kept
        QVERIFY(xml.contains(QStringLiteral(">乙</text:p>")));
        // Fill rows: a full page's, and the last page's less the spacer.
        const int full = 9298 - 567 - 567 - 1134 - 450 + 567;
        QVERIFY(xml.contains(QStringLiteral("style:name=\"R%1\"").arg(full)));
        QVERIFY(xml.contains(
            QStringLiteral("style:name=\"R%1\"").arg(full - MergeLayoutPlanner::SpacerHeight)));
    }

    void recordsAreTheSheetsText_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<int>("count");
        QTest::newRow("plain") << QByteArray("姓名,学号\n张三,1\n李四,2\n")
                               << QStringList{"姓名", "学号"} << QStringList{"张三", "1"} << 2;
        QTest::newRow("quoted") << QByteArray("\"a\",\"b\"\n\"x, \"\"y\"\"\",\"line\nbreak\"\n")
                                << QStringList{"a", "b"} << QStringList{"x, \"y\"", "line\nbreak"}
                                << 1;
        QTest::newRow("identity number and blank tail")
            << QByteArray("\xEF\xBB\xBF身份证号,\r\n\"110101199003071234\",\r\n,\r\n,\r\n")
            << QStringList{"身份证号"} << QStringList{"110101199003071234", ""} << 1;
    }
    void recordsAreTheSheetsText() {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, first);
        QFETCH(int, count);
        const MergeRecords records = MergeRecords::fromCsv(csv);
        QCOMPARE(records.fieldNames(), fields);
        QCOMPARE(records.count(), count);
        for (int f = 0; f < first.size(); ++f)
            QCOMPARE(records.value(1, f), first[f]);
        QCOMPARE(records.value(count + 1, 0), QString());
    }
};

QTEST_GUILESS_MAIN(MergeLayoutTest)
#include "tst_merge_layout.moc"

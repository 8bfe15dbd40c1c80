#include "merge/MergeDocumentWriter.h"
#include "merge/MergeFit.h"
#include "merge/MergeLayout.h"
#include "merge/MergeRecords.h"

#include <QTest>

using namespace merge;

namespace {

// A 235 x 164 mm page with 1 cm margins, in twips.
MergePageFrame certificatePage() {
    return MergePageFrame{13323, 9298, 567, 567, 567, 567};
}

MergeBoxPlacement at(int left, int top, int width, int height, int page = 0) {
    return MergeBoxPlacement{page, MergeRect{left, top, width, height}};
}

// The cells of a row as text: G<span> gap, B<box>x<span>/<rows>[<padding left>,<right>] box,
// C<span> covered.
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
            if (cell.paddingLeft != 0 || cell.paddingRight != 0)
                parts.last() +=
                    QStringLiteral("[%1,%2]").arg(cell.paddingLeft).arg(cell.paddingRight);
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

    // Two boxes side by side on one line, a taller one below reaching into the left margin.
    static MergeLayout twoLinesOfBoxes(bool vertical) {
        return MergeLayoutPlanner::plan(
            certificatePage(), 1,
            {at(1134, 1134, 2000, 450), at(4000, 1134, 2000, 450), at(300, 2000, 3000, 900)},
            vertical);
    }

    void boxesBecomeCellsAtTheirPlaces() {
        const MergeLayout layout = twoLinesOfBoxes(false);
        QVERIFY(!layout.pageByPage);
        QVERIFY(layout.compact);
        QCOMPARE(layout.page.leftMargin, 300);
        QCOMPARE(layout.page.topMargin, 567);
        const MergeTemplatePage& page = layout.pages.first();
        QVERIFY(page.floatingBoxes.isEmpty());
        // Rows: margin to the first line, the line with the empty band below it, the tall box.
        QCOMPARE(page.rows.size(), 3);
        QCOMPARE(page.rows[0].height, 1134 - 567);
        QCOMPARE(describe(page.rows[0]), QStringLiteral("G6"));
        QCOMPARE(page.rows[1].height, 2000 - 1134);
        // The gaps become padding: each text still starts and ends at its box's edges.
        QCOMPARE(describe(page.rows[1]), QStringLiteral("B0x2/1[834,0] B1x4/1[866,6756]"));
        QCOMPARE(columnStart(layout, 0) + 834, 1134);
        QCOMPARE(columnStart(layout, 2) + 866, 4000);
        QCOMPARE(columnStart(layout, 6) - 6756, 6000);
        QCOMPARE(describe(page.rows[2]), QStringLiteral("B2x6/1[0,9456]"));
        QCOMPARE(columnStart(layout, 3), 3300);
        QCOMPARE(layout.largestShift, 0);
    }

    void verticalTextKeepsItsGapCells() {
        const MergeLayout layout = twoLinesOfBoxes(true);
        QVERIFY(!layout.compact);
        const MergeTemplatePage& page = layout.pages.first();
        QCOMPARE(page.rows.size(), 4);
        QCOMPARE(describe(page.rows[1]), QStringLiteral("G1 B0x1/1 G2 B1x1/1 G1"));
        QCOMPARE(describe(page.rows[2]), QStringLiteral("G6"));
        QCOMPARE(describe(page.rows[3]), QStringLiteral("B2x3/1 G3"));
    }

    void aBoxSpanningLinesIsOneMergedCell() {
        const MergeLayout layout = MergeLayoutPlanner::plan(
            certificatePage(), 1,
            {at(1134, 1134, 3000, 2000), at(5000, 1134, 2000, 450), at(5000, 2000, 2000, 450)},
            false);
        // The tall box keeps the gap on its left, a cell of each of its rows.
        const QList<MergeTableRow>& rows = layout.pages.first().rows;
        QCOMPARE(rows.size(), 5);
        QCOMPARE(describe(rows[1]), QStringLiteral("G1 B0x1/4 B1x3/1[866,5756]"));
        QCOMPARE(describe(rows[2]), QStringLiteral("G1 C1 G3"));
        QCOMPARE(describe(rows[3]), QStringLiteral("G1 C1 B2x3/1[866,5756]"));
        QCOMPARE(describe(rows[4]), QStringLiteral("G1 C1 G3"));
    }

    void overlappingBoxesGiveWayOrFloat() {
        // The upper box ends where the lower one starts.
        MergeLayout layout = MergeLayoutPlanner::plan(
            certificatePage(), 1, {at(1134, 1134, 3000, 1000), at(2000, 1800, 3000, 450)}, false);
        QVERIFY(!layout.pageByPage);
        QCOMPARE(layout.pages.first().rows[1].height, 1800 - 1134);
        QCOMPARE(describe(layout.pages.first().rows[1]), QStringLiteral("B0x5/1[567,8622]"));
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
        QCOMPARE(describe(layout.pages[0].rows[1]), QStringLiteral("B0x5/1[567,9622]"));
        QCOMPARE(describe(layout.pages[1].rows[1]), QStringLiteral("B1x5/1[2433,7756]"));
    }

    void runningTablesFillEveryPage() {
        // A page's last row reaches the bottom of the text area; on the last page of a table it
        // leaves the spacer's height, so every record starts on a new page.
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
        // The gap left of the box is its cell's padding: 567 twips.
        QVERIFY(xml.contains(QStringLiteral("fo:padding-left=\"28.35pt\"")));
        // The box's row, from its top to the bottom of the text area, and less the spacer.
        const int full = 9298 - 567 - 1134;
        QVERIFY(xml.contains(QStringLiteral("style:name=\"R%1\"").arg(full)));
        QVERIFY(xml.contains(
            QStringLiteral("style:name=\"R%1\"").arg(full - MergeLayoutPlanner::SpacerHeight)));
    }

    // Values against a box 2000 twips long, each character 200 twips at 10 points: what fits,
    // what shrinks (in half points, down to 70 %) and what is reported.
    void valuesWiderThanTheirBoxes_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("shrink");
        QTest::addColumn<double>("scale"); // 1: as designed
        QTest::addColumn<bool>("reported");
        QTest::newRow("fits") << QStringLiteral("一二三四五六七八九十") << false << 1.0 << false;
        QTest::newRow("too wide") << QStringLiteral("一二三四五六七八九十壹") << false << 1.0
                                  << true;
        QTest::newRow("shrinks to 9 pt")
            << QStringLiteral("一二三四五六七八九十壹") << true << 0.9 << false;
        QTest::newRow("shrinks to 7 pt")
            << QStringLiteral("一二三四五六七八九十壹贰叁肆") << true << 0.7 << false;
        QTest::newRow("too wide even at 70 %")
            << QStringLiteral("一二三四五六七八九十壹贰叁肆伍") << true << 0.7 << true;
        QTest::newRow("past the page: the line keeps the box's length")
            << QStringLiteral("一二三四五六七八九十壹贰") << false << 1.0 << false;
    }
    void valuesWiderThanTheirBoxes() {
        QFETCH(QString, value);
        QFETCH(bool, shrink);
        QFETCH(double, scale);
        QFETCH(bool, reported);
        MergeTemplate mergeTemplate;
        mergeTemplate.page = certificatePage();
        MergeBox fixed;
        fixed.rect = MergeRect{1134, 500, 100, 450};
        fixed.paragraphs = {MergeParagraph{QStringLiteral("证书编号很长很长"), {}}};
        MergeBox box;
        box.rect = MergeRect{1134, 1134, 2000, 450};
        MergeTextFormat format;
        format.fontSize = format.fontSizeAsian = 10;
        if (QByteArray(QTest::currentDataTag()).startsWith("past the page"))
            format.indentEnd = -400; // the box was cut 400 twips short at the page's edge
        box.paragraphs = {MergeParagraph{QStringLiteral("x"), format}};
        box.fieldName = QStringLiteral("姓名");
        mergeTemplate.boxes = {fixed, box};
        const MergeRecords records =
            MergeRecords::fromCsv(QStringLiteral("姓名\n\n%1\n").arg(value).toUtf8());
        const auto measure = [](const MergeTextFormat& f, const QString& text) {
            return text.size() * 200.0 * f.fontSizeAsian / 10;
        };
        const MergeFit fit = MergeFit::check(mergeTemplate, records, 1, 2, shrink, measure);
        QCOMPARE(fit.scale(1, 2), scale);
        QCOMPARE(fit.scale(1, 1), 1.0); // an empty value
        QCOMPARE(fit.overflows.size(), reported ? 1 : 0);
        if (reported) {
            QCOMPARE(fit.overflows.first().box, 1);
            QCOMPARE(fit.overflows.first().record, 2);
            QCOMPARE(fit.overflows.first().value, value);
        }
        // The merged value keeps to one line: its line runs on past the box's end, and a
        // shrunk value is set in its smaller size.
        const MergeLayout layout = MergeLayoutPlanner::plan(
            certificatePage(), 1, {at(1134, 500, 100, 450), at(1134, 1134, 2000, 450)}, false);
        const QString xml = QString::fromUtf8(
            MergeDocumentWriter::write(mergeTemplate, layout, records, 1, 2, &fit));
        const QString runOn = QString::number((format.indentEnd - 13323 - 9298) / 20.0, 'f', 2);
        QVERIFY2(xml.contains(QStringLiteral("fo:margin-right=\"%1pt\"").arg(runOn)),
                 qPrintable(runOn));
        QCOMPARE(
            xml.contains(
                QStringLiteral("fo:font-size=\"%1pt\"").arg(QString::number(10 * scale, 'f', 2))),
            true);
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

#include "merge/MergeLayout.h"

#include <algorithm>
#include <cstdlib>

namespace merge {
namespace {

bool intersects(const MergeRect& a, const MergeRect& b) {
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

MergeRect clipped(const MergeRect& r, int left, int top, int right, int bottom) {
    const int l = std::max(r.left, left);
    const int t = std::max(r.top, top);
    const int rr = std::min(r.right(), right);
    const int b = std::min(r.bottom(), bottom);
    return MergeRect{l, t, std::max(0, rr - l), std::max(0, b - t)};
}

bool isEmpty(const MergeRect& r) {
    return r.width <= 0 || r.height <= 0;
}

struct Cluster {
    int low = 0;
    int high = 0;
    bool fixed = false;
    int fixedValue = 0;
    QList<int> members;
    int representative() const { return fixed ? fixedValue : (low + high) / 2; }
};

void addEdges(QList<int>& edges, const MergeRect& r, bool horizontal) {
    if (horizontal) {
        edges << r.left << r.right();
    } else {
        edges << r.top << r.bottom();
    }
}

// Gap cells of a row taken into the neighbouring box cells as padding: a gap goes into the box on
// its right, the row's last gap into the box on its left. Boxes spanning rows keep their gaps (the
// gap is a cell of this row only), and so do vertical ones, whose cells turn their sides.
void absorbGaps(MergeTableRow& row, const QList<int>& columnWidths) {
    auto width = [&](int firstColumn, int span) {
        int w = 0;
        for (int c = firstColumn; c < firstColumn + span; ++c)
            w += columnWidths[c];
        return w;
    };
    auto absorbs = [](const MergeTableCell& cell) {
        return cell.kind == MergeTableCell::Box && cell.rowSpan == 1;
    };
    QList<MergeTableCell> cells;
    int column = 0;
    for (int i = 0; i < row.cells.size(); ++i) {
        MergeTableCell cell = row.cells[i];
        const bool lastGap = i == row.cells.size() - 1 && cell.kind == MergeTableCell::Gap;
        if (cell.kind == MergeTableCell::Gap && i + 1 < row.cells.size() &&
            absorbs(row.cells[i + 1])) {
            MergeTableCell box = row.cells[++i];
            box.paddingLeft = width(column, cell.columnSpan);
            box.columnSpan += cell.columnSpan;
            column += box.columnSpan;
            cells.append(box);
            continue;
        }
        if (lastGap && !cells.isEmpty() && absorbs(cells.last())) {
            cells.last().paddingRight = width(column, cell.columnSpan);
            cells.last().columnSpan += cell.columnSpan;
            column += cell.columnSpan;
            continue;
        }
        column += cell.columnSpan;
        cells.append(cell);
    }
    row.cells = cells;
}

} // namespace

QMap<int, int> MergeLayoutPlanner::snapEdges(QList<int> edges, const QList<int>& fixed) {
    edges += fixed;
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    QList<Cluster> clusters;
    for (int edge : edges) {
        if (clusters.isEmpty() || edge - clusters.last().low >= MinimumCell)
            clusters.append(Cluster{edge, edge, false, 0, {}});
        Cluster& cluster = clusters.last();
        cluster.high = edge;
        cluster.members.append(edge);
        if (fixed.contains(edge) && !cluster.fixed) {
            cluster.fixed = true;
            cluster.fixedValue = edge;
        }
    }
    // Joining may bring two neighbours closer than a cell can be: join those too.
    for (bool joined = true; joined;) {
        joined = false;
        for (int i = 0; i + 1 < clusters.size(); ++i) {
            Cluster& a = clusters[i];
            const Cluster& b = clusters[i + 1];
            if (b.representative() - a.representative() >= MinimumCell || (a.fixed && b.fixed))
                continue;
            a.high = b.high;
            a.members += b.members;
            if (b.fixed) {
                a.fixed = true;
                a.fixedValue = b.fixedValue;
            }
            clusters.removeAt(i + 1);
            joined = true;
            break;
        }
    }
    QMap<int, int> snapped;
    for (const Cluster& cluster : clusters)
        for (int member : cluster.members)
            snapped.insert(member, cluster.representative());
    return snapped;
}

namespace {

constexpr int MinimumCell = MergeLayoutPlanner::MinimumCell;
constexpr int Spacer = MergeLayoutPlanner::SpacerHeight;

// Where the tables may stand on the page: inside the margins, below the spacer paragraph when it
// comes first, above the one that follows.
struct TableArea {
    int top = 0;
    int left = 0;
    int right = 0;
    int bottom = 0;
};

// The boxes that go into tables, page by page, and the cell each takes.
struct TableCells {
    QList<QList<int>> inTable; // template page -> its boxes in the table
    QMap<int, MergeRect> cell; // box -> its cell rectangle
};

// Boxes as they lie on the page; what lies off the page never prints.
QList<MergeRect> boxesOnPage(const QList<MergeBoxPlacement>& boxes, int width, int height) {
    QList<MergeRect> onPage;
    for (const MergeBoxPlacement& box : boxes)
        onPage.append(clipped(box.rect, 0, 0, width, height));
    return onPage;
}

// The template's margins, narrowed to the boxes where a box reaches into them.
MergePageFrame pageWithMargins(const MergePageFrame& templatePage, const QList<MergeRect>& onPage,
                               bool pageByPage) {
    const int width = templatePage.width;
    const int height = templatePage.height;
    bool any = false;
    int minTop = height, minLeft = width, maxRight = 0, maxBottom = 0;
    for (const MergeRect& r : onPage) {
        if (isEmpty(r))
            continue;
        any = true;
        minTop = std::min(minTop, r.top);
        minLeft = std::min(minLeft, r.left);
        maxRight = std::max(maxRight, r.right());
        maxBottom = std::max(maxBottom, r.bottom());
    }

    MergePageFrame page;
    page.width = width;
    page.height = height;
    page.topMargin = std::max(0, templatePage.topMargin);
    page.bottomMargin = std::max(0, templatePage.bottomMargin);
    page.leftMargin = std::max(0, templatePage.leftMargin);
    page.rightMargin = std::max(0, templatePage.rightMargin);
    if (any) {
        page.topMargin = std::max(0, std::min(page.topMargin, minTop) - (pageByPage ? Spacer : 0));
        page.leftMargin = std::min(page.leftMargin, minLeft);
        page.rightMargin = std::min(page.rightMargin, width - maxRight);
        page.bottomMargin = std::min(page.bottomMargin, height - maxBottom);
    }
    return page;
}

TableArea tableArea(const MergePageFrame& page, bool pageByPage) {
    TableArea area;
    area.top = page.topMargin + (pageByPage ? Spacer : 0);
    area.left = page.leftMargin;
    area.right = page.width - page.rightMargin;
    // Room for the spacer paragraph below the table.
    area.bottom = page.height - page.bottomMargin - Spacer;
    return area;
}

// Each box on a template page gets its rectangle within the table area as its cell; a box that
// lies wholly outside it floats.
TableCells placeInTables(MergeLayout& layout, const QList<MergeBoxPlacement>& boxes,
                         const QList<MergeRect>& onPage, const TableArea& area) {
    const int pageCount = int(layout.pages.size());
    TableCells cells;
    cells.inTable.resize(pageCount);
    for (int i = 0; i < boxes.size(); ++i) {
        const int p = boxes[i].page;
        if (p < 0 || p >= pageCount || isEmpty(onPage[i]))
            continue;
        const MergeRect r = clipped(onPage[i], area.left, area.top, area.right, area.bottom);
        if (isEmpty(r)) {
            layout.pages[p].floatingBoxes.append(i);
            continue;
        }
        cells.inTable[p].append(i);
        cells.cell.insert(i, r);
    }
    return cells;
}

// Cell edges closer than a cell can be are joined: one set of columns for every table, rows page
// by page. A cell that joining leaves too thin floats.
void snapCells(MergeLayout& layout, TableCells& cells, const TableArea& area) {
    QList<int> xEdges;
    for (int i : cells.cell.keys())
        addEdges(xEdges, cells.cell[i], true);
    const QMap<int, int> snapX = MergeLayoutPlanner::snapEdges(xEdges, {area.left, area.right});
    for (int p = 0; p < cells.inTable.size(); ++p) {
        QList<int> yEdges;
        for (int i : cells.inTable[p])
            addEdges(yEdges, cells.cell[i], false);
        const QMap<int, int> snapY = MergeLayoutPlanner::snapEdges(yEdges, {area.top});
        for (int i : QList<int>(cells.inTable[p])) {
            const MergeRect& r = cells.cell[i];
            const int l = snapX[r.left], rr = snapX[r.right()];
            const int t = snapY[r.top], b = snapY[r.bottom()];
            layout.largestShift =
                std::max({layout.largestShift, std::abs(l - r.left), std::abs(rr - r.right()),
                          std::abs(t - r.top), std::abs(b - r.bottom())});
            if (rr - l < MinimumCell || b - t < MinimumCell) {
                cells.inTable[p].removeOne(i);
                layout.pages[p].floatingBoxes.append(i);
                continue;
            }
            cells.cell[i] = MergeRect{l, t, rr - l, b - t};
        }
    }
}

// Overlapping boxes: the one whose text starts first gives way where the other begins; when
// neither can, the later box floats.
void resolveOverlaps(MergeTemplatePage& page, QList<int>& table, QMap<int, MergeRect>& cell,
                     bool vertical) {
    for (bool changed = true; changed;) {
        changed = false;
        for (int a = 0; a < table.size() && !changed; ++a) {
            for (int b = a + 1; b < table.size() && !changed; ++b) {
                MergeRect& first = cell[table[a]];
                MergeRect& second = cell[table[b]];
                if (!intersects(first, second))
                    continue;
                changed = true;
                if (!vertical) {
                    MergeRect& upper = first.top <= second.top ? first : second;
                    const MergeRect& lower = first.top <= second.top ? second : first;
                    if (lower.top - upper.top >= MinimumCell) {
                        upper.height = lower.top - upper.top;
                        continue;
                    }
                } else {
                    MergeRect& start = first.right() >= second.right() ? first : second;
                    const MergeRect& other = first.right() >= second.right() ? second : first;
                    if (start.right() - other.right() >= MinimumCell) {
                        const int right = start.right();
                        start.left = other.right();
                        start.width = right - start.left;
                        continue;
                    }
                }
                page.floatingBoxes.append(table[b]);
                table.removeAt(b);
            }
        }
    }
}

// The columns every table shares, cut at every cell's sides; returns their edges.
QList<int> planColumns(MergeLayout& layout, const TableCells& cells, const TableArea& area) {
    QList<int> xs{area.left, area.right};
    for (const QList<int>& table : cells.inTable)
        for (int i : table)
            addEdges(xs, cells.cell[i], true);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    for (int c = 0; c + 1 < xs.size(); ++c)
        layout.columnWidths.append(xs[c + 1] - xs[c]);
    return xs;
}

// The rows of one page's table, cut at its cells' tops and bottoms; each row holds the cells that
// reach across it and gaps between them.
void planRows(MergeLayout& layout, MergeTemplatePage& page, const QList<int>& table,
              const QMap<int, MergeRect>& cell, const QList<int>& xs, int tableTop) {
    const int columns = int(layout.columnWidths.size());
    QList<int> ys{tableTop};
    for (int i : table)
        addEdges(ys, cell[i], false);
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    QList<int> byLeft = table;
    std::sort(byLeft.begin(), byLeft.end(),
              [&](int a, int b) { return cell[a].left < cell[b].left; });
    for (int row = 0; row + 1 < ys.size(); ++row) {
        MergeTableRow tableRow;
        tableRow.height = ys[row + 1] - ys[row];
        int column = 0;
        for (int i : byLeft) {
            const MergeRect& r = cell[i];
            if (r.top > ys[row] || r.bottom() < ys[row + 1])
                continue;
            const int first = int(xs.indexOf(r.left));
            const int last = int(xs.indexOf(r.right()));
            if (first > column)
                tableRow.cells.append(MergeTableCell{MergeTableCell::Gap, first - column});
            MergeTableCell boxCell;
            boxCell.columnSpan = last - first;
            if (r.top == ys[row]) {
                boxCell.kind = MergeTableCell::Box;
                boxCell.rowSpan = int(ys.indexOf(r.bottom())) - row;
                boxCell.box = i;
            } else {
                boxCell.kind = MergeTableCell::Covered;
            }
            tableRow.cells.append(boxCell);
            column = last;
        }
        if (column < columns)
            tableRow.cells.append(MergeTableCell{MergeTableCell::Gap, columns - column});
        if (layout.compact)
            absorbGaps(tableRow, layout.columnWidths);
        const bool empty =
            tableRow.cells.size() == 1 && tableRow.cells.first().kind == MergeTableCell::Gap;
        // No box spans an empty row, so the row above can grow by it.
        if (layout.compact && empty && !page.rows.isEmpty())
            page.rows.last().height += tableRow.height;
        else
            page.rows.append(tableRow);
    }
}

MergeLayout planLayout(const MergePageFrame& templatePage, int templatePageCount,
                       const QList<MergeBoxPlacement>& boxes, bool vertical, bool pageByPage) {
    MergeLayout layout;
    layout.spacerHeight = Spacer;
    layout.pageByPage = pageByPage;
    layout.compact = !vertical;
    const QList<MergeRect> onPage = boxesOnPage(boxes, templatePage.width, templatePage.height);
    layout.page = pageWithMargins(templatePage, onPage, pageByPage);
    const TableArea area = tableArea(layout.page, pageByPage);
    layout.pages.resize(std::max(1, templatePageCount));

    TableCells cells = placeInTables(layout, boxes, onPage, area);
    snapCells(layout, cells, area);
    for (int p = 0; p < layout.pages.size(); ++p) {
        resolveOverlaps(layout.pages[p], cells.inTable[p], cells.cell, vertical);
        std::sort(layout.pages[p].floatingBoxes.begin(), layout.pages[p].floatingBoxes.end());
    }
    const QList<int> xs = planColumns(layout, cells, area);
    for (int p = 0; p < layout.pages.size(); ++p)
        if (!cells.inTable[p].isEmpty())
            planRows(layout, layout.pages[p], cells.inTable[p], cells.cell, xs, area.top);
    return layout;
}

bool hasFloatingBoxes(const MergeLayout& layout) {
    for (const MergeTemplatePage& page : layout.pages)
        if (!page.floatingBoxes.isEmpty())
            return true;
    return false;
}

} // namespace

MergeLayout MergeLayoutPlanner::plan(const MergePageFrame& templatePage, int templatePageCount,
                                     const QList<MergeBoxPlacement>& boxes, bool vertical) {
    const MergeLayout tables = planLayout(templatePage, templatePageCount, boxes, vertical, false);
    bool anyRows = false;
    for (const MergeTemplatePage& page : tables.pages)
        anyRows = anyRows || !page.rows.isEmpty();
    if (anyRows && !hasFloatingBoxes(tables))
        return tables;
    return planLayout(templatePage, templatePageCount, boxes, vertical, true);
}

} // namespace merge

#pragma once

#include <QList>
#include <QMap>

// Where the boxes of a template page go in the merged document. Lengths are in twips.
//
// Writer (7.4) handles tens of thousands of text frames in one document in quadratic time: every
// new frame scans all frames for a unique name, and importing one removes a paragraph, which walks
// every node index of the document. Every new table scans all tables for a unique name as well.
// Body text has no such cost, so the merged pages are rows of a few long borderless tables whose
// cells stand where the template's boxes stand: the columns and each page's rows are cut at the
// boxes' edges, a box is a (merged) cell, the space between boxes is empty cells, and a page's
// last row reaches exactly to the bottom of the page's text area, so that the next page's rows
// start a new page. A tiny spacer paragraph follows each table. The page's margins are narrowed
// to the boxes where a box reaches into them.
//
// Every cell and row costs the office nodes, memory and time at load and save, and gaps were most
// of them, so with horizontal text the layout is compact: a box one row high takes the gap on its
// left (and the row's last gap on its right) into its cell as padding, and a row holding nothing
// is added to the height of the row above, whose text stands at its top anyway.
//
// Boxes that a table cannot hold (overlapping others with no room to give way, or thinner than a
// table column can be) stay text frames in front of the page; then every page is a table of its
// own behind a spacer paragraph that carries the page break and anchors the frames.
namespace merge {

struct MergeRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
};

struct MergePageFrame {
    int width = 0;
    int height = 0;
    int topMargin = 0;
    int bottomMargin = 0;
    int leftMargin = 0;
    int rightMargin = 0;
};

struct MergeBoxPlacement {
    int page = 0; // template page, from 0
    MergeRect rect;
};

struct MergeTableCell {
    enum Kind { Gap, Box, Covered };
    Kind kind = Gap;
    int columnSpan = 1;
    int rowSpan = 1; // Box only
    int box = -1;    // Box only: index into the placements
    // Box only: the gaps beside the box that its cell takes in, so that the text still starts
    // and ends at the box's edges (twips).
    int paddingLeft = 0;
    int paddingRight = 0;
};

struct MergeTableRow {
    int height = 0;
    QList<MergeTableCell> cells; // left to right; Covered stands for the columns it spans
};

struct MergeTemplatePage {
    QList<MergeTableRow> rows; // from the top of the text area; empty: no table on this page
    QList<int> floatingBoxes;  // kept as frames at their template rectangles
};

struct MergeLayout {
    MergePageFrame page;     // the merged document's page: template size, narrowed margins
    int spacerHeight = 0;    // the paragraph after each table (or in front, when page by page)
    bool pageByPage = false; // a table per page behind a page-break paragraph (frames present)
    bool compact = false;    // gaps and empty rows folded into the cells around them
    QList<int> columnWidths; // shared by all tables
    QList<MergeTemplatePage> pages;
    int largestShift = 0; // the most a cell edge moved from its box edge (twips)
    int textAreaHeight() const { return page.height - page.topMargin - page.bottomMargin; }
};

class MergeLayoutPlanner {
public:
    // Writer widens table columns narrower than this, and pushes the rest of the row along.
    static constexpr int MinimumCell = 23;
    static constexpr int SpacerHeight = 10;

    static MergeLayout plan(const MergePageFrame& templatePage, int templatePageCount,
                            const QList<MergeBoxPlacement>& boxes, bool vertical);

    // Edges closer than MinimumCell are joined into one: maps each edge to the edge it becomes.
    // Fixed edges (the table's sides) never move.
    static QMap<int, int> snapEdges(QList<int> edges, const QList<int>& fixed);
};

} // namespace merge

#pragma once

#include <QList>

namespace graduation {

struct RowSpanHeight {
    int firstRow = 0;
    int lastRow = 0;
    int points = 0;
    bool operator==(const RowSpanHeight&) const = default;
};

// The print sheet laid out one group per printed page (two pages for a group of more than 30
// rows): the row heights that let a group fill its page and the rows where new pages start.
class PageSplitPlan {
public:
    static constexpr int RowsPerPage = 30;
    static constexpr int BaseRowHeight = 16;                                         // points
    static constexpr int HeaderRowHeight = 20;                                       // points
    static constexpr int PageBudget = RowsPerPage * BaseRowHeight - HeaderRowHeight; // 460
    // The tallest row a spreadsheet file keeps; a one-row group would want 460 points.
    static constexpr int MaxRowHeight = 409;

    // groupStarts: the first row of every group, then the row after the last record.
    explicit PageSplitPlan(const QList<int>& groupStarts);

    // One height per group, top to bottom.
    const QList<RowSpanHeight>& heights() const { return m_heights; }
    // The first rows of pages 2, 3, …, in order.
    const QList<int>& breakRows() const { return m_breakRows; }
    int pages() const { return int(m_breakRows.size()) + (m_heights.isEmpty() ? 0 : 1); }

private:
    QList<RowSpanHeight> m_heights;
    QList<int> m_breakRows;
};

} // namespace graduation

#include "generate/PageSplitPlan.h"

namespace graduation {

PageSplitPlan::PageSplitPlan(const QList<int>& groupStarts) {
    for (int t = 1; t < groupStarts.size(); ++t) {
        const int first = groupStarts[t - 1];
        const int next = groupStarts[t];
        const int rows = next - first;
        int height = 0;
        if (rows > RowsPerPage) {
            // Two pages: the first takes the larger half.
            m_breakRows << next - rows / 2;
            height = 2 * PageBudget / (rows + 1);
        } else {
            height = PageBudget / rows;
        }
        m_heights << RowSpanHeight{first, next - 1, qMin(height, int(MaxRowHeight))};
        m_breakRows << next;
    }
    // The row after the last record starts no page.
    if (!m_breakRows.isEmpty())
        m_breakRows.removeLast();
}

} // namespace graduation

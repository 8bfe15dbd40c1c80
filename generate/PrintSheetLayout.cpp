/*
 * Sets up a print sheet's pages and splits it into one page per group. The group starts are read
 * from the key column into a PageSplitPlan. The plan's row heights and manual page breaks are then
 * applied.
 */
#include "generate/PrintSheetLayout.h"

#include "base/Failure.h"
#include "generate/CellValues.h"
#include "generate/PageSplitPlan.h"

namespace graduation {
namespace {
double centimetresToPoints(double centimetres) {
    // 72 points to the inch over 2.54 cm, so 2 cm is about 56.7 points.
    return centimetres * 72.0 / 2.54;
}
} // namespace

void Page_Setup(office::Worksheet& sheet) {
    office::WorksheetPageSetup setup;
    setup.leftMargin = setup.rightMargin = setup.topMargin = setup.bottomMargin =
        centimetresToPoints(2);
    setup.headerMargin = centimetresToPoints(1);
    setup.centerHorizontally = true;
    sheet.ApplyPageSetup(setup);
    try {
        sheet.SetPaperSizeA4();
    } catch (const Failure&) {
        // A printer without A4 keeps its paper; the layout still holds.
    }
}

void AutoSplitPage(office::Worksheet& sheet, int keyColumn) {
    sheet.Unprotect();
    sheet.SetAllRowsHeight(PageSplitPlan::BaseRowHeight);
    sheet.SetRowHeight(1, 1, PageSplitPlan::HeaderRowHeight);

    // Column A decides where the records end, whatever the key column.
    const int lastRecordRow = sheet.LastRowInColumn(1);
    // With no record rows the plan gets a single start, which yields no heights and no breaks.
    QList<int> groupStarts{2};
    if (lastRecordRow >= 2)
        groupStarts = runStarts(sheet.Values({2, keyColumn, lastRecordRow, keyColumn}), 2);

    const PageSplitPlan plan(groupStarts);
    for (const RowSpanHeight& span : plan.heights())
        sheet.SetRowHeight(span.firstRow, span.lastRow, span.points);
    // Old manual breaks are cleared first, so the plan's breaks are the only ones left.
    sheet.ResetAllPageBreaks();
    for (int row : plan.breakRows())
        sheet.AddRowPageBreak(row);
    sheet.Protect();
}

} // namespace graduation

#pragma once

#include "office/Spreadsheet.h"

namespace graduation {

// A4 paper, 2 cm margins, a 1 cm header margin, centred across the page. A paper size the
// printer set-up refuses is let pass; any other failure throws Failure.
void Page_Setup(office::Worksheet& sheet);

// Lays the sheet out one group per printed page: a group is a run of equal values in
// keyColumn, from row 2 to the last row that has a value in column A. Rows get heights that make
// each group fill a page (two pages for more than 30 rows) and every page after the first starts
// with a manual row break. The sheet ends protected. Stops at the first failing step by throwing
// Failure (the sheet may then stay unprotected).
void AutoSplitPage(office::Worksheet& sheet, int keyColumn);

} // namespace graduation

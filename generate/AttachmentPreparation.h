#pragma once

#include "generate/NumeralTable.h"
#include "office/Spreadsheet.h"

class PendingFailure;

namespace graduation {

// Column layout of the master roster (附件(毕业证专用)): class, data, name, identity number and
// the second sort key first; the last five header columns are filled by the preparation.
namespace RosterColumn {
constexpr int Class = 1;
constexpr int Name = 3;
constexpr int Identity = 4;
constexpr int SecondSortKey = 5;
constexpr int LastSorted = 7; // G: the record columns run from A to G
constexpr int Derived = 5;    // sex, birth year, month, day, age
} // namespace RosterColumn

// Prepares the master roster once: when row 2 of the first derived column is still empty,
// unprotects the sheet, gives column A the general number format, makes the class numbers
// numeric, cuts the identity numbers to their last 18 characters, sorts the graduates by class
// and then by column E (Chinese by pinyin), spaces the two-character names, fills the five
// derived columns and protects the sheet again. Each step that fails is recorded in failure and
// the next step is taken. lastRow and lastCol are the roster's last record row and last header
// column; currentYear gives the ages.
void AttachmentPreparation(office::Worksheet& sheet, int lastRow, int lastCol,
                           const NumeralTable& numerals, int currentYear, PendingFailure& failure);

// Writes sex, birth year, month, day and age, derived from the identity number in column D, into
// the last five header columns of rows 2..lastRow. Stops at the first row that cannot be
// derived by throwing Failure: a malformed identity number or birth date before
// anything of that row is written, an age without a numeral after the sex and the three date
// texts. Rows above stay written, rows below are not touched.
void 中文小写数字(office::Worksheet& sheet, int lastRow, const NumeralTable& numerals,
                  int currentYear);

// Puts an ideographic space between the two characters of every two-character name in block.
void InsertBrank(office::Worksheet& sheet, const office::CellRange& block);

} // namespace graduation

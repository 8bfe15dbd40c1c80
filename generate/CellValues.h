#pragma once

#include "office/Spreadsheet.h"

#include <QString>

#include <optional>

// How the graduation routines read spreadsheet values: as the cell's text, as a class number,
// and compared with one another.
namespace graduation {

// The text of a value: empty for an empty cell, whole numbers without a decimal point or
// exponent (an identity number stored as a number keeps its digits as far as the number holds
// them).
QString cellText(const office::CellValue& value);

// The value plus 0: an empty cell gives 0, a number itself, a text that reads as a number
// (blanks around it allowed) that number; any other text gives nothing.
std::optional<double> classNumber(const office::CellValue& value);

// Values compared as values: numbers by number, texts by text, an empty cell equals only an
// empty cell; a number never equals a text.
bool sameCellValue(const office::CellValue& a, const office::CellValue& b);

} // namespace graduation

namespace graduation {

// The first rows of the runs of equal values in one column, followed by the row after the last
// value. column holds the values of rows firstRow, firstRow + 1, … (one value per block row).
// An empty column gives just firstRow.
QList<int> runStarts(const office::CellBlock& column, int firstRow);

} // namespace graduation

#pragma once

#include "office/Spreadsheet.h"

#include <QString>

#include <optional>

namespace graduation {

// A two-character name printed over the width of three: 张三 becomes 张　三 (U+3000 between).
// Gives the new text for a text of exactly two characters; nothing for anything else (an empty
// cell, a number, one character, three or more, so a spaced name stays as it is).
std::optional<QString> spacedName(const office::CellValue& value);

} // namespace graduation

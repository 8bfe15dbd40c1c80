#pragma once

#include <cstdint>

namespace merge {

// Where a box's text is held in place along one axis: its start, its centre or its end.
enum class TextAnchor { Start, Centre, End };

// Writer keeps text frames inside the page: a frame that reaches past an edge is pushed back
// onto the page, and its text moves with it. The word processor leaves such a box where it is
// and only the part on the page prints. So a box is cut to the page around the point that holds
// its text, which then stands where it would have stood: the start of left-aligned text, the
// centre of centred text, the end of right-aligned text. (A start or end that lies off the page
// itself cannot be kept.) Lengths in 1/100 mm; `start` and `length` are changed in place.
void cutToPage(std::int32_t& start, std::int32_t& length, std::int32_t pageLength,
               TextAnchor anchor);

} // namespace merge

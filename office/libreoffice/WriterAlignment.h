#pragma once

#include "design/TextAlignment.h"

#include <com/sun/star/style/ParagraphAdjust.hpp>
#include <sal/types.h>

namespace office::lo {

// The one place where the boxes' alignment meets the office's paragraph adjustment: what the
// builder sets on a box's paragraphs, and what the merge reads from a template's paragraphs
// (an adjustment the boxes never use, such as stretched lines, reads as left).
css::style::ParagraphAdjust paragraphAdjustOf(TextAlignment alignment);
TextAlignment alignmentOfParagraphAdjust(sal_Int16 adjust);

} // namespace office::lo

/*
 * Maps the boxes' four alignments to Writer paragraph adjustments and back; the reverse direction
 * takes the raw sal_Int16 the paragraph property holds.
 */
#include "office/libreoffice/WriterAlignment.h"

namespace office::lo {

namespace style = css::style;

style::ParagraphAdjust paragraphAdjustOf(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Right:
        return style::ParagraphAdjust_RIGHT;
    case TextAlignment::Centre:
        return style::ParagraphAdjust_CENTER;
    case TextAlignment::Justified:
        return style::ParagraphAdjust_BLOCK;
    case TextAlignment::Left:
        // Left shares the final return, so a value outside the enum also maps to LEFT.
        break;
    }
    return style::ParagraphAdjust_LEFT;
}

TextAlignment alignmentOfParagraphAdjust(sal_Int16 adjust) {
    switch (adjust) {
    case style::ParagraphAdjust_RIGHT:
        return TextAlignment::Right;
    case style::ParagraphAdjust_CENTER:
        return TextAlignment::Centre;
    case style::ParagraphAdjust_BLOCK:
        return TextAlignment::Justified;
    // Left and any other adjustment end here, so alignmentOfParagraphAdjust(paragraphAdjustOf(a))
    // gives back a for each of the four alignments.
    default:
        return TextAlignment::Left;
    }
}

} // namespace office::lo

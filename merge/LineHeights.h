#pragma once

// The fixed line heights that make the office set a box's lines where a word processor's one-em
// lines put them, whatever the face's own line height. They are worked out from the face's
// ascent and descent (in ems, as the font engine reports them) and given in ems.
//
// The office puts the baseline of a line with a fixed height at four fifths of that height
// (measured), and keeps the glyphs whole when the face's own ascent is taller.
namespace merge::LineHeights {

inline constexpr double FixedLineAscent = 0.8;

// A horizontal line: the face's line (ascent over descent) scaled to one em, so the baseline
// stands ascent / (ascent + descent) em below the line's top, as it does in a face whose lines
// are one em tall. The stand-in CJK faces' lines are about 1.44 em tall, and at single spacing
// their baseline lies some 0.35 em lower than that.
constexpr double horizontalEms(double ascent, double descent) {
    const double line = ascent + descent;
    return line > 0 ? ascent / line / FixedLineAscent : 1.0;
}

// A vertical line is as wide as its line height, its ascent on the outer (right) side, and the
// office centres an upright glyph between the face's ascent and descent. The glyph stands half
// an em inside the line's outer edge, as in an em-wide column, when
// 0.8 h - (ascent - descent) / 2 = 1/2.
constexpr double verticalEms(double ascent, double descent) {
    return (0.5 + (ascent - descent) / 2) / FixedLineAscent;
}

} // namespace merge::LineHeights

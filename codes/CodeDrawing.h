#pragma once

#include "codes/CodeSymbol.h"

#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;

namespace codes {

// Where a code stands in a box, quiet zone inside the box: a QR code as the largest square that
// fits, centred; a Code 128 across the whole box, its bars the box's height less a quiet margin.
class CodeDrawing {
public:
    // Modules narrower than this many dots at 600 dpi (0.17 mm) do not scan once printed.
    static constexpr double SmallestModuleAt600Dpi = 4;

    // The rectangle of the symbol itself (without quiet zone) in a box of the given size.
    static QRectF symbolArea(const CodeSymbol& symbol, const QSizeF& box);
    // The width of one module in a box of the given size (same units as the box).
    static double moduleWidth(const CodeSymbol& symbol, const QSizeF& box);
    // Whether the code's modules in a box of that size (millimetres) are wide enough to scan.
    static bool fits(const CodeSymbol& symbol, const QSizeF& boxMillimetres);

    // The code painted into a rectangle (for previews at screen resolution).
    static void paint(QPainter& painter, const CodeSymbol& symbol, const QRectF& box);
    // The dark modules as one SVG path (svg:d) over the symbol without its quiet zone, in
    // hundredths of a module across and down (a Code 128's bars a hundred high), and that
    // path's width and height in the same units.
    static QString svgPath(const CodeSymbol& symbol);
    static QSize svgPathSize(const CodeSymbol& symbol);
};

} // namespace codes

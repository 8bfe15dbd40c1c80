#pragma once

#include "codes/CodeSymbol.h"

#include <QImage>
#include <QRectF>
#include <QSize>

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

    // The box drawn in black and white, `pixels` in size: black modules, white elsewhere;
    // module edges fall on whole pixels. A 1-bit image.
    static QImage image(const CodeSymbol& symbol, const QSize& pixels);
    // The image of a box in millimetres at `dpi`, with that resolution recorded in it.
    static QImage image(const CodeSymbol& symbol, const QSizeF& boxMillimetres, int dpi);
    // The code painted into a rectangle (for previews at screen resolution).
    static void paint(QPainter& painter, const CodeSymbol& symbol, const QRectF& box);
    // A 1-bit PNG file's bytes of the image.
    static QByteArray png(const QImage& image);
    // The dark modules as one SVG path (svg:d) over the symbol without its quiet zone, in
    // hundredths of a module across and down (a Code 128's bars a hundred high), and that
    // path's width and height in the same units.
    static QString svgPath(const CodeSymbol& symbol);
    static QSize svgPathSize(const CodeSymbol& symbol);
};

} // namespace codes

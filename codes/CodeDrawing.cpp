/*
 * Fits an encoded symbol into a box and renders it from its module-unit rectangles. One module's
 * width is chosen so that the symbol and its quiet zones fill the box, and the symbol's rectangle
 * is placed with those zones left around it. paint scales each dark rectangle into that area.
 * svgPath writes the rectangles as whole hundredths of a module, independent of any box, and fits
 * tests the module width of a millimetre box against the smallest printable module.
 */
#include "codes/CodeDrawing.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace codes {
namespace {

constexpr double MillimetresPerInch = 25.4;

// Modules across the symbol with its quiet zone.
double spanColumns(const CodeSymbol& symbol) {
    // A 68-column Code 128 spans 68 + 20 = 88 modules.
    return symbol.columns + 2.0 * symbol.quietZone();
}

} // namespace

double CodeDrawing::moduleWidth(const CodeSymbol& symbol, const QSizeF& box) {
    // With no columns the width is 0, so fits is false and paint uses a zero scale.
    if (symbol.columns <= 0)
        return 0;
    if (symbol.type == CodeType::QrCode) {
        const double side = std::min(box.width(), box.height());
        // A 21-row QR code in a 29 × 40 box gets 29 / (21 + 8) = 1 unit per module.
        return side / (symbol.rows + 2.0 * symbol.quietZone());
    }
    // Bars use only the width: 40 mm over 88 modules gives about 0.455 mm per module, whatever the
    // height.
    return box.width() / spanColumns(symbol);
}

QRectF CodeDrawing::symbolArea(const CodeSymbol& symbol, const QSizeF& box) {
    const double module = moduleWidth(symbol, box);
    if (symbol.type == CodeType::QrCode) {
        const double side = module * symbol.columns;
        return QRectF((box.width() - side) / 2, (box.height() - side) / 2, side, side);
    }
    // Bars keep a margin of a tenth of the box above and below, and never more than 2 modules.
    const double margin = std::min(box.height() * 0.1, 2 * module);
    const double width = module * symbol.columns;
    return QRectF((box.width() - width) / 2, margin, width, box.height() - 2 * margin);
}

bool CodeDrawing::fits(const CodeSymbol& symbol, const QSizeF& boxMillimetres) {
    // 4 dots at 600 dpi are 4 × 25.4 / 600, about 0.169 mm.
    const double smallest = SmallestModuleAt600Dpi * MillimetresPerInch / 600;
    return moduleWidth(symbol, boxMillimetres) >= smallest;
}

void CodeDrawing::paint(QPainter& painter, const CodeSymbol& symbol, const QRectF& box) {
    const QRectF area = symbolArea(symbol, box.size()).translated(box.topLeft());
    const double sx = symbol.columns > 0 ? area.width() / symbol.columns : 0;
    // A bar is one unit high in module units, so its vertical scale is the whole area's height.
    const double sy = symbol.type == CodeType::QrCode ? sx : area.height();
    painter.save();
    painter.setPen(Qt::NoPen);
    // The whole box is whitened, quiet zone included, before the dark modules are drawn.
    painter.fillRect(box, Qt::white);
    painter.setBrush(Qt::black);
    for (const QRectF& m : symbol.dark)
        painter.drawRect(QRectF(area.left() + m.left() * sx, area.top() + m.top() * sy,
                                m.width() * sx, m.height() * sy));
    painter.restore();
}

QString CodeDrawing::svgPath(const CodeSymbol& symbol) {
    QString path;
    path.reserve(int(symbol.dark.size()) * 24);
    // Whole numbers: module edges meet exactly, and the office keeps them as they are.
    const double sy = symbol.type == CodeType::QrCode ? 100 : 100.0 / std::max(1, symbol.rows);
    for (const QRectF& m : symbol.dark) {
        const long x0 = std::lround(m.left() * 100), x1 = std::lround(m.right() * 100);
        const long y0 = std::lround(m.top() * sy), y1 = std::lround(m.bottom() * sy);
        // A rectangle that rounds to no width or height is left out of the path.
        if (x1 <= x0 || y1 <= y0)
            continue;
        path += QStringLiteral("M%1 %2H%3V%4H%1Z").arg(x0).arg(y0).arg(x1).arg(y1);
    }
    return path;
}

QSize CodeDrawing::svgPathSize(const CodeSymbol& symbol) {
    return QSize(symbol.columns * 100, symbol.type == CodeType::QrCode ? symbol.rows * 100 : 100);
}

} // namespace codes

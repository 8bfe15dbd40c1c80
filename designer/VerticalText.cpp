/*
 * Lays text out in vertical columns with a QPainter. One pass splits the text into columns of
 * glyphs. It starts a new column at each line break and, when wrapping, wherever the next glyph
 * would overrun the area's height. A second pass draws the columns from the right edge leftwards,
 * each shifted down by the alignment. Upright glyphs are either set on the face's vertical origin
 * or centred in their cell. All other glyphs are drawn turned a quarter inside their cell.
 */
#include "designer/VerticalText.h"

#include "designer/FaceMetrics.h"

#include <QFontMetricsF>
#include <QList>
#include <QPainter>

#include <optional>

void paintVerticalText(QPainter& painter, const QRectF& area, const QFont& font,
                       const QString& text, TextAlignment alignment, bool wrap) {
    const QFontMetricsF metrics(font, painter.device());
    const int dpi = painter.device() && painter.device()->logicalDpiY() > 0
                        ? painter.device()->logicalDpiY()
                        : 96;
    // The column width is one em in device pixels. If the font has no pixel size, its point size
    // is converted at the device's dpi, or at 96 when there is none: 12 pt at 96 dpi gives 16.
    const double column = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * dpi / 72.0;
    const double length = area.height();
    const std::optional<double> origin = FaceMetrics::of(font).verticalOrigin;
    struct Glyph {
        QString text;
        bool upright;
        double advance;
    };
    // Break the text into columns: a new column at every line break and, when wrapping, where a
    // column is full.
    QList<QList<Glyph>> columns{{}};
    double used = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n')) {
            columns.append(QList<Glyph>());
            used = 0;
            continue;
        }
        QString piece(text[i]);
        if (text[i].isHighSurrogate() && i + 1 < text.size())
            piece += text[++i];
        // A code unit at or above 0x2E80 sets the glyph upright. Every high surrogate lies above
        // it, so a character outside the basic plane is always upright.
        const bool upright = piece.at(0).unicode() >= 0x2E80;
        const double advance = upright ? column : metrics.horizontalAdvance(piece);
        // Wrapping needs a non-empty column, so a glyph longer than the whole area still takes a
        // column of its own instead of looping.
        if (wrap && used + advance > length && !columns.last().isEmpty()) {
            columns.append(QList<Glyph>());
            used = 0;
        }
        columns.last().append({piece, upright, advance});
        used += advance;
    }
    painter.save();
    painter.setFont(font);
    double x = area.right() - column;
    for (const QList<Glyph>& glyphs : columns) {
        double total = 0;
        for (const Glyph& g : glyphs)
            total += g.advance;
        double y = area.top();
        // Right places the column's foot at the bottom and Centre at the middle. With a length of
        // 100 and a total of 60, Right adds 40 and Centre adds 20.
        if (alignment == TextAlignment::Right)
            y += length - total;
        else if (alignment == TextAlignment::Centre)
            y += (length - total) / 2;
        for (const Glyph& g : glyphs) {
            const QRectF cell(x, y, column, g.advance);
            if (g.upright && origin) {
                // The glyph's baseline stands the face's vertical origin below the cell's top,
                // as the office sets it.
                const double advance = metrics.horizontalAdvance(g.text);
                painter.drawText(QPointF(x + (column - advance) / 2, y + *origin * column), g.text);
            } else if (g.upright) {
                painter.drawText(cell, Qt::AlignCenter, g.text);
            } else {
                painter.save();
                painter.translate(cell.center());
                // The rectangle is centred on the origin with the glyph's advance as its width.
                // After the quarter turn clockwise, it covers the cell exactly.
                painter.rotate(90);
                painter.drawText(QRectF(-g.advance / 2, -column / 2, g.advance, column),
                                 Qt::AlignCenter, g.text);
                painter.restore();
            }
            y += g.advance;
        }
        x -= column;
    }
    painter.restore();
}

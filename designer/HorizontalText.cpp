/*
 * Paints text into a rectangle line by line and reports a font's horizontal line height in ems.
 * paintHorizontalText splits the text at every line break, lays out each paragraph with
 * QTextLayout, then draws each line one fixed lineHeight below the last, ignoring the font's own
 * line spacing.
 */
#include "designer/HorizontalText.h"

#include "designer/FaceMetrics.h"
#include "merge/LineHeights.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <limits>

double horizontalLineEms(const QFont& font) {
    const FaceMetrics metrics = FaceMetrics::of(font);
    return merge::LineHeights::horizontalEms(font.family(), metrics.ascent, metrics.descent);
}

void paintHorizontalText(QPainter& painter, const QRectF& area, const QFont& font,
                         const QString& text, TextAlignment alignment, bool wrap,
                         double lineHeight) {
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    // Without wrapping, a very wide line keeps each paragraph on one line.
    const double width = wrap ? area.width() : std::numeric_limits<float>::max() / 4;
    QString lines = text;
    // "\r\n" is replaced first so it becomes one break, not two.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    double top = area.top();
    painter.save();
    painter.setFont(font);
    for (const QString& paragraph : lines.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font, painter.device());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(width);
        layout.endLayout();
        // An empty paragraph still takes its line.
        for (int i = 0; i < std::max(1, layout.lineCount()); ++i) {
            if (i < layout.lineCount()) {
                const QTextLine line = layout.lineAt(i);
                const double natural = line.naturalTextWidth();
                double left = area.left();
                // Alignment uses the natural text width: with the area's right edge at 500 and
                // natural width 120, Right starts at 380; in a 200-wide area, Centre starts 40 in.
                if (alignment == TextAlignment::Right)
                    left = area.right() - natural;
                else if (alignment == TextAlignment::Centre)
                    left = area.left() + (area.width() - natural) / 2;
                // The baseline sits a fixed fraction of lineHeight below the top, and the offset
                // passed to draw moves the line's own baseline onto it.
                const double baseline = top + merge::LineHeights::FixedLineAscent * lineHeight;
                line.draw(&painter, QPointF(left - line.x(), baseline - line.ascent() - line.y()));
            }
            top += lineHeight;
        }
    }
    painter.restore();
}

#include "print/TestSheet.h"

#include "base/OfficeUnits.h"
#include "builder/TemplateGeometry.h"
#include "design/DecimalText.h"
#include "design/TemplateDesign.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

// The writer's unit is a tenth of a point, and the painter draws in points (scaled by 10).
constexpr int UnitsPerPoint = 10;

// A font of this many points on the page: the writer sizes fonts by its resolution, before the
// painter's scale.
QFont sheetFont(double points) {
    QFont font(QStringLiteral("Sans"));
    font.setPointSizeF(points / UnitsPerPoint);
    return font;
}

// Ticks every millimetre, longer every 5 and 10, numbered every 10, along one edge.
void drawRuler(QPainter& painter, double lengthPoints, bool horizontal) {
    painter.setFont(sheetFont(5));
    const int millimetres = int(lengthPoints / PointsPerMillimetre);
    for (int mm = 1; mm <= millimetres; ++mm) {
        const double at = mm * PointsPerMillimetre;
        const double tick = (mm % 10 == 0 ? 4.0 : mm % 5 == 0 ? 2.5 : 1.5) * PointsPerMillimetre;
        if (horizontal)
            painter.drawLine(QPointF(at, 0), QPointF(at, tick));
        else
            painter.drawLine(QPointF(0, at), QPointF(tick, at));
        if (mm % 10 == 0) {
            const QString label = QString::number(mm);
            if (horizontal)
                painter.drawText(QPointF(at + 1, tick + 1), label);
            else
                painter.drawText(QPointF(tick + 1, at - 1), label);
        }
    }
}

} // namespace

namespace TestSheet {

bool write(const TemplateDesign& design, const QString& pdfPath, QString& error) {
    const std::optional<double> width = readNumber(design.pageWidth);
    const std::optional<double> height = readNumber(design.pageHeight);
    const std::optional<int> count = design.boxCountValue();
    const std::optional<QPoint> offset = offsetParts(design.offset);
    if (!width || !height || *width <= 0 || *height <= 0 || !count || !offset) {
        error = QStringLiteral("设置文件的页面大小、文本框数或偏移无效");
        return false;
    }

    QPdfWriter writer(pdfPath);
    writer.setCreator(QStringLiteral("Stencilry"));
    writer.setTitle(QStringLiteral("对位测试页"));
    writer.setResolution(72 * UnitsPerPoint);
    const QSizeF pageMillimetres(*width, *height);
    // The size as it is, wide or tall, with no turning: a landscape layout would turn it.
    writer.setPageLayout(QPageLayout(
        QPageSize(pageMillimetres, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF()));

    QPainter painter;
    if (!painter.begin(&writer)) {
        error = QStringLiteral("无法写入“%1”").arg(pdfPath);
        return false;
    }
    painter.scale(UnitsPerPoint, UnitsPerPoint); // from here on, points from the top-left corner
    QPen thin(Qt::black);
    thin.setWidthF(0.3);
    painter.setPen(thin);

    drawRuler(painter, *width * PointsPerMillimetre, true);
    drawRuler(painter, *height * PointsPerMillimetre, false);

    const int dx = offsetTwips(offset->x());
    const int dy = offsetTwips(offset->y());
    const QFont number = sheetFont(6);
    const QFont text = sheetFont(8);
    for (int slot = 0; slot < *count; ++slot) {
        const office::TextBoxDefinition box = textBoxDefinition(
            design.boxes[size_t(slot)], dx, dy, office::TextOrientation::Horizontal);
        const QRectF outline(box.left, box.top, box.width, box.height);
        painter.drawRect(outline);
        painter.setFont(number);
        painter.drawText(outline.adjusted(1, 0.5, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                         QString::number(slot + 1));
        painter.setFont(text);
        painter.drawText(outline, Qt::AlignCenter | Qt::TextWordWrap, box.text);
    }
    if (!painter.end()) {
        error = QStringLiteral("无法写入“%1”").arg(pdfPath);
        return false;
    }
    return true;
}

} // namespace TestSheet

/*
 * Paints two optional layers over the form's picture: the found blanks, scaled from page
 * millimetres to the widget's size, and the page outline, scaled from fractions of the picture.
 * Each setter only stores its state and asks for a repaint, and paintEvent draws from that state.
 * The widget has no background of its own and lets the mouse through.
 */
#include "designer/ScanGuides.h"

#include <QPainter>
#include <QPolygonF>

ScanGuides::ScanGuides(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ScanGuides"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void ScanGuides::setBlanks(const std::vector<scan::Blank>& blanks, QSizeF pageMm) {
    m_blanks = blanks;
    m_pageMm = pageMm;
    update();
}

void ScanGuides::setBlanksShown(bool shown) {
    m_blanksShown = shown;
    update();
}

void ScanGuides::setPageOutline(const std::optional<std::array<QPointF, 4>>& corners) {
    m_outline = corners;
    update();
}

void ScanGuides::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();
    // Blanks are drawn only when both page sides are positive, which keeps the scales below from
    // dividing by zero.
    if (m_blanksShown && m_pageMm.width() > 0 && m_pageMm.height() > 0) {
        // The x and y scales are separate. A 210×297 mm page on a 420×594 widget gives 2 pixels
        // per millimetre each way.
        const double sx = w / m_pageMm.width();
        const double sy = h / m_pageMm.height();
        // Faint: the form stays the thing to look at.
        const QColor guide(0, 150, 90, 70);
        for (const scan::Blank& blank : m_blanks) {
            const QRectF r(blank.mm.left() * sx, blank.mm.top() * sy, blank.mm.width() * sx,
                           blank.mm.height() * sy);
            if (blank.kind == scan::Blank::Kind::Rule) {
                // A rule is a thin line, so its band is filled and raised 4 pixels above it to
                // stay visible.
                painter.fillRect(r.adjusted(0, -4, 0, 0), guide);
            } else {
                painter.setPen(QPen(guide, 1, Qt::DashLine));
                painter.setBrush(QColor(0, 150, 90, 25));
                painter.drawRect(r);
            }
        }
    }
    if (m_outline) {
        QPolygonF outline;
        for (const QPointF& corner : *m_outline)
            outline << QPointF(corner.x() * w, corner.y() * h);
        painter.setPen(QPen(QColor(220, 0, 0), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(outline);
    }
}

#include "designer/PreviewOverlay.h"

#include "base/OfficeUnits.h"
#include "design/DesignUnits.h"
#include "designer/BoxEdit.h"
#include "designer/DesignSurface.h"
#include "designer/HorizontalText.h"
#include "designer/VerticalText.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

PreviewOverlay::PreviewOverlay(DesignSurface* surface) : QWidget(surface), m_surface(surface) {
    setObjectName(QStringLiteral("PreviewOverlay"));
    setGeometry(surface->rect());
    surface->installEventFilter(this);
    for (BoxEdit* box : surface->boxes())
        box->installEventFilter(this);
    surface->pictureArea()->installEventFilter(this);
}

void PreviewOverlay::setItems(const QList<Item>& items, bool vertical) {
    m_items = items;
    m_vertical = vertical;
    update();
}

QString PreviewOverlay::legend() {
    return QStringLiteral("<span style=\"color:#dc0000\">红色实线框</span>：内容过宽　"
                          "<span style=\"color:#dc0000\">红色虚线框</span>：字段名不在“打印”表中");
}

QString PreviewOverlay::toolTipAt(QPoint at) const {
    for (const Item& item : m_items) {
        const BoxEdit* box = m_surface->box(item.slot);
        if (box->isHidden() || !box->geometry().contains(at))
            continue;
        const PreviewValue& value = item.value;
        QStringList lines;
        if (value.tooWide)
            lines << QStringLiteral("第 %1 号文本框：“%2”比文本框%3出 %4 毫米，打印时超出文本框")
                         .arg(item.slot + 1)
                         .arg(value.text, m_vertical ? QStringLiteral("长") : QStringLiteral("宽"),
                              QString::number(value.overflowTwips / TwipsPerMillimetre, 'f', 1));
        for (const QString& name : value.unknownPlaceholders)
            lines << QStringLiteral("第 %1 号文本框：“打印”表中没有“%2”这一列，《%2》将原样打印")
                         .arg(item.slot + 1)
                         .arg(name);
        if (!lines.isEmpty())
            return lines.join(QLatin1Char('\n'));
    }
    return QString();
}

bool PreviewOverlay::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = toolTipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

bool PreviewOverlay::eventFilter(QObject* watched, QEvent* event) {
    // Follow the surface: its size, and where it puts the picture and the boxes.
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == m_surface)
            setGeometry(m_surface->rect());
        update();
        break;
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
        update();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void PreviewOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QRect picture = m_surface->pictureArea()->geometry();
    painter.drawImage(picture, m_surface->picture());
    // Pixels per twip at the surface's zoom.
    const double scale = 1.0 / m_surface->zoom().twipsPerPixel();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    for (const Item& item : m_items) {
        const BoxEdit* box = m_surface->box(item.slot);
        if (box->isHidden())
            continue;
        const PreviewValue& value = item.value;
        const bool marked = value.tooWide || !value.unknownPlaceholders.isEmpty();
        const QColor ink = marked ? QColor(220, 0, 0) : QColor(Qt::black);
        const QRectF outline = QRectF(box->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(marked ? QPen(ink, 2, value.tooWide ? Qt::SolidLine : Qt::DashLine)
                              : QPen(QColor(0, 120, 215, 110), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(outline);

        // The box's text in twips, the page's own units: a font of N points is 20 N twips high.
        painter.save();
        painter.translate(box->geometry().topLeft());
        painter.scale(scale, scale);
        const QRectF area(0, 0, box->widthTwips(), box->heightTwips());
        QFont font(box->fontName());
        font.setPixelSize(std::max(1, int(std::lround(value.fontPoints * TwipsPerPoint))));
        painter.setFont(font);
        painter.setPen(ink);
        const TextAlignment alignment = box->alignment();
        if (m_vertical) {
            // A merged value stays in its one column, as it prints.
            paintVerticalText(painter, area, font, value.text, alignment, !value.merged);
        } else {
            // In the lines the office sets; a merged value stays on one line, and one wider
            // than its box runs on past it as it prints.
            const double lineHeight = horizontalLineEms(font) * value.fontPoints * TwipsPerPoint;
            paintHorizontalText(painter, area, font, value.text, alignment, !value.merged,
                                lineHeight);
        }
        painter.restore();
    }
}

void PreviewOverlay::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void PreviewOverlay::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void PreviewOverlay::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

void PreviewOverlay::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

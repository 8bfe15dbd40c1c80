#include "designer/BoxEdit.h"

#include "design/Fonts.h"
#include "designer/HorizontalText.h"
#include "designer/VerticalText.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <cmath>

BoxEdit::BoxEdit(int number, QWidget* parent) : QTextEdit(parent), m_number(number) {
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame); // the border is painted, so box and viewport coordinates agree
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setLineWrapMode(QTextEdit::WidgetWidth);
    // The text starts at the box's edges, as it prints.
    document()->setDocumentMargin(0);
    connect(this, &QTextEdit::textChanged, this, &BoxEdit::applyLineHeight);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    // See-through: only the outline and the text are drawn, so the line a box is aimed at stays
    // visible under it.
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
    setToolTip(QString::number(number));
    // Undo and redo belong to the whole design, not to one box's text.
    setUndoRedoEnabled(false);
}

void BoxEdit::setText(const QString& text) {
    setPlainText(text);
    // Also when the box's signals are blocked while the text is shown.
    applyLineHeight();
}

void BoxEdit::setVertical(bool vertical) {
    if (m_vertical == vertical)
        return;
    m_vertical = vertical;
    // The box's own horizontal text is kept for typing but not drawn.
    QPalette pal = palette();
    pal.setColor(QPalette::Text, vertical ? QColor(Qt::transparent) : QColor(Qt::black));
    setPalette(pal);
    viewport()->update();
}

void BoxEdit::setKind(BoxKind kind) {
    if (m_kind == kind)
        return;
    m_kind = kind;
    viewport()->update();
}

void BoxEdit::paintVerticalText(QPainter& painter) {
    painter.setPen(Qt::black);
    ::paintVerticalText(painter, QRectF(viewport()->rect()), font(), toPlainText(), m_alignment);
}

void BoxEdit::applyLineHeight() {
    if (m_lineHeight <= 0) // no font shown yet
        return;
    QTextBlockFormat format;
    format.setLineHeight(m_lineHeight, QTextBlockFormat::FixedHeight);
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat now = block.blockFormat();
        if (now.lineHeightType() == QTextBlockFormat::FixedHeight &&
            now.lineHeight() == m_lineHeight)
            continue;
        QTextCursor(block).mergeBlockFormat(format);
    }
}

void BoxEdit::setSelected(bool selected) {
    if (m_selected == selected)
        return;
    m_selected = selected;
    viewport()->update();
}

bool BoxEdit::event(QEvent* event) {
    // Leave the undo and redo keys to the window's shortcuts.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            (key->key() == Qt::Key_Y && key->modifiers() == Qt::ControlModifier)) {
            event->ignore();
            return false;
        }
    }
    return QTextEdit::event(event);
}

void BoxEdit::setGeometryTwips(float left, float top, float width, float height) {
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    showGeometry();
}

void BoxEdit::setZoom(const SurfaceZoom& zoom) {
    m_zoom = zoom;
    showGeometry();
    showFont();
}

void BoxEdit::setFontName(const QString& name) {
    m_fontName = name;
    showFont();
}

void BoxEdit::setFontSize(FontPoints points) {
    m_fontSize = points;
    showFont();
}

void BoxEdit::setAlignment(TextAlignment alignment) {
    m_alignment = alignment;
    showAlignment();
}

BoxZone BoxEdit::zoneAt(double x, double y) const {
    return boxZoneAt(x, y, m_width, m_height, edgeBandFor(m_zoom.twipsPerPixel()));
}

QString BoxEdit::readout() const {
    const QString alignment = m_alignment == TextAlignment::Left    ? QStringLiteral("左对齐")
                              : m_alignment == TextAlignment::Right ? QStringLiteral("右对齐")
                                                                    : QStringLiteral("居中");
    return QStringLiteral("NO:%1,%2,%3,%4")
        .arg(m_number)
        .arg(m_fontName, fontSizeCaption(m_fontSize.toText()), alignment);
}

void BoxEdit::paintEvent(QPaintEvent* event) {
    QTextEdit::paintEvent(event);
    QPainter painter(viewport());
    if (m_vertical)
        paintVerticalText(painter);
    const QRect r = viewport()->rect();
    const QColor accent(0, 120, 215);
    if (m_selected) {
        painter.setPen(QPen(accent, 2));
        painter.drawRect(r.adjusted(1, 1, -1, -1));
    } else {
        // A photo or code box in dashes, so that it stands apart from the text boxes at a glance.
        painter.setPen(
            QPen(QColor(70, 70, 70), 1, m_kind == BoxKind::Text ? Qt::SolidLine : Qt::DashLine));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
    // The box number in a corner badge: shown only here, never printed or saved. It follows
    // the zoom within sizes that stay readable and leave small boxes visible.
    const int badgePixels = int(std::clamp(9 * m_zoom.factor(), 7.0, 14.0));
    QFont badgeFont(QStringLiteral("WenQuanYi Micro Hei"));
    badgeFont.setPixelSize(badgePixels);
    painter.setFont(badgeFont);
    const QString number = QString::number(m_number);
    const int badgeWidth = painter.fontMetrics().horizontalAdvance(number) + 4;
    const QRect badge(r.left() + 1, r.top() + 1, badgeWidth, badgePixels + 2);
    painter.fillRect(badge, QColor(0, 90, 170, m_selected ? 230 : 150));
    painter.setPen(Qt::white);
    painter.drawText(badge, Qt::AlignCenter, number);
    // The kind of a photo or code box in the opposite corner, in the same small type.
    if (m_kind != BoxKind::Text) {
        const QString kind = boxKindName(m_kind);
        const int kindWidth = painter.fontMetrics().horizontalAdvance(kind) + 4;
        const QRect caption(r.right() - kindWidth, r.top() + 1, kindWidth, badgePixels + 2);
        painter.fillRect(caption, QColor(150, 70, 0, m_selected ? 230 : 170));
        painter.setPen(Qt::white);
        painter.drawText(caption, Qt::AlignCenter, kind);
    }
    // Handles on the selected box, as wide as the bands they mark: the left one moves it, the
    // others size it.
    if (m_selected) {
        const int h = int(edgeBandFor(m_zoom.twipsPerPixel()) / m_zoom.twipsPerPixel());
        const QPoint c = r.center();
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        for (const QPoint& at :
             {QPoint(r.left(), c.y() - h / 2), QPoint(r.right() - h + 1, c.y() - h / 2),
              QPoint(c.x() - h / 2, r.top()), QPoint(c.x() - h / 2, r.bottom() - h + 1)})
            painter.drawRect(QRect(at, QSize(h, h)));
    }
}

void BoxEdit::showGeometry() {
    const QRect shown = m_zoom.toScreen(QRectF(m_left, m_top, m_width, m_height));
    // Keep at least one pixel so that a tiny box can still be seen and picked.
    setGeometry(shown.x(), shown.y(), std::max(1, shown.width()), std::max(1, shown.height()));
}

void BoxEdit::showFont() {
    QFont f(m_fontName);
    // Sizes are points on a 96 dpi surface at the zoom, the scale of the box geometry; a size
    // the font cannot take (zero or less) is shown at the smallest size instead.
    const double pixels = std::max(1.0, m_fontSize.toDouble() * 96.0 / 72.0 * m_zoom.factor());
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    f.setPointSizeF(pixels * 72.0 / dpi);
    setFont(f);
    document()->setDefaultFont(f);
    m_lineHeight = horizontalLineEms(f) * pixels;
    applyLineHeight();
}

void BoxEdit::showAlignment() {
    Qt::Alignment a = m_alignment == TextAlignment::Right    ? Qt::AlignRight
                      : m_alignment == TextAlignment::Centre ? Qt::AlignHCenter
                                                             : Qt::AlignLeft;
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(a);
    document()->setDefaultTextOption(option);
}

#include "designer/DesignSurface.h"

#include "design/DesignUnits.h"
#include "designer/BoxEdit.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <cmath>

namespace {
constexpr double TwipsPerPixel = 15;

int toPixels(double twips) {
    return int(std::lround(twips / TwipsPerPixel));
}

Qt::CursorShape cursorFor(BoxZone zone) {
    switch (zone) {
    case BoxZone::LeftBand:
        return Qt::SizeAllCursor;
    case BoxZone::RightBand:
        return Qt::SizeHorCursor;
    case BoxZone::TopBand:
    case BoxZone::BottomBand:
        return Qt::SizeVerCursor;
    case BoxZone::Inside:
        break;
    }
    return Qt::IBeamCursor;
}
} // namespace

DesignSurface::DesignSurface(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DesignSurface"));
    // Created before the boxes so they lie over it.
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setScaledContents(true);
    m_boxes.resize(MaxBoxes);
    for (int slot = 0; slot < MaxBoxes; ++slot) {
        auto* box = new BoxEdit(slot + 1, this);
        box->setObjectName(QStringLiteral("Text1_%1").arg(slot));
        box->viewport()->installEventFilter(this);
        m_boxes[slot] = box;
    }
}

void DesignSurface::setPictureTwips(int width, int height) {
    m_pictureWidthTwips = width;
    m_pictureHeightTwips = height;
    m_image->setGeometry(toPixels(PictureOrigin.x()), toPixels(PictureOrigin.y()),
                         std::max(0, toPixels(width)), std::max(0, toPixels(height)));
}

void DesignSurface::showPicture(const QImage& image) {
    m_picture = image;
    m_image->setPixmap(QPixmap::fromImage(image));
}

void DesignSurface::showBox(int slot, const FieldBox& box) {
    BoxEdit* edit = m_boxes[slot];
    edit->setGeometryTwips(box.left, box.top, box.width, box.height);
    if (edit->text() != box.text)
        edit->setText(box.text);
    edit->setFontName(box.fontName);
    edit->setFontSize(box.fontSize);
    edit->setAlignmentCode(box.alignment);
    edit->setVisible(box.visible);
}

FieldBox DesignSurface::boxAt(int slot) const {
    const BoxEdit* edit = m_boxes[slot];
    FieldBox box;
    box.number = slot + 1;
    box.left = edit->leftTwips();
    box.top = edit->topTwips();
    box.width = edit->widthTwips();
    box.height = edit->heightTwips();
    box.text = edit->text();
    box.fontName = edit->fontName();
    box.fontSize = edit->fontSize();
    box.alignment = edit->alignmentCode();
    box.visible = !edit->isHidden();
    return box;
}

// ---------------------------------------------------------------------------------------------
// Mouse on the boxes

bool DesignSurface::Text1_MouseDown(int index, Qt::MouseButton button, QPointF position) {
    if (button != Qt::LeftButton)
        return false;
    BoxEdit* box = m_boxes[index];
    m_dragAnchor = position;
    const BoxZone zone = box->zoneAt(position.x(), position.y());
    m_dragMode = dragModeFor(zone);
    if (m_dragMode == DragMode::None)
        return false; // the press acts on the text
    box->viewport()->setCursor(cursorFor(zone));
    m_dragBox = index;
    box->setFocus(Qt::MouseFocusReason);
    return true;
}

bool DesignSurface::Text1_MouseMove(int index, Qt::MouseButtons buttons, QPointF position) {
    BoxEdit* box = m_boxes[index];
    if (m_dragMode != DragMode::None) {
        if (index != m_dragBox)
            return false;
        // A release that never arrived (the button let go outside the program, a dialog in
        // between) ends the drag instead of leaving the box stuck to the pointer.
        if (!(buttons & Qt::LeftButton)) {
            endDrag(index);
            return true;
        }
        const BoxGeometry before{box->leftTwips(), box->topTwips(), box->widthTwips(),
                                 box->heightTwips()};
        const DragStep step = dragStep(m_dragMode, before, m_dragAnchor, position);
        m_dragAnchor = step.anchor;
        const BoxGeometry& g = step.geometry;
        box->setGeometryTwips(g.left, g.top, g.width, g.height);
        return true;
    }
    if (buttons != Qt::NoButton)
        return false;
    const BoxZone zone = box->zoneAt(position.x(), position.y());
    box->viewport()->setCursor(cursorFor(zone));
    if (zone == BoxZone::Inside)
        box->setToolTip(box->readout());
    return false;
}

bool DesignSurface::Text1_MouseUp(int index, Qt::MouseButton button, QPointF) {
    if (button != Qt::LeftButton)
        return false;
    const bool dragging = m_dragMode != DragMode::None;
    endDrag(index);
    return dragging;
}

void DesignSurface::endDrag(int index) {
    m_boxes[index]->viewport()->setCursor(Qt::IBeamCursor);
    if (m_dragBox >= 0 && m_dragBox != index)
        m_boxes[m_dragBox]->viewport()->setCursor(Qt::IBeamCursor);
    m_dragMode = DragMode::None;
    m_dragBox = -1;
}

bool DesignSurface::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        int index = -1;
        for (int slot = 0; slot < m_boxes.size(); ++slot)
            if (watched == m_boxes[slot]->viewport())
                index = slot;
        if (index < 0)
            break;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint inBox = m_boxes[index]->viewport()->mapTo(m_boxes[index], QPoint(0, 0));
        const QPointF twips = (mouse->position() + QPointF(inBox)) * TwipsPerPixel;
        if (event->type() == QEvent::MouseMove)
            return Text1_MouseMove(index, mouse->buttons(), twips);
        if (event->type() == QEvent::MouseButtonRelease)
            return Text1_MouseUp(index, mouse->button(), twips);
        return Text1_MouseDown(index, mouse->button(), twips);
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

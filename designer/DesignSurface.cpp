#include "designer/DesignSurface.h"

#include "design/DesignUnits.h"
#include "designer/BoxEdit.h"
#include "designer/ScanGuides.h"
#include "scan/BlankPlacement.h"

#include <QApplication>
#include <QFocusEvent>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QSignalBlocker>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace {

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
        box->installEventFilter(this);
        // showBox puts its text in with the box's signals blocked: what arrives here is the
        // user's.
        connect(box, &QTextEdit::textChanged, this,
                [this, slot] { emit boxTextEdited(slot, m_boxes[slot]->text()); });
        m_boxes[slot] = box;
    }
    m_guides = new ScanGuides(this);
    m_guides->stackUnder(m_boxes[0]);
    m_reread = new QTimer(this);
    m_reread->setSingleShot(true);
    m_reread->setInterval(150);
    connect(m_reread, &QTimer::timeout, this, &DesignSurface::rereadPicture);
}

void DesignSurface::setZoom(double factor) {
    const SurfaceZoom zoom(factor);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    for (BoxEdit* box : m_boxes)
        box->setZoom(m_zoom);
    layoutPicture();
    // Meanwhile the picture area stretches the picture it has.
    refreshPicture();
}

void DesignSurface::setPictureTwips(int width, int height) {
    m_pictureWidthTwips = width;
    m_pictureHeightTwips = height;
    const QSize before = m_image->size();
    layoutPicture();
    // A scan is read at the size it is shown at: read it again for the new size.
    if (!m_picturePath.isEmpty() && m_image->size() != before)
        rereadPicture();
}

void DesignSurface::layoutPicture() {
    const QRect picture =
        m_zoom.toScreen(QRectF(PictureOrigin, QSizeF(m_pictureWidthTwips, m_pictureHeightTwips)));
    m_image->setGeometry(picture.x(), picture.y(), std::max(0, picture.width()),
                         std::max(0, picture.height()));
    m_guides->setGeometry(m_image->geometry());
    const int margin = SurfaceZoom::MarginPixels;
    resize(m_image->geometry().right() + 1 + margin, m_image->geometry().bottom() + 1 + margin);
}

QSize DesignSurface::shownPictureSize() const {
    const qreal ratio = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
    return (QSizeF(m_image->size()) * ratio).toSize();
}

void DesignSurface::refreshPicture() {
    if (!m_picturePath.isEmpty() && m_picture.size() != shownPictureSize())
        m_reread->start();
}

void DesignSurface::rereadPicture() {
    m_reread->stop();
    if (m_picturePath.isEmpty())
        return;
    const QImage image = readPicture(m_picturePath);
    if (image.isNull())
        return; // the file went away: keep showing what was read
    m_picture = image;
    m_image->setPixmap(QPixmap::fromImage(image));
}

void DesignSurface::setBlanks(const std::vector<scan::Blank>& blanks, QSizeF pageMm) {
    m_blanks = blanks;
    m_guides->setBlanks(blanks, pageMm);
}

void DesignSurface::setVertical(bool vertical) {
    for (BoxEdit* box : m_boxes)
        box->setVertical(vertical);
}

void DesignSurface::restorePicture(const QImage& image, const QString& path) {
    m_picture = image;
    m_picturePath = path;
    m_image->setPixmap(QPixmap::fromImage(image));
    // Taken at another zoom: read it again at the size it is shown at now.
    refreshPicture();
}

QImage DesignSurface::readPicture(const QString& path) const {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true); // a .dib is a bitmap
    const QSize shown = shownPictureSize();
    const QSize full = reader.size();
    if (full.isValid() && !shown.isEmpty() &&
        (full.width() > shown.width() || full.height() > shown.height()))
        reader.setScaledSize(shown.boundedTo(full));
    // Readers that cannot scale while decoding (PNG, TIFF) hold the whole scan for a moment; a
    // 600 dpi form is larger than Qt's default limit for that.
    const int limit = QImageReader::allocationLimit();
    if (limit > 0) // 0: no limit at all
        QImageReader::setAllocationLimit(std::max(limit, 1024));
    const QImage image = reader.read();
    QImageReader::setAllocationLimit(limit);
    return image;
}

void DesignSurface::showBox(int slot, const FieldBox& box) {
    BoxEdit* edit = m_boxes[slot];
    edit->setGeometryTwips(box.left, box.top, box.width, box.height);
    if (edit->text() != box.text) {
        const QSignalBlocker shown(edit);
        edit->setText(box.text);
    }
    // A box the user is typing in keeps its cursor: only what differs is shown again.
    if (edit->fontName() != box.fontName)
        edit->setFontName(box.fontName);
    if (!(edit->fontSize() == box.fontSize))
        edit->setFontSize(box.fontSize);
    if (edit->alignment() != box.alignment)
        edit->setAlignment(box.alignment);
    edit->setKind(box.kind);
    edit->setVisible(box.visible);
}

// ---------------------------------------------------------------------------------------------
// Mouse on the boxes

bool DesignSurface::boxMousePress(int index, Qt::MouseButton button, QPointF position,
                                  bool doubleClick) {
    if (button != Qt::LeftButton)
        return false;
    BoxEdit* box = m_boxes[index];
    m_dragAnchor = position;
    m_pendingMove = false;
    const BoxZone zone = box->zoneAt(position.x(), position.y());
    m_dragMode = dragModeFor(zone);
    if (m_dragMode == DragMode::None) {
        // Inside a box that is not selected yet a press picks the box up: a click selects it,
        // and the pointer moving on with the button down moves it. Inside the selected box (and
        // on a double-click) the press acts on the text.
        if (index != m_selected && !doubleClick) {
            selectBox(index, false);
            m_pendingMove = true;
            m_dragBox = index;
            box->setFocus(Qt::MouseFocusReason);
            return true;
        }
        selectBox(index, true);
        return false;
    }
    selectBox(index, false);
    box->viewport()->setCursor(cursorFor(zone));
    m_dragBox = index;
    m_dragGeometry = {box->leftTwips(), box->topTwips(), box->widthTwips(), box->heightTwips()};
    m_dragShown = m_dragGeometry;
    box->setFocus(Qt::MouseFocusReason);
    return true;
}

bool DesignSurface::boxMouseMove(int index, Qt::MouseButtons buttons, QPointF position,
                                 Qt::KeyboardModifiers modifiers) {
    BoxEdit* box = m_boxes[index];
    if (m_pendingMove && index == m_dragBox) {
        if (!(buttons & Qt::LeftButton)) {
            m_pendingMove = false;
            m_dragBox = -1;
            return true;
        }
        // The press becomes a move once the pointer has gone as far as a drag needs.
        const QPointF travel = (position - m_dragAnchor) / m_zoom.twipsPerPixel();
        if (travel.manhattanLength() < QApplication::startDragDistance())
            return true;
        m_pendingMove = false;
        m_dragMode = DragMode::Move;
        m_dragGeometry = {box->leftTwips(), box->topTwips(), box->widthTwips(), box->heightTwips()};
        m_dragShown = m_dragGeometry;
        box->viewport()->setCursor(cursorFor(BoxZone::LeftBand));
    }
    if (m_dragMode != DragMode::None) {
        if (index != m_dragBox)
            return false;
        // A release that never arrived (the button let go outside the program, a dialog in
        // between) ends the drag instead of leaving the box stuck to the pointer.
        if (!(buttons & Qt::LeftButton)) {
            endDrag(index);
            return true;
        }
        const DragStep step = dragStep(m_dragMode, m_dragGeometry, m_dragAnchor, position);
        m_dragAnchor = step.anchor;
        m_dragGeometry =
            m_dragMode == DragMode::Move ? keepReachable(step.geometry) : step.geometry;
        bool snapped = false;
        m_dragShown = m_dragGeometry;
        if (m_snapping && !(modifiers & Qt::AltModifier) && !m_blanks.empty()) {
            const BoxGeometry& raw = m_dragGeometry;
            const scan::Snap snap = scan::snapWhileDragging(
                twipsToPageMm(QRectF(raw.left, raw.top, raw.width, raw.height)),
                m_dragMode == DragMode::Move, m_blanks);
            if (snap.snapped) {
                const QRectF twips = pageMmToTwips(snap.boxMm);
                m_dragShown = {float(twips.left()), float(twips.top()), float(twips.width()),
                               float(twips.height())};
                snapped = true;
            }
        }
        const BoxGeometry& g = m_dragShown;
        box->setGeometryTwips(g.left, g.top, g.width, g.height);
        emit dragShown(index, g, snapped);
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

bool DesignSurface::boxMouseRelease(int index, Qt::MouseButton button, QPointF) {
    if (button != Qt::LeftButton)
        return false;
    if (m_pendingMove) {
        // A click that selected the box: typing goes on at the end of its text.
        m_pendingMove = false;
        m_dragBox = -1;
        m_boxes[index]->moveCursor(QTextCursor::End);
        return true;
    }
    const bool dragging = m_dragMode != DragMode::None;
    endDrag(index);
    return dragging;
}

void DesignSurface::endDrag(int index) {
    m_boxes[index]->viewport()->setCursor(Qt::IBeamCursor);
    if (m_dragBox >= 0 && m_dragBox != index)
        m_boxes[m_dragBox]->viewport()->setCursor(Qt::IBeamCursor);
    const DragMode mode = m_dragMode;
    const int dragged = m_dragBox;
    m_pendingMove = false;
    m_dragMode = DragMode::None;
    m_dragBox = -1;
    if (mode != DragMode::None && dragged >= 0)
        emit boxDragged(dragged, m_dragShown, mode);
}

void DesignSurface::selectBox(int slot, bool typing) {
    if (m_selected >= 0 && m_selected != slot)
        m_boxes[m_selected]->setSelected(false);
    m_selected = slot;
    m_typing = typing;
    if (slot >= 0)
        m_boxes[slot]->setSelected(true);
    emit selectionChanged(slot);
}

BoxGeometry DesignSurface::keepReachable(const BoxGeometry& box) const {
    const QRectF picture(PictureOrigin, QSizeF(m_pictureWidthTwips, m_pictureHeightTwips));
    return ::keepReachable(box, picture, edgeBandFor(m_zoom.twipsPerPixel()));
}

int DesignSurface::slotOf(QObject* watched) const {
    for (int slot = 0; slot < m_boxes.size(); ++slot)
        if (watched == m_boxes[slot])
            return slot;
    return -1;
}

bool DesignSurface::boxKeyPress(int slot, QKeyEvent* key) {
    if (slot != m_selected)
        return false;
    if (m_typing) {
        if (key->key() == Qt::Key_Escape)
            m_typing = false;
        return false;
    }
    BoxEdit* box = m_boxes[slot];
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) {
        const float step = modifiers == Qt::ShiftModifier ? ShiftArrowStepTwips : ArrowStepTwips;
        float dx = 0;
        float dy = 0;
        switch (key->key()) {
        case Qt::Key_Left:
            dx = -step;
            break;
        case Qt::Key_Right:
            dx = step;
            break;
        case Qt::Key_Up:
            dy = -step;
            break;
        case Qt::Key_Down:
            dy = step;
            break;
        default:
            break;
        }
        if (dx != 0 || dy != 0) {
            const BoxGeometry g = keepReachable({box->leftTwips() + dx, box->topTwips() + dy,
                                                 box->widthTwips(), box->heightTwips()});
            box->setGeometryTwips(g.left, g.top, g.width, g.height);
            emit boxNudged(slot, g);
            return true;
        }
    }
    if (key->key() == Qt::Key_Delete && modifiers == Qt::NoModifier) {
        box->setText(QString());
        return true;
    }
    // Anything typed starts typing in the box.
    if (!key->text().isEmpty() && key->text().at(0).isPrint())
        m_typing = true;
    return false;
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
        // Taken from the box's own twips rather than its whole-pixel place on screen, so a
        // pointer move of n pixels is n pixels' worth of twips at every zoom.
        // A dragged box may be shown put onto a blank: the drag goes on from where the pointer
        // has taken it.
        const BoxEdit* box = m_boxes[index];
        const QPointF onSurface = box->viewport()->mapTo(this, mouse->position());
        const bool dragged = m_dragMode != DragMode::None && index == m_dragBox;
        const QPointF boxAt = dragged ? QPointF(m_dragGeometry.left, m_dragGeometry.top)
                                      : QPointF(box->leftTwips(), box->topTwips());
        const QPointF twips = m_zoom.toTwips(onSurface) - boxAt;
        if (event->type() == QEvent::MouseMove)
            return boxMouseMove(index, mouse->buttons(), twips, mouse->modifiers());
        if (event->type() == QEvent::MouseButtonRelease)
            return boxMouseRelease(index, mouse->button(), twips);
        return boxMousePress(index, mouse->button(), twips,
                             event->type() == QEvent::MouseButtonDblClick);
    }
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (!(wheel->modifiers() & Qt::ControlModifier))
            break;
        for (const BoxEdit* box : m_boxes)
            if (watched == box->viewport()) {
                emit zoomWheel(wheel->angleDelta().y(),
                               box->viewport()->mapTo(this, wheel->position()));
                return true;
            }
        break;
    }
    case QEvent::FocusIn: {
        const int slot = slotOf(watched);
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (slot >= 0 && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason))
            selectBox(slot);
        break;
    }
    case QEvent::KeyPress: {
        const int slot = slotOf(watched);
        if (slot >= 0)
            return boxKeyPress(slot, static_cast<QKeyEvent*>(event));
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

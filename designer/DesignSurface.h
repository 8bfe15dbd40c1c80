#pragma once

#include "design/BoxDrag.h"
#include "design/FieldBox.h"
#include "design/SurfaceZoom.h"
#include "scan/BlankFinder.h"

#include <QImage>
#include <QPointF>
#include <QVector>
#include <QWidget>

#include <vector>

class BoxEdit;
class QKeyEvent;
class QLabel;
class QTimer;
class ScanGuides;

// The design surface: the picture of the blank form and the 20 text boxes over
// it, with the mouse protocol that moves and sizes the boxes. The design is in twips; zoom()
// alone says where twips appear on screen (15 twips to the pixel at 100 %), and everything that
// maps between the two goes through it. The surface is as large as the picture and its margins.
class DesignSurface : public QWidget {
    Q_OBJECT

public:
    explicit DesignSurface(QWidget* parent = nullptr);

    const SurfaceZoom& zoom() const { return m_zoom; }
    // Shows the design at another zoom; the boxes keep their twips. A scan is read again at its
    // new size shortly after, so a run of zoom steps reads it once.
    void setZoom(double factor);
    QPointF twipsToScreen(QPointF twips) const { return m_zoom.toScreen(twips); }
    QPointF screenToTwips(QPointF pixels) const { return m_zoom.toTwips(pixels); }

    QLabel* pictureArea() const { return m_image; }
    const QVector<BoxEdit*>& boxes() const { return m_boxes; }
    BoxEdit* box(int slot) const { return m_boxes[slot]; }

    // The picture area's size in twips; the picture is stretched to fill it.
    void setPictureTwips(int width, int height);
    int pictureWidthTwips() const { return m_pictureWidthTwips; }
    int pictureHeightTwips() const { return m_pictureHeightTwips; }

    // Puts back a picture as it was shown, with the file it was read from.
    void restorePicture(const QImage& image, const QString& path);
    const QString& picturePath() const { return m_picturePath; }
    const QImage& picture() const { return m_picture; }
    // Reads a picture file by its content, at the size it is shown at in device pixels, so a
    // scan of any size loads quickly and shows sharp (it is read again when the picture area
    // changes size); a null image when the file does not read as a picture.
    QImage readPicture(const QString& path) const;
    // Reads a scan again when the device pixels it is shown in have changed (the window went to
    // a screen of another scale).
    void refreshPicture();

    // Shows a slot's box as the design holds it.
    void showBox(int slot, const FieldBox& box);

    DragMode dragMode() const { return m_dragMode; }

    // The blanks found on the page (page millimetres, the page stretched over the picture area),
    // drawn as faint guides while they are shown. While snapping is on (and Alt is not held) a
    // dragged or sized box goes onto a blank it comes near.
    void setBlanks(const std::vector<scan::Blank>& blanks, QSizeF pageMm);
    const std::vector<scan::Blank>& blanks() const { return m_blanks; }
    void setSnapping(bool on) { m_snapping = on; }
    bool snapping() const { return m_snapping; }
    // Over the picture, under the boxes: the blank guides and a found page's outline.
    ScanGuides* guides() const { return m_guides; }

    // Shows every box's text vertically (竖排) or horizontally.
    void setVertical(bool vertical);

    // The box the keyboard acts on (-1: none): the box last pressed or reached with Tab. While
    // it is selected and not being typed in, the arrow keys move it by one pixel at 100 %
    // (15 twips), with Shift by 10 pixels, and Delete empties its text. A press inside a box
    // that is not selected selects it, and a drag from there moves it; a click inside the
    // selected box, a double-click or a typed character starts typing; Escape ends it.
    int selectedBox() const { return m_selected; }
    void selectBox(int slot, bool typing = false);
    bool isTyping() const { return m_typing; }

    static constexpr float ArrowStepTwips = 15;
    static constexpr float ShiftArrowStepTwips = 150;

signals:
    // The mouse wheel turned with Ctrl held over a box; `at` is the pointer on the surface.
    void zoomWheel(int angleDelta, QPointF at);
    // A drag of box `slot` has ended with the box at `geometry` (it may be where it was).
    void boxDragged(int slot, BoxGeometry geometry, DragMode mode);
    // The arrow keys moved box `slot` to `geometry`.
    void boxNudged(int slot, BoxGeometry geometry);
    // The user changed the text of box `slot` (typing, Delete); never sent for a text showBox
    // puts in.
    void boxTextEdited(int slot, const QString& text);
    // Where a drag shows box `slot` now, after each step; snapped: put onto a blank.
    void dragShown(int slot, BoxGeometry geometry, bool snapped);
    // A box was pressed or reached with Tab.
    void selectionChanged(int slot);

public:
    // The mouse on box `index`, positions in twips relative to that box. Each returns true when
    // the event belongs to the drag and the text box must not act on it.
    bool boxMousePress(int index, Qt::MouseButton button, QPointF position,
                       bool doubleClick = false);
    // Alt among the modifiers turns snapping off for the step.
    bool boxMouseMove(int index, Qt::MouseButtons buttons, QPointF position,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    bool boxMouseRelease(int index, Qt::MouseButton button, QPointF position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void endDrag(int index);
    bool boxKeyPress(int slot, QKeyEvent* key);
    int slotOf(QObject* watched) const;
    // A moved box keeps a handle's width over the picture.
    BoxGeometry keepReachable(const BoxGeometry& box) const;
    // Places the picture area and sizes the surface for the zoom and the page.
    void layoutPicture();
    // The picture's size in device pixels as it is shown.
    QSize shownPictureSize() const;
    void rereadPicture();

    QLabel* m_image = nullptr;
    QVector<BoxEdit*> m_boxes;
    QImage m_picture;
    QString m_picturePath; // empty for a picture drawn in code
    int m_pictureWidthTwips = 0;
    int m_pictureHeightTwips = 0;
    SurfaceZoom m_zoom;
    QTimer* m_reread = nullptr;

    DragMode m_dragMode = DragMode::None;
    int m_dragBox = -1;
    QPointF m_dragAnchor;
    // The dragged box's geometry as the drag arithmetic has it so far, and as it is shown (put
    // onto a blank it came near).
    BoxGeometry m_dragGeometry;
    BoxGeometry m_dragShown;

    ScanGuides* m_guides = nullptr;
    std::vector<scan::Blank> m_blanks;
    bool m_snapping = true;
    // A press inside a box that was not selected: a move once the pointer goes on, else a click.
    bool m_pendingMove = false;

    int m_selected = -1;
    bool m_typing = false;
};

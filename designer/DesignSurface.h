#pragma once

#include "design/BoxDrag.h"
#include "design/FieldBox.h"

#include <QImage>
#include <QPointF>
#include <QVector>
#include <QWidget>

class BoxEdit;
class QLabel;

// The design surface: the picture of the blank form (Image1) and the 20 text boxes (Text1) over
// it, with the mouse protocol that moves and sizes the boxes. Surface coordinates are twips
// shown at 15 twips to the pixel; the picture's top-left corner sits at PictureOrigin.
class DesignSurface : public QWidget {
    Q_OBJECT

public:
    explicit DesignSurface(QWidget* parent = nullptr);

    QLabel* pictureArea() const { return m_image; }
    const QVector<BoxEdit*>& boxes() const { return m_boxes; }
    BoxEdit* box(int slot) const { return m_boxes[slot]; }

    // The picture area's size in twips; the picture is stretched to fill it.
    void setPictureTwips(int width, int height);
    int pictureWidthTwips() const { return m_pictureWidthTwips; }
    int pictureHeightTwips() const { return m_pictureHeightTwips; }

    void showPicture(const QImage& image);
    const QImage& picture() const { return m_picture; }

    // Shows a slot's box as the design holds it, and reads it back.
    void showBox(int slot, const FieldBox& box);
    FieldBox boxAt(int slot) const;

    DragMode dragMode() const { return m_dragMode; }

    // The mouse on box `index`, positions in twips relative to that box. Each returns true when
    // the event belongs to the drag and the text box must not act on it.
    bool Text1_MouseDown(int index, Qt::MouseButton button, QPointF position);
    bool Text1_MouseMove(int index, Qt::MouseButtons buttons, QPointF position);
    bool Text1_MouseUp(int index, Qt::MouseButton button, QPointF position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void endDrag(int index);

    QLabel* m_image = nullptr;
    QVector<BoxEdit*> m_boxes;
    QImage m_picture;
    int m_pictureWidthTwips = 0;
    int m_pictureHeightTwips = 0;

    DragMode m_dragMode = DragMode::None;
    int m_dragBox = -1;
    QPointF m_dragAnchor;
};

#pragma once

#include "codes/CodeSymbol.h"
#include "generate/RecordPreview.h"

#include <QImage>
#include <QList>
#include <QWidget>

#include <optional>

class DesignSurface;

// The record preview drawn over the design surface: the form's picture with each box in use
// showing what it prints, in the face and size it prints in, where the surface places the box
// (so it follows the surface's scale). A value too wide for its box, and a text holding a
// placeholder that names no column, are drawn in red with a red outline. It covers the whole
// surface and takes the mouse, so the design underneath stays as it is while it shows.
// A photo box shows the photo its value names in the photo folder and a code box the code of its
// value, as the merge prints them: fitted whole into the box less its edge, centred, unstretched.
// A box that would print empty (no such photo, a value the code cannot hold) is outlined in red
// dashes, and its tool tip says why.
class PreviewOverlay : public QWidget {
    Q_OBJECT

public:
    explicit PreviewOverlay(DesignSurface* surface);

    struct Item {
        int slot = 0;
        PreviewValue value;
    };
    // Photos are looked up in `photoFolder`.
    void setItems(const QList<Item>& items, bool vertical, const QString& photoFolder = QString());
    const QList<Item>& items() const { return m_items; }

    // What the tool tip over a red box says (empty elsewhere): which value is too wide and by
    // how many millimetres, and which placeholders name no column. `at` is on the overlay.
    QString toolTipAt(QPoint at) const;
    // The legend of the red marks, shown beside the preview's controls.
    static QString legend();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // What a photo or code box shows for its item; nothing and a problem when it prints empty.
    struct Picture {
        QImage photo;
        std::optional<codes::CodeSymbol> code;
        QString problem;
    };
    Picture pictureOf(const Item& item, const QString& photoFolder) const;
    void paintPicture(QPainter& painter, const Picture& picture, const QRectF& box) const;

    DesignSurface* m_surface;
    QList<Item> m_items;
    QList<Picture> m_pictures; // one per item
    bool m_vertical = false;
};

#pragma once

#include "generate/RecordPreview.h"

#include <QList>
#include <QWidget>

class DesignSurface;

// The record preview drawn over the design surface: the form's picture with each box in use
// showing what it prints, in the face and size it prints in, where the surface places the box
// (so it follows the surface's scale). A value too wide for its box, and a text holding a
// placeholder that names no column, are drawn in red with a red outline. It covers the whole
// surface and takes the mouse, so the design underneath stays as it is while it shows.
class PreviewOverlay : public QWidget {
    Q_OBJECT

public:
    explicit PreviewOverlay(DesignSurface* surface);

    struct Item {
        int slot = 0;
        PreviewValue value;
    };
    void setItems(const QList<Item>& items, bool vertical);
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
    DesignSurface* m_surface;
    QList<Item> m_items;
    bool m_vertical = false;
};

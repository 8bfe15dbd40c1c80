#pragma once

#include <QPointF>
#include <QWidget>

#include <functional>

class DesignSurface;
class QComboBox;
class QHBoxLayout;
class QScrollArea;
class QToolButton;

// The design surface in a scrolling view, with the zoom bar below it: fit to window, 100 %,
// smaller, larger and the zoom in a list. The wheel scrolls; Ctrl+wheel zooms around the
// pointer; Ctrl++ (or Ctrl+=), Ctrl+- and Ctrl+0 zoom from anywhere in the window.
class DesignView : public QWidget {
    Q_OBJECT

public:
    // The zoom bar's height, which the window adds below the page.
    static constexpr int BarHeight = 26;

    explicit DesignView(DesignSurface* surface, QWidget* parent = nullptr);

    DesignSurface* surface() const { return m_surface; }
    QScrollArea* scrollArea() const { return m_scroll; }
    QComboBox* zoomBox() const { return m_zoomBox; }
    double zoom() const;

    // Zooms so that the point of the design under `anchor` (in the scroll area's viewport)
    // stays under it.
    void setZoom(double factor, QPointF anchor);
    // Zooms around the middle of the visible part.
    void setZoom(double factor);

    // The size of the scroll area's view when the window has the size the page gives it, at a
    // zoom. A page is centred only in a view larger than that: at its own size the window shows
    // the page where its twips put it.
    void setRestingSize(std::function<QSize(double zoom)> restingSize);

    // Puts a control at the right-hand end of the bar (the record preview's controls).
    void addToBar(QWidget* widget);

public slots:
    void zoomIn();
    void zoomOut();
    void zoomToFit();
    void zoomToActualSize();

signals:
    void zoomChanged(double factor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wheelZoom(int angleDelta, QPointF anchor);
    void showZoom();
    void zoomFromBox();
    void centreSmallPage();

    DesignSurface* m_surface;
    QScrollArea* m_scroll;
    QComboBox* m_zoomBox;
    QHBoxLayout* m_barLayout;
    std::function<QSize(double)> m_restingSize;
    int m_wheelTurn = 0; // eighths of a degree not yet turned into a zoom step
};

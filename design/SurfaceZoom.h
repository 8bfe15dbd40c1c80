#pragma once

#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>

// How the design surface shows the design's twips on screen at a zoom factor: 15 twips to the
// pixel at 100 %, factor times as many pixels otherwise. The page's top-left corner
// (PictureOrigin) keeps its place MarginPixels in from the surface's top-left corner whatever the
// zoom, so at 100 % a surface that starts PictureOrigin - MarginPixels from the window's corner
// shows every box where the window's own twips put it. Only the screen changes with the zoom:
// the design, the drag arithmetic and the settings file stay in twips.
class SurfaceZoom {
public:
    static constexpr double Smallest = 0.25;
    static constexpr double Largest = 4.0;
    static constexpr int MarginPixels = 8;

    SurfaceZoom() = default;
    // A factor outside Smallest..Largest is taken to the nearest end.
    explicit SurfaceZoom(double factor);

    double factor() const { return m_factor; }
    // Whole percent, as the zoom is shown: 0.875 is 88.
    int percent() const;
    // Twips in one screen pixel.
    double twipsPerPixel() const;

    // Lengths.
    double toScreen(double twips) const;
    double toTwips(double pixels) const;
    // Positions on the surface.
    QPointF toScreen(QPointF twips) const;
    QPointF toTwips(QPointF pixels) const;
    // The whole pixels a rectangle in twips covers: its corner and its size each rounded to the
    // nearest pixel.
    QRect toScreen(const QRectF& twips) const;

    // The zoom steps offered, from Smallest to Largest, and the step after or before a factor.
    static const QList<double>& steps();
    static double larger(double factor);
    static double smaller(double factor);
    // The largest zoom, in whole percent, at which a page of pictureTwips and its margins fit in
    // a view of this size.
    static double fitting(QSize view, QSizeF pictureTwips);

    friend bool operator==(const SurfaceZoom&, const SurfaceZoom&) = default;

private:
    double m_factor = 1.0;
};

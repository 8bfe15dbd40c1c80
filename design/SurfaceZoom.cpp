/*
 * Converts between the design's twips and surface pixels at one zoom factor, and chooses zoom
 * factors. Lengths scale by factor / TwipsPerPixel, and positions also subtract PictureOrigin and
 * add MarginPixels so that the page corner stays put. A rectangle's corner and size are rounded
 * separately. The static helpers walk the fixed steps list, and fitting tries whole percents
 * downwards using the same rectangle conversion the page is drawn with.
 */
#include "design/SurfaceZoom.h"

#include "base/OfficeUnits.h"
#include "design/DesignUnits.h"

#include <algorithm>
#include <cmath>

SurfaceZoom::SurfaceZoom(double factor) : m_factor(std::clamp(factor, Smallest, Largest)) {}

int SurfaceZoom::percent() const {
    return int(std::lround(m_factor * 100));
}

double SurfaceZoom::twipsPerPixel() const {
    return TwipsPerPixel / m_factor;
}

double SurfaceZoom::toScreen(double twips) const {
    return twips * m_factor / TwipsPerPixel;
}

double SurfaceZoom::toTwips(double pixels) const {
    return pixels * TwipsPerPixel / m_factor;
}

// At factor 2, the twips point PictureOrigin + (30, 0) is 30 * 2 / 15 = 4 pixels right of the
// margin, so it lands at (12, 8).
QPointF SurfaceZoom::toScreen(QPointF twips) const {
    return {MarginPixels + toScreen(twips.x() - PictureOrigin.x()),
            MarginPixels + toScreen(twips.y() - PictureOrigin.y())};
}

// Inverse of the positional toScreen: toTwips(toScreen(p)) gives back p up to floating-point
// rounding.
QPointF SurfaceZoom::toTwips(QPointF pixels) const {
    return {PictureOrigin.x() + toTwips(pixels.x() - MarginPixels),
            PictureOrigin.y() + toTwips(pixels.y() - MarginPixels)};
}

// The size is rounded from the length, not from the rounded far corner, so a box keeps its pixel
// size as it moves. Two boxes that meet in twips may overlap or part by a pixel.
QRect SurfaceZoom::toScreen(const QRectF& twips) const {
    const QPointF corner = toScreen(twips.topLeft());
    return {int(std::lround(corner.x())), int(std::lround(corner.y())),
            int(std::lround(toScreen(twips.width()))), int(std::lround(toScreen(twips.height())))};
}

const QList<double>& SurfaceZoom::steps() {
    static const QList<double> all{0.25, 0.33, 0.5,  0.67, 0.75, 0.9, 1.0, 1.1,
                                   1.25, 1.5,  1.75, 2.0,  2.5,  3.0, 4.0};
    return all;
}

double SurfaceZoom::larger(double factor) {
    // A factor a hair below a step (a fitted zoom, a rounding) does not stop short of it.
    for (double step : steps())
        if (step > factor + 1e-6)
            return step;
    return Largest;
}

// Mirrors larger from the top of the list: smaller(0.5) is 0.33, and smaller(0.25) falls through
// to Smallest.
double SurfaceZoom::smaller(double factor) {
    const QList<double>& all = steps();
    for (auto step = all.crbegin(); step != all.crend(); ++step)
        if (*step < factor - 1e-6)
            return *step;
    return Smallest;
}

double SurfaceZoom::fitting(QSize view, QSizeF pictureTwips) {
    // Measures the page with the same rounding toScreen(QRectF) draws it with, so the chosen zoom
    // never overflows the view by a rounding pixel.
    const auto fits = [&](int percent) {
        const QSize picture =
            SurfaceZoom(percent / 100.0).toScreen(QRectF(PictureOrigin, pictureTwips)).size();
        return picture.width() + 2 * MarginPixels <= view.width() &&
               picture.height() + 2 * MarginPixels <= view.height();
    };
    const int smallest = SurfaceZoom(Smallest).percent();
    // Tries 400 % down to 26 %; the first that fits wins, e.g. 87 gives 0.87, which is not one of
    // the steps. When none fits, Smallest is returned without being checked.
    for (int percent = SurfaceZoom(Largest).percent(); percent > smallest; --percent)
        if (fits(percent))
            return percent / 100.0;
    return Smallest;
}

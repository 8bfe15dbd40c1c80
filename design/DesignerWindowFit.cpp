/*
 * Works out the designer window's client size at a zoom from its 100 % layout. pictureAt scales
 * the picture rectangle through SurfaceZoom, and clientAt adds the picture's change in size to the
 * 100 % client area. openingZoom and openingFrame use clientAt to pick a zoom that fits the screen
 * and to place the window there.
 */
#include "design/DesignerWindowFit.h"

#include "design/DesignUnits.h"
#include "design/SurfaceZoom.h"

#include <algorithm>

DesignerWindowFit::DesignerWindowFit(QSize pageClient, QSizeF pictureTwips, int panelHeight,
                                     int barHeight)
    : m_pageClient(pageClient), m_pictureTwips(pictureTwips), m_panelHeight(panelHeight),
      m_barHeight(barHeight) {}

QSize DesignerWindowFit::pictureAt(double zoom) const {
    return SurfaceZoom(zoom).toScreen(QRectF(PictureOrigin, m_pictureTwips)).size();
}

QSize DesignerWindowFit::clientAt(double zoom) const {
    const QSize actual = pictureAt(zoom);
    const QSize full = pictureAt(1.0);
    // Only the picture's change from its 100 % width is added, so at zoom 1 the width equals
    // pageClient's.
    const int width = m_pageClient.width() + actual.width() - full.width();
    // A page lower than the panel sits in the panel's height at 100 %; zoomed, it needs only its
    // margins. A higher page keeps the room below it that the page size gives.
    const int pageHeight = m_pageClient.height() > m_panelHeight
                               ? m_pageClient.height() + actual.height() - full.height()
                               : actual.height() + 2 * SurfaceZoom::MarginPixels;
    return {width, std::max(m_panelHeight, pageHeight) + m_barHeight};
}

double DesignerWindowFit::openingZoom(QSize available, QMargins frame) const {
    const QSize room = available.shrunkBy(frame);
    const auto fits = [&](double zoom) {
        const QSize client = clientAt(zoom);
        return client.width() <= room.width() && client.height() <= room.height();
    };
    if (fits(1.0))
        return 1.0;
    const int smallest = SurfaceZoom(SurfaceZoom::Smallest).percent();
    // Whole percents are tried from 99 downward, so the first that fits is the largest. When none
    // above the smallest fits, the smallest zoom is returned whether or not it fits.
    for (int percent = 99; percent > smallest; --percent)
        if (fits(percent / 100.0))
            return percent / 100.0;
    return SurfaceZoom::Smallest;
}

QRect DesignerWindowFit::openingFrame(double zoom, const QRect& available, QMargins frame) const {
    const QSize client = clientAt(zoom).boundedTo(available.size().shrunkBy(frame));
    QRect outer(QPoint(0, 0), client.grownBy(frame));
    outer.moveCenter(available.center());
    return outer;
}

#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QSizeF>

// The designer window's size at a zoom, in screen pixels. At 100 % the client area is the one the
// page size gives the window (the panel on the left, the page beside it) with the zoom bar below
// the page; at other zooms the page's part grows or shrinks with the picture, and the client area
// is never lower than the panel.
class DesignerWindowFit {
public:
    // pageClient: the client area the page size gives the window, without the zoom bar.
    // panelHeight: the lowest client height the panel needs. barHeight: the zoom bar's height.
    DesignerWindowFit(QSize pageClient, QSizeF pictureTwips, int panelHeight, int barHeight);

    QSize clientAt(double zoom) const;

    // The zoom the window opens at on a screen whose free area is `available`, `frame` being
    // what the window's border and title bar add: 100 % when the whole window fits, otherwise
    // the largest whole percent at which it fits (never below the smallest zoom).
    double openingZoom(QSize available, QMargins frame) const;

    // Where the window opens, frame included: its size at `zoom`, cut to the free area, centred
    // on it.
    QRect openingFrame(double zoom, const QRect& available, QMargins frame) const;

private:
    QSize pictureAt(double zoom) const;

    QSize m_pageClient;
    QSizeF m_pictureTwips;
    int m_panelHeight;
    int m_barHeight;
};

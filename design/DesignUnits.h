#pragma once

#include <QPoint>
#include <QRectF>

#include <cmath>

// Units of the design surface. Box geometry is in twips (1/1440 inch, 20 twips to the point),
// page size and offset in millimetres.

// One millimetre of the page on the design surface. Kept in single precision on purpose: every
// conversion multiplies by this float (56.70000076293945 as a double), so results match the
// designs users already have.
inline constexpr float TwipsPerMillimetre = 56.7f;

// The page's top-left corner on the design surface, in twips. It does not move when the page
// size changes.
inline constexpr QPoint PictureOrigin{2040, 120};

// A design always has exactly this many box slots.
inline constexpr int MaxBoxes = 20;

// A rectangle of the design surface in twips as millimetres on the page (from its top-left
// corner), and back in whole twips.
inline QRectF twipsToPageMm(const QRectF& twips) {
    return {(twips.left() - PictureOrigin.x()) / TwipsPerMillimetre,
            (twips.top() - PictureOrigin.y()) / TwipsPerMillimetre,
            twips.width() / TwipsPerMillimetre, twips.height() / TwipsPerMillimetre};
}
inline QRectF pageMmToTwips(const QRectF& mm) {
    const double left = std::round(mm.left() * TwipsPerMillimetre + PictureOrigin.x());
    const double top = std::round(mm.top() * TwipsPerMillimetre + PictureOrigin.y());
    const double right = std::round(mm.right() * TwipsPerMillimetre + PictureOrigin.x());
    const double bottom = std::round(mm.bottom() * TwipsPerMillimetre + PictureOrigin.y());
    return {left, top, right - left, bottom - top};
}

#pragma once

#include <QPoint>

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

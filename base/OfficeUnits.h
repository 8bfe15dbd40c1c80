#pragma once

#include <QString>

#include <cmath>
#include <cstdint>

// Windows and designs are laid out in twips (1/1440 inch): 15 make one pixel at 96 dots per inch,
// 20 one point.
inline constexpr int TwipsPerPixel = 15;
inline constexpr int TwipsPerPoint = 20;
inline constexpr double PointsPerMillimetre = 72.0 / 25.4;

// Whole screen pixels (at 96 dots per inch) for a length in twips, rounded to the nearest.
inline int twipsToPixels(double twips) {
    return int(std::lround(twips / TwipsPerPixel));
}

// A length in twips as an ODF attribute value in points ("12.50pt").
inline QString odfPoints(int twips) {
    return QString::number(twips / double(TwipsPerPoint), 'f', 2) + QStringLiteral("pt");
}

namespace office {

// The office measures lengths in 1/100 mm; the interfaces above it speak points, the merge's
// layout twips.
inline std::int32_t toHundredthsMm(double points) {
    return std::int32_t(std::lround(points * 2540.0 / 72.0));
}

inline double toPoints(std::int32_t hundredthsMm) {
    return hundredthsMm * 72.0 / 2540.0;
}

inline int toTwips(std::int32_t hundredthsMm) {
    return int(std::lround(hundredthsMm * 1440.0 / 2540.0));
}

} // namespace office

#pragma once

#include <sal/types.h>

#include <cmath>

namespace office::lo {

// The office measures lengths in 1/100 mm; the interfaces above it speak points, the merge's
// layout twips.
inline sal_Int32 toHundredthsMm(double points) {
    return sal_Int32(std::lround(points * 2540.0 / 72.0));
}

inline double toPoints(sal_Int32 hundredthsMm) {
    return hundredthsMm * 72.0 / 2540.0;
}

inline int toTwips(sal_Int32 hundredthsMm) {
    return int(std::lround(hundredthsMm * 1440.0 / 2540.0));
}

} // namespace office::lo

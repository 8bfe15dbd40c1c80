/*
 * Clamps a box's span on one axis to [0, pageLength]. A centred box whose centre lies on the page
 * stays symmetric about that centre. A box that already fits, or that would shrink below one unit,
 * is left unchanged.
 */
#include "merge/PageCut.h"

#include <algorithm>
#include <cmath>

namespace merge {

void cutToPage(std::int32_t& start, std::int32_t& length, std::int32_t pageLength,
               TextAnchor anchor) {
    const std::int32_t end = start + length;
    if (start >= 0 && end <= pageLength)
        return;
    std::int32_t newStart = std::max<std::int32_t>(start, 0);
    std::int32_t newEnd = std::min(end, pageLength);
    const double centre = (start + end) / 2.0;
    // For example, page 21000, start -1000, length 4000: the centre is 1000 and half is min(1000,
    // 20000, 2000) = 1000, so the box runs 0 to 2000 rather than 0 to 3000.
    if (anchor == TextAnchor::Centre && centre > 0 && centre < pageLength) {
        const double half = std::min({centre, pageLength - centre, length / 2.0});
        newStart = std::int32_t(std::ceil(centre - half));
        newEnd = std::int32_t(std::floor(centre + half));
    }
    // A box wholly off the page is left for Writer to place.
    if (newEnd - newStart < 1)
        return;
    start = newStart;
    length = newEnd - newStart;
}

} // namespace merge

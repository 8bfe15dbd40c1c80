// The page finder: any picture gives four finite corners and a straightened page of the size
// asked for.
#include "FuzzedPicture.h"
#include "scan/PageFinder.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QImage picture;
    QSizeF pageMm;
    if (!fuzzedPicture(data, size, picture, pageMm))
        return 0;
    // A resolution is passed only when a sixth byte exists and is odd: byte 3 gives 53 dpi.
    // Otherwise the finder must work without one.
    const std::optional<double> dpi =
        size > 5 && (data[5] & 1) ? std::optional<double>(50 + data[5]) : std::nullopt;
    const scan::PageFinding found = scan::findPage(picture, pageMm, dpi);
    for (const QPointF& corner : found.corners)
        if (!std::isfinite(corner.x()) || !std::isfinite(corner.y()))
            std::abort();
    if (found.description.isEmpty() || !std::isfinite(found.angleDegrees))
        std::abort();
    const QImage page = scan::straightenPage(picture, found, pageMm, 200);
    // The straightened page must be the page size at 200 dpi, rounded. A 100 mm side gives 100 /
    // 25.4 × 200 = 787.4, so 787 pixels.
    if (page.width() != qRound(pageMm.width() / 25.4 * 200) ||
        page.height() != qRound(pageMm.height() / 25.4 * 200))
        std::abort();
    return 0;
}

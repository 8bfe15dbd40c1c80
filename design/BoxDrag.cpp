/*
 * Turns a press and the pointer moves after it into box geometry, all in twips relative to the
 * pressed box. boxZoneAt and edgeBandFor find the zone under a press, dragModeFor turns that zone
 * into a drag, and dragStep gives each move's geometry and the next anchor. keepReachable then
 * bounds a moved box against the picture. No state is shared, so the caller must carry the anchor
 * from one dragStep to the next.
 */
#include "design/BoxDrag.h"

#include <algorithm>

BoxZone boxZoneAt(double x, double y, double width, double height, double band) {
    // The order of the tests settles overlaps: with band 40, a point (10, 10) in a 500 by 300 box
    // is LeftBand, not TopBand.
    if (x < band)
        return BoxZone::LeftBand;
    if (x > width - band)
        return BoxZone::RightBand;
    if (y < band)
        return BoxZone::TopBand;
    if (y > height - band)
        return BoxZone::BottomBand;
    return BoxZone::Inside;
}

double edgeBandFor(double twipsPerPixel) {
    // With 40 twips and 6 pixels, a screen of 15 twips per pixel gets a 90-twip band, and one of 5
    // twips per pixel keeps 40.
    return std::max(EdgeBandTwips, MinimumBandPixels * twipsPerPixel);
}

BoxGeometry keepReachable(const BoxGeometry& box, const QRectF& area, double handle) {
    BoxGeometry g = box;
    const double lowestLeft = area.left() + handle - g.width;
    const double highestLeft = area.right() - handle;
    const double lowestTop = area.top() + handle - g.height;
    const double highestTop = area.bottom() - handle;
    if (g.left < lowestLeft)
        g.left = float(lowestLeft);
    if (g.left > highestLeft)
        g.left = float(highestLeft);
    if (g.top < lowestTop)
        g.top = float(lowestTop);
    if (g.top > highestTop)
        g.top = float(highestTop);
    return g;
}

DragMode dragModeFor(BoxZone zone) {
    switch (zone) {
    case BoxZone::LeftBand:
        return DragMode::Move;
    case BoxZone::RightBand:
        return DragMode::SizeRight;
    case BoxZone::TopBand:
        return DragMode::SizeTop;
    case BoxZone::BottomBand:
        return DragMode::SizeBottom;
    case BoxZone::Inside:
        break;
    }
    return DragMode::None;
}

DragStep dragStep(DragMode mode, const BoxGeometry& box, QPointF anchor, QPointF pointer) {
    DragStep step{box, anchor};
    BoxGeometry& g = step.geometry;
    const double x = pointer.x();
    const double y = pointer.y();
    switch (mode) {
    case DragMode::Move:
        g.left = float(g.left + x - anchor.x());
        g.top = float(g.top + y - anchor.y());
        break;
    case DragMode::SizeRight: {
        // The pointer keeps its distance from the right edge. Width 500 with anchor 480 leaves 20.
        // A pointer at 30 clamps the width to 120, so the anchor becomes 100, not 30.
        const double edgeOffset = g.width - anchor.x();
        g.width = std::max(MinimumBoxTwips, float(g.width + x - anchor.x()));
        step.anchor.setX(g.width - edgeOffset);
        break;
    }
    case DragMode::SizeTop: {
        const float bottom = g.top + g.height;
        // The bottom stays fixed and the top stops 120 twips above it. The height is then
        // recomputed from the two.
        g.top = std::min(float(g.top + y - anchor.y()), bottom - MinimumBoxTwips);
        g.height = bottom - g.top;
        break;
    }
    case DragMode::SizeBottom: {
        const double edgeOffset = g.height - anchor.y();
        g.height = std::max(MinimumBoxTwips, float(g.height + y - anchor.y()));
        step.anchor.setY(g.height - edgeOffset);
        break;
    }
    case DragMode::None:
        break;
    }
    return step;
}

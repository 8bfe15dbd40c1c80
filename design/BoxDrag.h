#pragma once

#include <QPointF>
#include <QRectF>

// The mouse protocol that moves and sizes a box, as plain arithmetic in twips. Positions are
// relative to the pressed box; the window turns pointer positions into these and shows the
// geometry that comes back.

enum class DragMode { None, Move, SizeRight, SizeTop, SizeBottom };

// Zones of a box, in the order they are tested: a corner counts for the left or right band
// before the top or bottom band, and a box narrower than both bands favours the left one.
enum class BoxZone { LeftBand, RightBand, TopBand, BottomBand, Inside };

// The bands along a box's edges that start a drag.
inline constexpr double EdgeBandTwips = 40;
// The bands are never narrower than this on screen, whatever the zoom, so they can be hit.
inline constexpr double MinimumBandPixels = 6;
// The band width for a screen on which one pixel is twipsPerPixel twips: EdgeBandTwips, or
// MinimumBandPixels when that is wider.
double edgeBandFor(double twipsPerPixel);

// The smallest width and height a resize leaves a box: room for both edge bands and an inside
// between them.
inline constexpr float MinimumBoxTwips = 120;

struct BoxGeometry {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    friend bool operator==(const BoxGeometry&, const BoxGeometry&) = default;
};

// The zone of position (x, y) in a box of the given size; band is the width of the edge bands.
BoxZone boxZoneAt(double x, double y, double width, double height, double band = EdgeBandTwips);

// The drag a left-button press in a zone starts (None for the inside).
DragMode dragModeFor(BoxZone zone);

struct DragStep {
    BoxGeometry geometry;
    QPointF anchor;
};

// One mouse move of a drag: the box's new geometry and the anchor to keep for the next move.
// A move keeps the anchor (the box follows the pointer); the right and bottom edges follow the
// pointer and carry the anchor with them; the top edge moves with the pointer over a fixed
// bottom. Resizes stop at MinimumBoxTwips, and the edge keeps its distance to the pointer.
DragStep dragStep(DragMode mode, const BoxGeometry& box, QPointF anchor, QPointF pointer);

// A moved box stops where only `handle` twips of it, across and down, still overlap `area` (the
// picture), so it can always be picked up again. Its size never changes.
BoxGeometry keepReachable(const BoxGeometry& box, const QRectF& area, double handle);

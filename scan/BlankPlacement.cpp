/*
 * Fits boxes, measured in page millimetres, onto the blanks found on a form. snapWhileDragging
 * nudges a box during a drag, and only within a small tolerance. placeOnBlank puts a dropped box
 * fully onto the nearest blank it mostly covers. Both functions go through every blank, give each
 * usable one a single distance and keep the lowest; on a tie the earlier blank wins. A rule is
 * matched by its line, taken from ruleLineMm, and by its ends; a cell is matched by its inner
 * rectangle.
 */
#include "scan/BlankPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace scan {
namespace {

// Width shared by the two spans: negative when they are apart, zero when they only touch.
double horizontalOverlap(const QRectF& a, const QRectF& b) {
    return std::min(a.right(), b.right()) - std::max(a.left(), b.left());
}

// The margin kept between a box put into a cell and the cell's lines.
double cellMargin(const QRectF& cell) {
    // A tenth of the cell's shorter side, capped at 1 mm: a cell 8 mm tall gets 0.8 mm, and a cell
    // 20 by 30 mm gets 1.0 mm.
    return std::min(1.0, 0.1 * std::min(cell.width(), cell.height()));
}

} // namespace

// The rule's rectangle is its ink, so a box resting on the line meets the top of that ink.
double ruleLineMm(const Blank& rule) {
    return rule.mm.top();
}

Snap snapWhileDragging(QRectF box, bool moving, const std::vector<Blank>& blanks,
                       double toleranceMm) {
    // With no candidate, the box comes back unchanged and marked as not snapped.
    Snap best{box, false};
    double bestDistance = std::numeric_limits<double>::max();
    for (const Blank& blank : blanks) {
        QRectF snapped = box;
        double distance = 0;
        bool any = false;
        if (blank.kind == Blank::Kind::Rule) {
            // A rule only counts when the box lies at least partly over it sideways.
            if (horizontalOverlap(box, blank.mm) <= 0)
                continue;
            const double line = ruleLineMm(blank);
            // A rule is scored by the bottom edge's distance alone, not by the ends: with the
            // bottom at 100.8 and the line at 100, the distance is 0.8, within the default 1.5.
            distance = std::abs(box.bottom() - line);
            if (distance > toleranceMm)
                continue;
            any = true;
            // Moving shifts the whole box so its height is kept; sizing moves only the bottom
            // edge.
            if (moving)
                snapped.moveBottom(line);
            else
                snapped.setBottom(line);
            const double toLeft = blank.mm.left() - snapped.left();
            const double toRight = blank.mm.right() - snapped.right();
            // A moved box can take only one end, the nearer one, since it keeps its width; a sized
            // box may stretch to both ends.
            if (moving) {
                if (std::abs(toLeft) <= toleranceMm && std::abs(toLeft) <= std::abs(toRight))
                    snapped.moveLeft(blank.mm.left());
                else if (std::abs(toRight) <= toleranceMm)
                    snapped.moveRight(blank.mm.right());
            } else {
                if (std::abs(toLeft) <= toleranceMm)
                    snapped.setLeft(blank.mm.left());
                if (std::abs(toRight) <= toleranceMm)
                    snapped.setRight(blank.mm.right());
            }
        } else {
            const QRectF inside = blank.mm;
            // A cell only counts when the box already overlaps its inside.
            if (!box.intersects(inside))
                continue;
            const double dl = inside.left() - box.left(), dr = inside.right() - box.right();
            const double dt = inside.top() - box.top(), db = inside.bottom() - box.bottom();
            double nearest = std::numeric_limits<double>::max();
            if (moving) {
                // Moving picks, on each axis, the smaller of the two edge offsets and shifts by
                // it, so one edge lands on the cell's line while the size is kept.
                const double dx = std::abs(dl) <= std::abs(dr) ? dl : dr;
                const double dy = std::abs(dt) <= std::abs(db) ? dt : db;
                if (std::abs(dx) <= toleranceMm) {
                    snapped.translate(dx, 0);
                    any = true;
                    nearest = std::min(nearest, std::abs(dx));
                }
                if (std::abs(dy) <= toleranceMm) {
                    snapped.translate(0, dy);
                    any = true;
                    nearest = std::min(nearest, std::abs(dy));
                }
            } else {
                // Sizing sets each edge that is within tolerance on its own, so the box can take
                // on the cell's exact inside.
                if (std::abs(dl) <= toleranceMm)
                    snapped.setLeft(inside.left()), any = true;
                if (std::abs(dr) <= toleranceMm)
                    snapped.setRight(inside.right()), any = true;
                if (std::abs(dt) <= toleranceMm)
                    snapped.setTop(inside.top()), any = true;
                if (std::abs(db) <= toleranceMm)
                    snapped.setBottom(inside.bottom()), any = true;
                // The cell's score is the smallest edge offset that was snapped; if no edge was
                // within tolerance, `any` stays false and the cell is skipped.
                for (double d : {dl, dr, dt, db})
                    if (std::abs(d) <= toleranceMm)
                        nearest = std::min(nearest, std::abs(d));
            }
            distance = nearest;
        }
        // Strict less-than keeps the earlier blank on a tie; candidates whose edges crossed into
        // zero or negative size are dropped.
        if (any && distance < bestDistance && snapped.width() > 0 && snapped.height() > 0) {
            bestDistance = distance;
            best = Snap{snapped, true};
        }
    }
    return best;
}

// Unlike snapping, this uses no tolerance: a blank qualifies by coverage, and the box is then
// fitted to it entirely.
QRectF placeOnBlank(QRectF box, const std::vector<Blank>& blanks) {
    const Blank* nearest = nullptr;
    double nearestDistance = std::numeric_limits<double>::max();
    for (const Blank& blank : blanks) {
        double distance;
        if (blank.kind == Blank::Kind::Rule) {
            // Near a rule: over most of it (or it under most of the box), its line no further than
            // a box height above the bottom edge or 5 mm below it.
            const double overlap = horizontalOverlap(box, blank.mm);
            // Half of the narrower of the two widths: a 20 mm box over a 60 mm rule needs 10 mm of
            // overlap.
            if (overlap < 0.5 * std::min(box.width(), blank.mm.width()))
                continue;
            const double line = ruleLineMm(blank);
            // For a box 6 mm tall with its bottom at 50, the line must lie between 44 and 55;
            // boxes under 3 mm still get a 3 mm reach upward.
            if (line < box.bottom() - std::max(box.height(), 3.0) || line > box.bottom() + 5)
                continue;
            distance = std::abs(box.bottom() - line);
        } else {
            const QRectF common = box.intersected(blank.mm);
            const double boxArea = box.width() * box.height();
            // Common area must be at least half the smaller of the box and the cell, so a small
            // box inside a big cell and a big box over a small cell both qualify.
            if (common.isEmpty() || boxArea <= 0 ||
                common.width() * common.height() <
                    0.5 * std::min(boxArea, blank.mm.width() * blank.mm.height()))
                continue;
            // Cells compete by the Manhattan distance between centres, on the same scale as the
            // rules' bottom-to-line distances.
            distance = (box.center() - blank.mm.center()).manhattanLength();
        }
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = &blank;
        }
    }
    if (!nearest)
        return box;
    // The box takes the rule's full width, with its bottom on the line and its own height kept.
    if (nearest->kind == Blank::Kind::Rule) {
        const double height = box.height();
        return QRectF(nearest->mm.left(), ruleLineMm(*nearest) - height, nearest->mm.width(),
                      height);
    }
    const double margin = cellMargin(nearest->mm);
    return nearest->mm.adjusted(margin, margin, -margin, -margin);
}

} // namespace scan

#pragma once

#include "scan/BlankFinder.h"

#include <QRectF>

#include <vector>

namespace scan {

struct Snap {
    QRectF boxMm;
    bool snapped = false;
};

// Where a box goes while it is dragged (moving: the whole box follows the mouse; otherwise it is
// sized): its bottom edge onto a rule within toleranceMm, its ends onto the rule's ends, its edges
// onto a cell's inside.
Snap snapWhileDragging(QRectF boxMm, bool moving, const std::vector<Blank>& blanks,
                       double toleranceMm = 1.5);

// A box near a blank goes onto it: on a rule, left and right at the rule's ends and the bottom on
// the line, its height kept; in a cell, the cell's inside less a small margin. A box with no blank
// near is returned unchanged.
QRectF placeOnBlank(QRectF boxMm, const std::vector<Blank>& blanks);

// The line a box's bottom edge sits on for a rule: the top of the rule's ink.
double ruleLineMm(const Blank& rule);

} // namespace scan

#pragma once

#include "design/TextAlignment.h"

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// Horizontal text as it prints: lines of the fixed height the office gives the face (see
// merge/LineHeights.h), each with its baseline four fifths of the way down the line, so that
// the text stands where the named Windows face puts it in a single-spaced line.

// That line height for `font`, in ems.
double horizontalLineEms(const QFont& font);

// Draws `text` in `area` from its top: a line break starts a new line and, when `wrap` is on, so
// does a full line; each line is placed by the alignment and a line
// wider than the area runs on past it on the side the alignment leaves open. `lineHeight` is in
// the painter's units; drawn with the painter's pen.
void paintHorizontalText(QPainter& painter, const QRectF& area, const QFont& font,
                         const QString& text, TextAlignment alignment, bool wrap,
                         double lineHeight);

#pragma once

#include "design/TextAlignment.h"

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// Vertical text (竖排) as it prints: columns one em wide from the area's right edge, from right
// to left, characters top to bottom, Chinese characters upright one em apart (each centred in
// its em square) and other characters turned a quarter clockwise; the alignment
// (left, right, centre) places the text at the top, bottom or middle of its column. A
// line break starts a new column, and so does a full column unless `wrap` is off. Drawn with
// the painter's pen, in the painter's units.
void paintVerticalText(QPainter& painter, const QRectF& area, const QFont& font,
                       const QString& text, TextAlignment alignment, bool wrap = true);

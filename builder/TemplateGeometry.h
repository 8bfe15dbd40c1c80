#pragma once

#include "office/WordProcessor.h"

#include <QPoint>
#include <QString>

#include <optional>

struct FieldBox;

// The conversions from a design (twips on the design surface, millimetres for the page and the
// offset) to the template document (points measured from the page's top-left corner). Every
// division is done in double precision without rounding.

// Margins of a new template document on all four sides, in points (10 mm).
inline constexpr double TemplateMarginPoints = 28.35;

// The x and y of an offset text "x,y": the text before its first "," and the text after it, each
// read as a whole number. nullopt when either part is not one.
std::optional<QPoint> offsetParts(const QString& offset);

// The offset of one axis in whole twips: millimetres x TwipsPerMillimetre (the single-precision
// 56.7, widened to double before the product), rounded to the nearest twip. 1 gives 57, 5 gives
// 284, -5 gives -284.
int offsetTwips(int millimetres);

// A box's left edge in points from the page's left edge: (left - 2040 + dx) / 20.
double boxLeftPoints(float leftTwips, int dxTwips);
// A box's top edge in points from the page's top edge: (top - 120 + dy) / 20.
double boxTopPoints(float topTwips, int dyTwips);
// A twips length in points: twips / 20.
double twipsToPoints(float twips);

// The text orientation of every box of a design: vertical when the design's flag is 1.
office::TextOrientation textOrientation(int vertical);

// Everything a text box of the template document gets from one slot of the design.
office::TextBoxDefinition textBoxDefinition(const FieldBox& box, int dxTwips, int dyTwips,
                                            office::TextOrientation orientation);

// The page set-up of a new template document: landscape, the page size in points, 28.35-point
// margins and one text column.
office::DocumentPageSetup newTemplatePageSetup(double pageWidthPoints, double pageHeightPoints);

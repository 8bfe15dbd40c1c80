/*
 * Converts a design's measurements into the word processor's. The offset text becomes whole twips
 * per axis, each box's twips on the design surface become points from the page's top-left corner,
 * and a page size in points becomes a new template's page set-up. TemplateBuilder uses these to
 * build the text boxes and the new document's pages.
 */
#include "builder/TemplateGeometry.h"

#include "base/OfficeUnits.h"
#include "design/DesignUnits.h"
#include "design/FieldBox.h"

#include <cmath>

std::optional<QPoint> offsetParts(const QString& offset) {
    // Only the first comma splits: "5,3,2" leaves "3,2" for y, which does not read as a number, so
    // the result is nullopt.
    const qsizetype comma = offset.indexOf(QLatin1Char(','));
    if (comma < 0)
        return std::nullopt;
    bool xOk = false;
    bool yOk = false;
    const int x = offset.left(comma).toInt(&xOk);
    const int y = offset.mid(comma + 1).toInt(&yOk);
    if (!xOk || !yOk)
        return std::nullopt;
    return QPoint(x, y);
}

int offsetTwips(int millimetres) {
    // lround rounds halves away from zero, so a negative offset mirrors a positive one.
    return int(std::lround(double(millimetres) * double(TwipsPerMillimetre)));
}

// A box at 2440 twips with dx 0 stands (2440 - 2040) / 20 = 20 points from the page's left edge.
double boxLeftPoints(float leftTwips, int dxTwips) {
    return (double(leftTwips) - PictureOrigin.x() + dxTwips) / TwipsPerPoint;
}

double boxTopPoints(float topTwips, int dyTwips) {
    return (double(topTwips) - PictureOrigin.y() + dyTwips) / TwipsPerPoint;
}

double twipsToPoints(float twips) {
    return double(twips) / TwipsPerPoint;
}

office::TextOrientation textOrientation(int vertical) {
    return vertical == 1 ? office::TextOrientation::Vertical : office::TextOrientation::Horizontal;
}

office::TextBoxDefinition textBoxDefinition(const FieldBox& box, int dxTwips, int dyTwips,
                                            office::TextOrientation orientation) {
    office::TextBoxDefinition textBox;
    textBox.orientation = orientation;
    textBox.left = boxLeftPoints(box.left, dxTwips);
    textBox.top = boxTopPoints(box.top, dyTwips);
    textBox.width = twipsToPoints(box.width);
    textBox.height = twipsToPoints(box.height);
    textBox.alignment = box.alignment;
    textBox.fontName = box.fontName;
    // The box's FontPoints becomes a double; the alignment, font name, text and kind pass
    // unchanged.
    textBox.fontSize = box.fontSize.toDouble();
    textBox.text = box.text;
    textBox.kind = box.kind;
    return textBox;
}

office::DocumentPageSetup newTemplatePageSetup(double pageWidthPoints, double pageHeightPoints) {
    office::DocumentPageSetup setup;
    // Landscape is set whatever the given width and height are.
    setup.landscape = true;
    setup.pageWidth = pageWidthPoints;
    setup.pageHeight = pageHeightPoints;
    setup.topMargin = setup.bottomMargin = setup.leftMargin = setup.rightMargin =
        TemplateMarginPoints;
    setup.textColumns = 1;
    return setup;
}

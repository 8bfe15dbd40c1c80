/*
 * Turns page sizes in millimetres into the designer window's sizes in twips. pictureExtentTwips is
 * the shared step, and the window sizes add fixed margins of 2250 twips across and 750 down.
 */
#include "design/PageGeometry.h"

#include "design/DesignUnits.h"

#include <algorithm>
#include <cmath>

int pictureExtentTwips(double millimetres) {
    return int(std::floor(millimetres * double(TwipsPerMillimetre)));
}

int windowWidthTwips(double pageWidthMillimetres) {
    return pictureExtentTwips(pageWidthMillimetres) + 2250;
}

int windowHeightTwips(double pageHeightMillimetres) {
    // nearbyint takes halves to the even neighbour.
    const double wholeMillimetres =
        std::nearbyint(std::max(pageHeightMillimetres, double(LowestWindowPageMillimetres)));
    return pictureExtentTwips(wholeMillimetres) + 750;
}

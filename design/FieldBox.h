#pragma once

#include "design/BoxKind.h"
#include "design/FontPoints.h"
#include "design/TextAlignment.h"

#include <QString>

// One of the 20 text-box slots of a design. Geometry is in twips in the designer's client
// coordinates (single precision, as the boxes have always held it).
struct FieldBox {
    int number = 1; // slot index + 1, fixed
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    QString text;     // fixed words and 《field name》 placeholders, may hold line breaks
    QString fontName; // used unchanged, whatever the user typed
    FontPoints fontSize;
    TextAlignment alignment = TextAlignment::Centre;
    bool visible = true;
    BoxKind kind = BoxKind::Text;

    friend bool operator==(const FieldBox&, const FieldBox&) = default;
};

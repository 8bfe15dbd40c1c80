#pragma once

#include "design/DesignUnits.h"
#include "design/FieldBox.h"

#include <QString>

#include <array>
#include <optional>

// One overprint template. Page size, box count and offset stay the text the user typed; they are
// stored verbatim and converted only where they are used.
struct TemplateDesign {
    QString pictureName = QStringLiteral("NULL"); // file name without folder; "NULL": none
    QString pageWidth = QStringLiteral("235");    // millimetres
    QString pageHeight = QStringLiteral("164");   // millimetres
    QString boxCount = QStringLiteral("18");      // boxes in use, 1 to 20
    int vertical = 0;                             // 1: text of every box runs vertically
    QString offset = QStringLiteral("0,0");       // "x,y" millimetres
    std::array<FieldBox, MaxBoxes> boxes;         // slot i is box number i + 1

    // The design a designer starts from: 18 boxes in three columns of eight (x = 2040, 3240,
    // 4440; rows 600 twips apart from y = 120), 1095 x 405 twips, texts "1".."20",
    // 楷体_GB2312 14.25 points centred; slots 18 and 19 hidden.
    static TemplateDesign initial();

    // boxCount as a whole number from 1 to 20 matching ^\d{1,3}$; nullopt otherwise.
    std::optional<int> boxCountValue() const;

    friend bool operator==(const TemplateDesign&, const TemplateDesign&) = default;
};

// The pictureName of a design that names no picture file.
inline const QString NoPictureName = QStringLiteral("NULL");

// The initial values of slot `slot` (0..19).
FieldBox initialFieldBox(int slot);

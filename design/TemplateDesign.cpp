/*
 * Builds the starting boxes of a design slot by slot, and reads the typed box count as a number
 * when it is one.
 */
#include "design/TemplateDesign.h"

#include <QRegularExpression>

FieldBox initialFieldBox(int slot) {
    FieldBox box;
    box.number = slot + 1;
    // slot / 8 picks the column and slot % 8 the row: slot 10 is column 1, row 2, so it sits 1200
    // twips right of and 1200 twips below PictureOrigin.
    box.left = float(PictureOrigin.x() + 1200 * (slot / 8));
    box.top = float(PictureOrigin.y() + 600 * (slot % 8));
    box.width = 1095;
    box.height = 405;
    box.text = QString::number(slot + 1);
    box.fontName = QStringLiteral("楷体_GB2312");
    box.fontSize = FontPoints::fromDouble(14.25);
    box.alignment = TextAlignment::Centre;
    box.visible = slot < 18;
    return box;
}

TemplateDesign TemplateDesign::initial() {
    TemplateDesign design;
    for (int slot = 0; slot < MaxBoxes; ++slot)
        design.boxes[slot] = initialFieldBox(slot);
    return design;
}

std::optional<int> TemplateDesign::boxCountValue() const {
    // \A and \z anchor the whole text, so " 18" and "18\n" fail; "007" passes as 7, and "999"
    // fails only at the range check.
    static const QRegularExpression pattern(QStringLiteral("\\A\\d{1,3}\\z"));
    if (!pattern.match(boxCount).hasMatch())
        return std::nullopt;
    const int count = boxCount.toInt();
    if (count < 1 || count > MaxBoxes)
        return std::nullopt;
    return count;
}

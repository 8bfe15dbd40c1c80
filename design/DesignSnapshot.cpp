/*
 * Copies a design into the text fields a save writes: a six-field header and one row per box in
 * use, with geometry as shortest decimals.
 */
#include "design/DesignSnapshot.h"

#include "design/DecimalText.h"
#include "design/TemplateDesign.h"

void DesignSnapshot::take(const TemplateDesign& design) {
    m_header = {design.pictureName,
                design.pageWidth,
                design.pageHeight,
                design.boxCount,
                QString::number(design.vertical),
                design.offset};
    // A count that does not read as a number gives 0. Then only the header is refreshed and
    // rowsTaken becomes 0, while rows past the count keep what earlier takes left.
    const int count = design.boxCountValue().value_or(0);
    for (int slot = 0; slot < count; ++slot) {
        const FieldBox& box = design.boxes[slot];
        m_rows[slot] = {shortestDecimal(box.left),
                        shortestDecimal(box.top),
                        shortestDecimal(box.width),
                        shortestDecimal(box.height),
                        box.text,
                        box.fontName,
                        box.fontSize.toText(),
                        QString::number(int(box.alignment))};
        // A text box keeps the eight fields files have always had.
        if (box.kind != BoxKind::Text)
            m_rows[slot] << boxKindName(box.kind);
    }
    m_rowsTaken = count;
}

#pragma once

#include "design/DesignUnits.h"

#include <QStringList>

#include <array>

struct TemplateDesign;

// The text form of a design, taken at every save. A save refreshes the header and the rows of
// the boxes in use; later rows keep what an earlier save left in them and are never read.
class DesignSnapshot {
public:
    // pictureName, pageWidth, pageHeight, boxCount, vertical ("0"/"1"), offset.
    const QStringList& header() const { return m_header; }
    // left, top, width, height (shortest decimals), text, fontName, fontSize, alignment, and
    // the kind's name for a box that is not text.
    const QStringList& row(int slot) const { return m_rows.at(slot); }

    // Takes the header and rows 0..boxCount-1 of the design. boxCount must be a whole number
    // from 1 to 20 (the save checks it first); otherwise only the header is taken.
    void take(const TemplateDesign& design);

    // The number of rows the last take refreshed.
    int rowsTaken() const { return m_rowsTaken; }

private:
    QStringList m_header;
    std::array<QStringList, MaxBoxes> m_rows;
    int m_rowsTaken = 0;
};

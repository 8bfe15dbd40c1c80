#pragma once

#include <QStringList>

#include <cstdint>

// What the spreadsheet stage hands to the merge stage.
struct WorkbookHandover {
    QStringList mergeFieldNames; // header texts of the print sheet, columns 1..n
    std::int32_t lastRow = 0;    // last non-empty row of column A; 1 means no records
    bool graduationMode = false;
    QStringList classBatchList; // graduation mode: "000", then code + cumulative count
    bool cancelled = false;     // the user cancelled the class prompt: nothing was saved

    int recordCount() const { return lastRow > 1 ? lastRow - 1 : 0; }
};

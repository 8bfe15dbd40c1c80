#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// What the spreadsheet stage hands to the merge stage.
struct WorkbookHandover {
    QStringList mergeFieldNames; // header texts of the print sheet, columns 1..n
    std::int32_t lastRow = 0;    // last non-empty row of column A; 1 means no records
    bool graduationMode = false;
    QStringList classBatchList;     // graduation mode: "000", then code + cumulative count
    bool cancelled = false;         // the user cancelled the class prompt: nothing was saved
    std::optional<QString> refusal; // the class prompt refused the run: nothing was saved

    // The sheets the run needs that the workbook lacks (打印; in graduation mode also the
    // roster and the statistics sheet), and then the sheets it has.
    QStringList missingSheets;
    QStringList sheetNames;
    // Graduation mode: the prepared workbook was saved, so the merge reads this run's records.
    bool workbookSaved = false;
    // Graduation mode: the save of the prepared workbook failed; the file is as it was.
    bool saveFailed = false;
    // Put before ".doc" in the names of the documents (a reprint of some records).
    QString documentNameSuffix;

    int recordCount() const { return lastRow > 1 ? lastRow - 1 : 0; }
};

#pragma once

#include "generate/NumeralTable.h"
#include "generate/PrintSheetBackup.h"
#include "office/Spreadsheet.h"

#include <QStringList>

class PendingFailure;

namespace graduation {

class ClassPrompt;

// The three worksheets of the data workbook; a sheet whose look-up failed is null, and every
// step on it then fails.
struct GraduationSheets {
    office::Worksheet* print = nullptr;      // 打印
    office::Worksheet* attachment = nullptr; // 附件(毕业证专用)
    office::Worksheet* classStats = nullptr; // 分班统计(毕业证专用)
};

// The graduation-certificate preparation of the data workbook: prepares the master roster,
// finds its classes, asks which to print, copies the header and those classes in the order
// asked for onto the print sheet, writes the records per class to the statistics sheet and lays
// the print sheet out one class per page. Returns the class batch list: "000", then per class
// its two-digit code followed by the cumulative record count.
//
// Every step that fails is recorded in failure and the next step is taken. The prompt is asked
// only when the roster could be read. A ClassSelectionRefused or ClassSelectionCancelled thrown by
// the prompt passes out before the print and statistics sheets are touched.
//
// With backUp, a print sheet that holds records no graduation run wrote has the workbook copied
// first, and the prompt says so; a copy that fails refuses the run (ClassSelectionRefused) before
// anything is asked or written.
QStringList prepareGraduation(const GraduationSheets& sheets, int attachmentLastRow,
                              int attachmentLastCol, ClassPrompt& prompt, PendingFailure& failure,
                              const NumeralTable& numerals, int currentYear,
                              const WorkbookBackUp& backUp = {});

} // namespace graduation

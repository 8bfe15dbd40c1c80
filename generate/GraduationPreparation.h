#pragma once

#include "generate/DataWorkbookSheets.h"
#include "generate/NumeralTable.h"
#include "generate/PrintSheetBackup.h"

#include <QStringList>

class PendingFailure;

namespace graduation {

class ClassPrompt;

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
QStringList prepareGraduation(const DataWorkbookSheets& sheets, int attachmentLastRow,
                              int attachmentLastCol, ClassPrompt& prompt, PendingFailure& failure,
                              const NumeralTable& numerals, int currentYear,
                              const WorkbookBackUp& backUp = {});

} // namespace graduation

// The graduation-certificate preparation as the spreadsheet stage calls it. `prompt` and
// `numerals` must outlive the returned callback; `currentYear` dates the ages. The workbook at
// `workbookPath` is copied beside itself before a print sheet with the clerk's own records is
// rewritten.
GraduationPreparation graduationStage(graduation::ClassPrompt& prompt,
                                      const graduation::NumeralTable& numerals, int currentYear,
                                      const QString& workbookPath);

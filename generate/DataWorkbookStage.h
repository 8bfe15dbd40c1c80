#pragma once

#include "generate/DataWorkbookSheets.h"
#include "generate/WorkbookHandover.h"

class PendingFailure;
namespace office {
class Workbook;
} // namespace office

// The spreadsheet stage of a generation run: looks up the sheets, lets graduation mode
// prepare them, reads what the merge needs and closes the workbook. Every step that fails is
// recorded in `failure` and the stage goes on with the next one. Outside graduation mode the
// workbook is closed without saving (the run changes nothing in it); in graduation mode it is
// saved only when every step of the stage succeeded, and otherwise left as it was on disk. When
// the user cancels the class prompt, or the prompt refuses the run, it is closed without saving
// and the handover says so. `workbook` may be null (the open failed); its steps then fail in turn.
WorkbookHandover PrepareDataWorkbook(office::Workbook* workbook, bool graduationMode,
                                     const GraduationPreparation& graduation,
                                     DataWorkbookSheets& sheets, PendingFailure& failure);

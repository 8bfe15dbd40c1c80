#pragma once

#include "generate/DataWorkbookStage.h"

namespace graduation {
class ClassPrompt;
class NumeralTable;
} // namespace graduation

// The graduation-certificate preparation as the spreadsheet stage calls it. `prompt` and
// `numerals` must outlive the returned callback; `currentYear` dates the ages. The workbook at
// `workbookPath` is copied beside itself before a print sheet with the clerk's own records is
// rewritten.
GraduationPreparation graduationStage(graduation::ClassPrompt& prompt,
                                      const graduation::NumeralTable& numerals, int currentYear,
                                      const QString& workbookPath);

/*
 * Wraps prepareGraduation as the spreadsheet stage's callback, handing it the stage's three sheets
 * and a backup that copies the workbook at workbookPath.
 */
#include "generate/GraduationStage.h"

#include "generate/GraduationPreparation.h"

#include <QDateTime>

GraduationPreparation graduationStage(graduation::ClassPrompt& prompt,
                                      const graduation::NumeralTable& numerals, int currentYear,
                                      const QString& workbookPath) {
    // prompt and numerals are held by reference, so they must outlive the callback. The backup is
    // dated at the moment it runs.
    return [&prompt, &numerals, currentYear, workbookPath](const DataWorkbookSheets& sheets,
                                                           int lastRow, int lastColumn,
                                                           PendingFailure& failure) {
        return graduation::prepareGraduation(
            {sheets.print.get(), sheets.attachment.get(), sheets.classStats.get()}, lastRow,
            lastColumn, prompt, failure, numerals, currentYear, [workbookPath] {
                return graduation::backUpWorkbook(workbookPath, QDateTime::currentDateTime());
            });
    };
}

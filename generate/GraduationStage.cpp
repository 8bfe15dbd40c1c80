#include "generate/GraduationStage.h"

#include "generate/GraduationPreparation.h"

GraduationPreparation graduationStage(graduation::ClassPrompt& prompt,
                                      const graduation::NumeralTable& numerals, int currentYear) {
    return [&prompt, &numerals, currentYear](const DataWorkbookSheets& sheets, int lastRow,
                                             int lastColumn, PendingFailure& failure) {
        return graduation::prepareGraduation(
            {sheets.print.get(), sheets.attachment.get(), sheets.classStats.get()}, lastRow,
            lastColumn, prompt, failure, numerals, currentYear);
    };
}

#include "generate/DataWorkbookStage.h"

#include "base/OfficeError.h"
#include "base/PendingFailure.h"
#include "generate/ClassPrompt.h"
#include "office/Spreadsheet.h"

void throwObjectRequired() {
    throw office::OfficeError(office::FailureNumber::ObjectRequired, QStringLiteral("缺少对象"));
}

namespace {
QString headerText(const office::CellValue& value) {
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        return QString::number(number, 'g', 15);
    }
    return value.toString();
}
} // namespace

WorkbookHandover PrepareDataWorkbook(office::Workbook* workbook, bool graduationMode,
                                     const GraduationPreparation& graduation,
                                     DataWorkbookSheets& sheets, PendingFailure& failure) {
    WorkbookHandover handover;
    handover.graduationMode = graduationMode;

    failure.step([&] { sheets.print = required(workbook).Worksheets(PrintSheetName); });
    failure.step([&] { sheets.attachment = required(workbook).Worksheets(AttachmentSheetName); });
    failure.step([&] { sheets.classStats = required(workbook).Worksheets(ClassStatsSheetName); });

    if (graduationMode) {
        int attachmentLastRow = 0;
        int attachmentLastColumn = 0;
        // Over every column: a row with data but no class may lie below the last class.
        failure.step([&] { attachmentLastRow = required(sheets.attachment).LastUsedRow(); });
        failure.step(
            [&] { attachmentLastColumn = required(sheets.attachment).LastColumnInRow(1); });
        if (graduation)
            failure.step([&] {
                try {
                    handover.classBatchList =
                        graduation(sheets, attachmentLastRow, attachmentLastColumn, failure);
                } catch (const graduation::ClassSelectionCancelled&) {
                    handover.cancelled = true;
                }
            });
        // A cancelled run leaves the workbook as it was on disk.
        if (handover.cancelled) {
            failure.step([&] { required(workbook).Close(false); });
            return handover;
        }
    }

    int lastColumn = 0;
    failure.step([&] { handover.lastRow = required(sheets.print).LastRowInColumn(1); });
    failure.step([&] { lastColumn = required(sheets.print).LastColumnInRow(1); });
    for (int column = 1; column <= lastColumn; ++column) {
        QString name;
        failure.step([&] { name = headerText(required(sheets.print).Value(1, column)); });
        handover.mergeFieldNames.append(name);
    }

    failure.step([&] { required(workbook).Close(true); });
    return handover;
}

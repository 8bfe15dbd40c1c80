#include "generate/DataWorkbookStage.h"

#include "base/Failure.h"
#include "base/PendingFailure.h"
#include "generate/ClassPrompt.h"
#include "office/Spreadsheet.h"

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
    // The stage's own record: whether the workbook may be saved depends on its steps alone.
    PendingFailure stage;
    const struct Forward {
        PendingFailure& from;
        PendingFailure& to;
        ~Forward() {
            if (!from.isEmpty())
                to.record(from.number(), from.description());
        }
    } forward{stage, failure};

    // Outside graduation mode the run does not use the two graduation sheets: a workbook
    // without them is no failure.
    PendingFailure unused;
    PendingFailure& graduationSheets = graduationMode ? stage : unused;
    const struct {
        const QString& name;
        std::shared_ptr<office::Worksheet>& slot;
        PendingFailure& failure;
    } lookups[] = {{PrintSheetName, sheets.print, stage},
                   {AttachmentSheetName, sheets.attachment, graduationSheets},
                   {ClassStatsSheetName, sheets.classStats, graduationSheets}};
    for (const auto& lookup : lookups) {
        const bool found =
            lookup.failure.step([&] { lookup.slot = required(workbook).Worksheets(lookup.name); });
        if (!found && workbook && &lookup.failure == &stage)
            handover.missingSheets << lookup.name;
    }
    if (!handover.missingSheets.isEmpty()) {
        PendingFailure ignored;
        ignored.step([&] { handover.sheetNames = workbook->WorksheetNames(); });
    }

    if (graduationMode) {
        int attachmentLastRow = 0;
        int attachmentLastColumn = 0;
        // Over every column: a row with data but no class may lie below the last class.
        stage.step([&] { attachmentLastRow = required(sheets.attachment).LastUsedRow(); });
        stage.step([&] { attachmentLastColumn = required(sheets.attachment).LastColumnInRow(1); });
        if (graduation)
            stage.step([&] {
                try {
                    handover.classBatchList =
                        graduation(sheets, attachmentLastRow, attachmentLastColumn, stage);
                } catch (const graduation::ClassSelectionCancelled&) {
                    handover.cancelled = true;
                } catch (const graduation::ClassSelectionRefused& refused) {
                    handover.refusal = refused.message();
                }
            });
        // A run that ends at the prompt leaves the workbook as it was on disk.
        if (handover.cancelled || handover.refusal) {
            stage.step([&] { required(workbook).Close(false); });
            return handover;
        }
    }

    int lastColumn = 0;
    stage.step([&] { handover.lastRow = required(sheets.print).LastRowInColumn(1); });
    stage.step([&] { lastColumn = required(sheets.print).LastColumnInRow(1); });
    for (int column = 1; column <= lastColumn; ++column) {
        QString name;
        stage.step([&] { name = headerText(required(sheets.print).Value(1, column)); });
        handover.mergeFieldNames.append(name);
    }

    // Outside graduation mode the run changes nothing in the workbook, so it is not saved: the
    // merge reads the file as the clerk left it. A graduation run saves only a whole preparation.
    const bool save = graduationMode && stage.isEmpty();
    if (save) {
        handover.workbookSaved = stage.step([&] { required(workbook).Close(true); });
        handover.saveFailed = !handover.workbookSaved;
    }
    if (!handover.workbookSaved)
        stage.step([&] { required(workbook).Close(false); });
    return handover;
}

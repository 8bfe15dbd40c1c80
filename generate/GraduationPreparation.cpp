#include "generate/GraduationPreparation.h"

#include "base/Failure.h"
#include "base/PendingFailure.h"
#include "generate/AttachmentPreparation.h"
#include "generate/CellValues.h"
#include "generate/ClassBatchPlan.h"
#include "generate/ClassPrompt.h"
#include "generate/PrintSheetLayout.h"
#include "office/Spreadsheet.h"

namespace graduation {
namespace {
void clearAll(office::Worksheet& worksheet) {
    worksheet.ClearContents({1, 1, worksheet.RowsCount(), worksheet.ColumnsCount()});
}
} // namespace

QStringList prepareGraduation(const DataWorkbookSheets& sheets, int attachmentLastRow,
                              int attachmentLastCol, ClassPrompt& prompt, PendingFailure& failure,
                              const NumeralTable& numerals, int currentYear) {
    failure.step([&] {
        AttachmentPreparation(required(sheets.attachment), attachmentLastRow, attachmentLastCol,
                              numerals, currentYear, failure);
    });

    QList<int> classStartRows{2};
    const bool rosterRead = failure.step([&] {
        office::Worksheet& roster = required(sheets.attachment);
        if (attachmentLastRow < 2)
            return;
        // Rows without a class lie below the classes after the preparation's sort.
        office::CellBlock classes = roster.Values({2, 1, attachmentLastRow, 1});
        while (!classes.isEmpty() && cellText(classes.last().value(0)).trimmed().isEmpty())
            classes.removeLast();
        if (!classes.isEmpty())
            classStartRows = runStarts(classes, 2);
    });
    QList<ClassPick> picks;
    if (rosterRead) {
        QList<int> classSizes;
        for (qsizetype i = 1; i < classStartRows.size(); ++i)
            classSizes << classStartRows.at(i) - classStartRows.at(i - 1);
        picks = chooseClasses(prompt, ClassBatchPlan::classCount(classStartRows), classSizes);
    }
    const ClassBatchPlan plan(classStartRows, picks);

    // A print sheet left protected by the last run must take the new records.
    failure.step([&] { required(sheets.print).Unprotect(); });
    failure.step([&] { clearAll(required(sheets.print)); });
    failure.step([&] {
        required(sheets.print)
            .SetValues(1, 1, required(sheets.attachment).Values({1, 1, 1, attachmentLastCol}));
    });
    for (const ClassBatch& batch : plan.batches()) {
        failure.step([&] {
            const office::CellBlock records =
                required(sheets.attachment)
                    .Values({batch.firstRosterRow, 1, batch.lastRosterRow, attachmentLastCol});
            required(sheets.print).SetValues(batch.firstPrintRow(), 1, records);
        });
    }

    const office::CellBlock statistics = plan.statistics();
    failure.step([&] { clearAll(required(sheets.classStats)); });
    failure.step([&] { required(sheets.classStats).SetValue(1, 1, QStringLiteral("班级")); });
    failure.step([&] { required(sheets.classStats).SetValue(1, 2, QStringLiteral("人数")); });
    if (!statistics.isEmpty())
        failure.step([&] { required(sheets.classStats).SetValues(2, 1, statistics); });
    failure.step([&] {
        required(sheets.classStats).SetValue(int(statistics.size()) + 2, 2, double(plan.total()));
    });

    failure.step([&] { Page_Setup(required(sheets.print)); });
    failure.step([&] { AutoSplitPage(required(sheets.print), 1); });
    return plan.batchList();
}

} // namespace graduation

GraduationPreparation graduationStage(graduation::ClassPrompt& prompt,
                                      const graduation::NumeralTable& numerals, int currentYear) {
    return [&prompt, &numerals, currentYear](const DataWorkbookSheets& sheets, int lastRow,
                                             int lastColumn, PendingFailure& failure) {
        return graduation::prepareGraduation(sheets, lastRow, lastColumn, prompt, failure, numerals,
                                             currentYear);
    };
}

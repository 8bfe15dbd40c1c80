/*
 * Rebuilds the graduation print sheet and the class statistics sheet from the master roster. The
 * roster is prepared, its class runs are found and the prompt picks classes, and the resulting
 * ClassBatchPlan drives both the copy onto the print sheet and the statistics rows. Each sheet
 * operation runs in its own failure.step, so a failing step is recorded and the next still runs.
 * Exceptions from the backup or the prompt leave before the print sheet changes.
 */
#include "generate/GraduationPreparation.h"

#include "base/Failure.h"
#include "base/PendingFailure.h"
#include "generate/AttachmentPreparation.h"
#include "generate/CellValues.h"
#include "generate/ClassBatchPlan.h"
#include "generate/ClassPrompt.h"
#include "generate/PrintSheetLayout.h"
#include "office/Spreadsheet.h"

#include <QDateTime>

#include <algorithm>

namespace graduation {
namespace {
void clearAll(office::Worksheet& worksheet) {
    // Clears from the first cell to the row and column counts the sheet reports.
    worksheet.ClearContents({1, 1, worksheet.RowsCount(), worksheet.ColumnsCount()});
}

// The print sheet's records that the roster does not hold; a sheet that cannot be read counts
// as one whole record of the clerk's, so that it is copied rather than lost.
int recordsNotFromPrintSheet(const DataWorkbookSheets& sheets, int attachmentLastRow,
                             int attachmentLastCol, PendingFailure& failure) {
    int foreign = 0;
    // A separate PendingFailure lets a read failure be copied into the caller's and turned into a
    // count of 1, which still leads to the backup.
    PendingFailure reading;
    const bool read = reading.step([&] {
        office::Worksheet& print = required(sheets.print);
        const int lastRow = print.LastUsedRow();
        // Row 1 is the header; with no row below it there is nothing to compare.
        if (lastRow < 2)
            return;
        // Wide enough for both the print sheet's header and the roster, and never less than one
        // column.
        const int columns = std::max({print.LastColumnInRow(1), attachmentLastCol, 1});
        foreign = recordsNotFromRoster(
            print.Values({1, 1, lastRow, columns}),
            required(sheets.attachment).Values({1, 1, std::max(attachmentLastRow, 1), columns}));
    });
    if (!read) {
        failure.record(reading.number(), reading.description());
        return 1;
    }
    return foreign;
}
} // namespace

QStringList prepareGraduation(const DataWorkbookSheets& sheets, int attachmentLastRow,
                              int attachmentLastCol, ClassPrompt& prompt, PendingFailure& failure,
                              const NumeralTable& numerals, int currentYear,
                              const WorkbookBackUp& backUp) {
    failure.step([&] {
        AttachmentPreparation(required(sheets.attachment), attachmentLastRow, attachmentLastCol,
                              numerals, currentYear, failure);
    });

    // Stays {2} when the roster has no data rows, cannot be read or has no class values.
    QList<int> classStartRows{2};
    const bool rosterRead = failure.step([&] {
        office::Worksheet& roster = required(sheets.attachment);
        if (attachmentLastRow < 2)
            return;
        // Rows without a class lie below the classes after the preparation's sort.
        office::CellBlock classes = roster.Values({2, 1, attachmentLastRow, 1});
        // Trailing blank class cells are dropped, so those rows join no class.
        while (!classes.isEmpty() && cellText(classes.last().value(0)).trimmed().isEmpty())
            classes.removeLast();
        if (!classes.isEmpty())
            classStartRows = runStarts(classes, 2);
    });
    QList<ClassPick> picks;
    if (rosterRead) {
        QList<int> classSizes;
        // Consecutive starts bound each class: {2, 12, 20} gives sizes 10 and 8.
        for (qsizetype i = 1; i < classStartRows.size(); ++i)
            classSizes << classStartRows.at(i) - classStartRows.at(i - 1);
        const int classCount = ClassBatchPlan::classCount(classStartRows);
        QString notice;
        // Without a backup callback, or with no classes, the prompt gets no notice.
        if (backUp && classCount > 0) {
            notice = rewriteNotice();
            const int foreign =
                recordsNotFromPrintSheet(sheets, attachmentLastRow, attachmentLastCol, failure);
            if (foreign > 0) {
                try {
                    // The backup notice goes first. A failing copy becomes a refusal before the
                    // prompt is asked.
                    notice = backupNotice(foreign, backUp()) + QStringLiteral("\r\n") + notice;
                } catch (const Failure& copyFailed) {
                    throw ClassSelectionRefused(backupFailedText(foreign, copyFailed.text()));
                }
            }
        }
        picks = chooseClasses(prompt, classCount, classSizes, notice);
    }
    // When the roster was not read, picks is empty and the plan is built from the default start
    // row.
    const ClassBatchPlan plan(classStartRows, picks);

    // A print sheet left protected by the last run must take the new records.
    failure.step([&] { required(sheets.print).Unprotect(); });
    failure.step([&] { clearAll(required(sheets.print)); });
    // The roster's header becomes row 1 of the print sheet.
    failure.step([&] {
        required(sheets.print)
            .SetValues(1, 1, required(sheets.attachment).Values({1, 1, 1, attachmentLastCol}));
    });
    for (const ClassBatch& batch : plan.batches()) {
        // Each batch is a block of roster rows copied in the plan's order. One failing batch does
        // not stop the rest.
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
    // The total goes in column 2, one row below the statistics. Three classes fill rows 2 to 4, so
    // it lands in row 5; with no classes it lands in row 2.
    failure.step([&] {
        required(sheets.classStats).SetValue(int(statistics.size()) + 2, 2, double(plan.total()));
    });

    // The layout comes last, once the print sheet holds all its records.
    failure.step([&] { Page_Setup(required(sheets.print)); });
    failure.step([&] { AutoSplitPage(required(sheets.print), 1); });
    return plan.batchList();
}

} // namespace graduation

GraduationPreparation graduationStage(graduation::ClassPrompt& prompt,
                                      const graduation::NumeralTable& numerals, int currentYear,
                                      const QString& workbookPath) {
    // prompt and numerals are captured by reference and workbookPath by copy. The copy is dated
    // when the backup runs, not when the stage is made.
    return [&prompt, &numerals, currentYear, workbookPath](const DataWorkbookSheets& sheets,
                                                           int lastRow, int lastColumn,
                                                           PendingFailure& failure) {
        return graduation::prepareGraduation(
            sheets, lastRow, lastColumn, prompt, failure, numerals, currentYear, [workbookPath] {
                return graduation::backUpWorkbook(workbookPath, QDateTime::currentDateTime());
            });
    };
}

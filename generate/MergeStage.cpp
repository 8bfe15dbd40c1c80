/*
 * Drives the word processor through one merge run: it opens the template, attaches the print sheet
 * or the given records, turns whole-box placeholders into merge fields, then merges and saves each
 * batch into the output folder. Every call goes through failure.step, so a failing step is
 * recorded and the run moves on to the next. A RunProgress carries counts that grow across
 * batches. The returned MergeReport gathers the problems of every batch.
 */
#include "generate/MergeStage.h"

#include "base/PendingFailure.h"
#include "generate/DataWorkbookStage.h"
#include "generate/MergeBatch.h"
#include "office/WordProcessor.h"

#include <QDir>

#include <algorithm>

QString placeholderText(const QString& fieldName) {
    return QStringLiteral("《") + fieldName + QStringLiteral("》");
}

// Only a box whose whole text is the placeholder converts: 《姓名》 becomes a field, but a box reading
// "Name: 《姓名》" stays text. The indices passed on are those of the list just read.
void ConvertPlaceholders(office::Document& mainDocument, const QStringList& fieldNames) {
    for (const QString& field : fieldNames) {
        // An empty header cell names no column a field could be bound to.
        if (field.isEmpty())
            continue;
        const QString placeholder = placeholderText(field);
        // Read again for every field: a converted box no longer matches anything.
        const QList<office::TextBoxInfo> boxes = mainDocument.TextBoxes();
        for (int index = 0; index < boxes.size(); ++index)
            if (!boxes[index].isField && boxes[index].text == placeholder)
                mainDocument.ConvertToMergeField(index, field);
    }
}

MergeReport MergeToDocuments(const WorkbookHandover& handover, office::WordProcessorApp* word,
                             const QString& templatePath, const QString& workbookPath,
                             const QString& outputFolder, PendingFailure& failure,
                             const std::function<void(const RunProgress&)>& progress,
                             bool shrinkToFit, const QString& photoFolder,
                             const office::SheetRecords* records) {
    MergeReport report;
    RunProgress state;
    // say replaces only the step text and keeps the counts in state, so every progress call
    // carries the totals so far.
    auto say = [&](const QString& line) {
        state.step = line;
        if (progress)
            progress(state);
    };

    failure.step([&] { required(word).SetScreenUpdating(false); });
    failure.step([&] { required(word).SetVisible(false); });

    std::shared_ptr<office::Document> mainDocument;
    // The run stops early only when a word handle exists and the template would not open; with a
    // null word the later steps are still taken, each through failure.step.
    if (!failure.step([&] { mainDocument = required(word).DocumentsAdd(templatePath); }) && word)
        return report; // a template that is no document: reported as such, nothing written
    failure.step([&] {
        // With records given, the merge reads them instead of querying the workbook's print sheet.
        if (records)
            required(mainDocument).Merge().OpenRecords(workbookPath, *records);
        else
            required(mainDocument).Merge().OpenDataSource(workbookPath, PrintSheetQuery);
    });
    failure.step([&] {
        report.unknownPlaceholders =
            unknownPlaceholders(required(mainDocument).TextBoxes(), handover.mergeFieldNames);
    });
    failure.step([&] { ConvertPlaceholders(required(mainDocument), handover.mergeFieldNames); });
    if (shrinkToFit)
        failure.step([&] { required(mainDocument).Merge().SetShrinkToFit(true); });
    failure.step([&] { required(mainDocument).Merge().SetPhotoFolder(photoFolder); });
    failure.step([&] {
        // The page count is kept at no less than 1 per record, and shapes are grouped only for a
        // one-page template.
        report.pagesPerRecord = std::max(1, required(mainDocument).PageCount());
        if (report.pagesPerRecord == 1)
            mainDocument->GroupAllShapes();
    });

    const QList<MergeBatch> batches = mergeBatches(handover);
    // Totals are set before the first batch, so each progress call can show the records merged out
    // of the whole run.
    state.documentCount = batches.size();
    for (const MergeBatch& batch : batches)
        state.recordCount += batch.recordCount();
    for (const MergeBatch& batch : batches) {
        say(QStringLiteral("合并记录 %1–%2 → %3")
                .arg(batch.firstRecord)
                .arg(batch.lastRecord)
                .arg(batch.fileName));
        std::shared_ptr<office::Document> result;
        failure.step([&] {
            result = required(mainDocument).Merge().Execute(batch.firstRecord, batch.lastRecord);
            // The problems of each batch are appended to those before, so the report covers the
            // whole run; the left-out flag stays set once any batch sets it.
            report.overflows += mainDocument->Merge().Overflows();
            report.pictureProblems += mainDocument->Merge().PictureProblems();
            report.glyphProblems += mainDocument->Merge().GlyphProblems();
            report.templateContentLeftOut =
                report.templateContentLeftOut || mainDocument->Merge().TemplateContentLeftOut();
        });
        // A failed merge leaves nothing that belongs under this batch's name.
        if (!result)
            continue;
        // Counted as merged even if the save below fails; documentsWritten and documentsSaved
        // count only the saves that succeed.
        state.recordsMerged += batch.recordCount();
        say(QStringLiteral("保存 ") + batch.fileName);
        const QString path = QDir::toNativeSeparators(QDir(outputFolder).filePath(batch.fileName));
        if (failure.step([&] { result->SaveAs(path); })) {
            ++state.documentsWritten;
            report.documentsSaved.append(batch.fileName);
            say(QStringLiteral("已写出 ") + batch.fileName);
        }
    }

    // Taken after every batch whatever their outcome, so the run ends with its documents closed.
    failure.step([&] { required(word).CloseAllDocuments(false); });
    return report;
}

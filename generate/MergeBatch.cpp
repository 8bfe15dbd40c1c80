/*
 * Splits a run's records into merge batches, either one batch of every record or, in graduation
 * mode, one batch per class read from the cumulative class batch list. The handover overload then
 * writes the document name suffix into each batch's file name.
 */
#include "generate/MergeBatch.h"

#include "generate/WorkbookHandover.h"

namespace {
// An entry is a two-character class code followed by the running record total, so "0345" gives 45.
int cumulativeCount(const QString& entry) {
    return entry.mid(2).toInt();
}
} // namespace

QList<MergeBatch> mergeBatches(int recordCount, bool graduationMode,
                               const QStringList& classBatchList) {
    if (!graduationMode)
        return {MergeBatch{1, recordCount, AllRecordsDocumentName}};

    QList<MergeBatch> batches;
    // The loop starts at 1 because entry 0 only gives the total before the first class:
    // ["000","0112","0230"] gives records 1–12 as 01.doc and 13–30 as 02.doc.
    for (int i = 1; i < classBatchList.size(); ++i) {
        const QString& entry = classBatchList[i];
        batches.append(MergeBatch{cumulativeCount(classBatchList[i - 1]) + 1,
                                  cumulativeCount(entry), entry.left(2) + QStringLiteral(".doc")});
    }
    return batches;
}

QList<MergeBatch> mergeBatches(const WorkbookHandover& handover) {
    QList<MergeBatch> batches =
        mergeBatches(handover.recordCount(), handover.graduationMode, handover.classBatchList);
    if (!handover.documentNameSuffix.isEmpty())
        for (MergeBatch& batch : batches)
            batch.fileName.insert(batch.fileName.size() - 4, handover.documentNameSuffix);
    return batches;
}

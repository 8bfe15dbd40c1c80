/*
 * Turns the picked classes into print batches. Each batch holds the class's roster rows, taken
 * from the class start rows, and a running total of records. The batch list and the statistics
 * table are both read from those batches.
 */
#include "generate/ClassBatchPlan.h"

namespace graduation {

BatchListEntry BatchListEntry::read(const QString& entry) {
    return {entry.left(2), entry.mid(2).toInt()};
}

ClassBatchPlan::ClassBatchPlan(const QList<int>& classStartRows, const QList<ClassPick>& picks) {
    int total = 0;
    for (const ClassPick& pick : picks) {
        ClassBatch batch;
        batch.pick = pick;
        // Class numbers count from 1. With start rows [2, 42, 80], class 2 covers rows 42 to 79,
        // which is 38 records.
        batch.firstRosterRow = classStartRows.at(pick.classNumber - 1);
        batch.lastRosterRow = classStartRows.at(pick.classNumber) - 1;
        total += batch.recordCount();
        // cumulative includes this batch, so the last batch's value is the total.
        batch.cumulative = total;
        m_batches << batch;
    }
}

QStringList ClassBatchPlan::batchList() const {
    // The list always opens with "000", even when no class is picked.
    QStringList list{QStringLiteral("000")};
    for (const ClassBatch& batch : m_batches)
        list << batch.pick.code + QString::number(batch.cumulative);
    return list;
}

office::CellBlock ClassBatchPlan::statistics() const {
    office::CellBlock table;
    for (const ClassBatch& batch : m_batches)
        table << QList<office::CellValue>{double(batch.pick.code.toInt()),
                                          double(batch.recordCount())};
    return table;
}

} // namespace graduation

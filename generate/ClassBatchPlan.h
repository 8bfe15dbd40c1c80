#pragma once

#include "generate/ClassSelection.h"
#include "office/Spreadsheet.h"

#include <QList>
#include <QStringList>

namespace graduation {

// One selected class on its way from the roster to the print sheet.
struct ClassBatch {
    ClassPick pick;
    int firstRosterRow = 0;
    int lastRosterRow = 0;
    int cumulative = 0; // records on the print sheet up to and including this class

    int recordCount() const { return lastRosterRow - firstRosterRow + 1; }
    int firstPrintRow() const { return cumulative - recordCount() + 2; }
};

// An entry of the class batch list read back: "0340" is class 03 with 40 records up to it.
struct BatchListEntry {
    QString code;
    int cumulative = 0;
    static BatchListEntry read(const QString& entry);
};

// The selected classes in the order asked for, with the class batch list the merge writes one
// document per class from ("000", then code and cumulative count per class) and the per-class
// record counts of the statistics sheet.
class ClassBatchPlan {
public:
    // classStartRows: the first roster row of every class, then the row after the last record.
    ClassBatchPlan(const QList<int>& classStartRows, const QList<ClassPick>& picks);

    static int classCount(const QList<int>& classStartRows) {
        return int(classStartRows.size()) - 1;
    }

    const QList<ClassBatch>& batches() const { return m_batches; }
    int total() const { return m_batches.isEmpty() ? 0 : m_batches.last().cumulative; }
    QStringList batchList() const;
    // One row per batch: the class number (the code read as a number) and its record count.
    office::CellBlock statistics() const;

private:
    QList<ClassBatch> m_batches;
};

} // namespace graduation

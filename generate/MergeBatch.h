#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One merge of a record span into one output document.
struct MergeBatch {
    int firstRecord = 1;
    int lastRecord = 0;
    QString fileName; // file name inside the output folder

    int recordCount() const { return lastRecord >= firstRecord ? lastRecord - firstRecord + 1 : 0; }

    bool operator==(const MergeBatch&) const = default;
};

inline const QString AllRecordsDocumentName = QStringLiteral("套打文档(OK).doc");

// Outside graduation mode: one batch of every record. In graduation mode: batch i runs from
// cumulative(i - 1) + 1 to cumulative(i) of the class batch list and is named by code(i).
QList<MergeBatch> mergeBatches(int recordCount, bool graduationMode,
                               const QStringList& classBatchList);

struct WorkbookHandover;
// The batches of a handover, named with its document name suffix.
QList<MergeBatch> mergeBatches(const WorkbookHandover& handover);

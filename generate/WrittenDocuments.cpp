/*
 * Works out which output documents a run produced by comparing the folder's .doc files before and
 * after the run. documentTimes snapshots names with their modification times, and writtenDocuments
 * checks each batch's file against that snapshot.
 */
#include "generate/WrittenDocuments.h"

#include "generate/MergeBatch.h"
#include "generate/WorkbookHandover.h"

#include <QDir>
#include <QFileInfo>

DocumentTimes documentTimes(const QString& folder) {
    DocumentTimes times;
    for (const QFileInfo& file :
         QDir(folder).entryInfoList({QStringLiteral("*.doc")}, QDir::Files | QDir::Hidden))
        times.insert(file.fileName(), file.lastModified());
    return times;
}

QStringList writtenDocuments(const WorkbookHandover& handover, const QString& folder,
                             const DocumentTimes& before) {
    QStringList written;
    // lastRow of 1 or less means no records, so no batch is looked at.
    if (handover.lastRow <= 1)
        return written;
    for (const MergeBatch& batch : mergeBatches(handover)) {
        const QFileInfo file(QDir(folder).filePath(batch.fileName));
        // A file counts as this run's if it is new or its time changed; a file that several
        // batches name is listed once.
        const bool fresh =
            !before.contains(batch.fileName) || before.value(batch.fileName) != file.lastModified();
        const QString path = QDir::toNativeSeparators(file.absoluteFilePath());
        if (file.isFile() && fresh && !written.contains(path))
            written.append(path);
    }
    return written;
}

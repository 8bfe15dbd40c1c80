#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

struct WorkbookHandover;

// Which output documents a run wrote: an older file of the same name may already lie in the
// output folder, so the folder's documents are looked at before the run and after it.
using DocumentTimes = QMap<QString, QDateTime>;

// The modification times of the documents in the output folder.
DocumentTimes documentTimes(const QString& folder);

// The output documents of the run's batches that this run wrote, each once, in batch order.
QStringList writtenDocuments(const WorkbookHandover& handover, const QString& folder,
                             const DocumentTimes& before);

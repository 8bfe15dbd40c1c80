#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

namespace office {
class OfficeHost;
}

// The PDFs the office makes of documents about to be printed, with their page counts, in a
// folder of the private temporary folder that goes with this object. What prints is these PDFs,
// so what the print dialog previews is what the printer gets.
class DocumentExports {
public:
    struct Entry {
        QString document; // the .doc (or .pdf, used as it is)
        QString pdf;      // empty when it could not be made
        int pages = 0;
        QString failure; // why there is no PDF
    };

    // Exports each document; `progress` hears the name of each before its export.
    DocumentExports(office::OfficeHost& office, const QStringList& documents,
                    const std::function<void(const QString&)>& progress = {});

    const QList<Entry>& entries() const { return m_entries; }

private:
    QTemporaryDir m_folder;
    QList<Entry> m_entries;
};

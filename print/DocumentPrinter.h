#pragma once

#include "print/CupsPrinters.h"
#include "print/PrinterOffset.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace office {
class OfficeHost;
}

// Sends documents to a CUPS printer at 100 %: a .doc through the office's PDF export, a .pdf as
// it is; each at its own page size, one copy, unscaled, moved by the printer's offset.
class DocumentPrinter {
public:
    // `say` receives one line per job sent and per failure.
    DocumentPrinter(office::OfficeHost& office, std::function<void(const QString&)> say);

    // Null when CUPS offers the printer; otherwise the message that says it does not and names
    // the printers there are.
    static std::optional<QString> unknownPrinter(const QString& printer);

    // Prints every file, going on after a failure. False when any file was not sent.
    bool print(const QStringList& files, const QString& printer, const PrinterOffset& offset);

    // Sends one PDF, moved by the offset. False, with the failure said, when it was not sent.
    bool sendPdf(const QString& pdf, const QString& title, const QString& printer,
                 const PrinterOffset& offset, const CupsPrinters::JobOptions& job = {});

    // The numbers of the jobs sent so far.
    const QList<int>& jobs() const { return m_jobs; }
    // A job was sent to a printer that is stopped: it waits in the queue (said once per printer).
    bool jobsWaiting() const { return !m_stoppedPrinters.isEmpty(); }

private:
    office::OfficeHost& m_office;
    std::function<void(const QString&)> m_say;
    QList<int> m_jobs;
    QStringList m_stoppedPrinters;
};

/*
 * Drives one lazily started word-processor application from the office host to turn documents into
 * PDFs. start() creates it once, exportPdf() opens, exports and closes each document, and the
 * destructor quits it. Every office call runs inside PendingFailure::step. A false result from
 * step marks a failure, whose number and description are then read.
 */
#include "print/PdfExport.h"

#include "base/PendingFailure.h"
#include "office/OfficeHost.h"

PdfExport::PdfExport(office::OfficeHost& office) : m_office(office) {}

PdfExport::~PdfExport() {
    // Any failure while quitting is discarded with the temporary PendingFailure.
    if (m_word)
        PendingFailure().step([&] { m_word->Quit(); });
}

std::optional<Failure> PdfExport::start() {
    PendingFailure failure;
    // Once the application exists, further calls return at once with no failure.
    if (!m_word && !failure.step([&] { m_word = m_office.CreateWordProcessorApp(); }))
        return Failure(failure.number(), failure.description());
    return std::nullopt;
}

std::optional<Failure> PdfExport::exportPdf(const QString& document, const QString& pdf) {
    if (std::optional<Failure> notStarted = start())
        return notStarted;
    PendingFailure failure;
    std::shared_ptr<office::Document> opened;
    const bool exported = failure.step([&] {
        opened = m_word->DocumentsOpen(document);
        opened->ExportPdf(pdf);
    });
    // The export's failure is copied before closing, so a failure in Close cannot replace what is
    // reported.
    const PendingFailure exportFailure = failure;
    // The document is closed whenever it was opened, including when the export itself failed.
    if (opened)
        failure.step([&] { opened->Close(false); });
    if (!exported)
        return Failure(exportFailure.number(), exportFailure.description());
    return std::nullopt;
}

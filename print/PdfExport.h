#pragma once

#include "base/Failure.h"

#include <QString>

#include <memory>
#include <optional>

namespace office {
class OfficeHost;
class WordProcessorApp;
} // namespace office

// Documents exported to PDF by the office, one after another through one word processor: started
// at the first export (or by start()) and quit when this object goes.
class PdfExport {
public:
    explicit PdfExport(office::OfficeHost& office);
    ~PdfExport();
    PdfExport(const PdfExport&) = delete;
    PdfExport& operator=(const PdfExport&) = delete;

    // Starts the word processor now; the failure when the office cannot.
    std::optional<Failure> start();
    // Opens `document`, exports it to `pdf` and closes it again; the failure when it was not
    // exported.
    std::optional<Failure> exportPdf(const QString& document, const QString& pdf);

private:
    office::OfficeHost& m_office;
    std::unique_ptr<office::WordProcessorApp> m_word;
};

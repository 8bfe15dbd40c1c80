#include "UnusedOffice.h"

#include "base/OfficeError.h"

namespace {

office::OfficeError unused(const char* application) {
    return office::OfficeError(
        office::FailureNumber::ApplicationDefined,
        QStringLiteral("a %1 was started where none may be").arg(QLatin1String(application)));
}

} // namespace

std::unique_ptr<office::SpreadsheetApp> UnusedOffice::CreateSpreadsheetApp() {
    throw unused("spreadsheet");
}

std::unique_ptr<office::WordProcessorApp> UnusedOffice::CreateWordProcessorApp() {
    throw unused("word processor");
}

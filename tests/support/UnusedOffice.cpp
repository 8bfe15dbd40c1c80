/*
 * Turns every attempt to start an office application into a thrown Failure naming that
 * application.
 */
#include "UnusedOffice.h"

#include "base/Failure.h"

namespace {

// Builds the application-defined Failure that both start methods throw.
Failure unused(const char* application) {
    return Failure(
        FailureNumber::ApplicationDefined,
        QStringLiteral("a %1 was started where none may be").arg(QLatin1String(application)));
}

} // namespace

std::unique_ptr<office::SpreadsheetApp> UnusedOffice::CreateSpreadsheetApp() {
    throw unused("spreadsheet");
}

std::unique_ptr<office::WordProcessorApp> UnusedOffice::CreateWordProcessorApp() {
    throw unused("word processor");
}

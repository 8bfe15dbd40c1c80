/*
 * Creates the LibreOffice office host and reports on its process. Each app the host creates takes
 * its session from LibreOfficeSession::acquire, so spreadsheet and word-processor apps share one
 * office while it lives. runningOffice reports only a session whose process is still running.
 * setOfficeWaitReport turns the watchdog's chrono wait into whole seconds.
 */
#include "office/libreoffice/LibreOfficeHost.h"

#include "office/libreoffice/LibreOfficeSession.h"
#include "office/libreoffice/LibreOfficeSpreadsheetApp.h"
#include "office/libreoffice/LibreOfficeWordProcessor.h"
#include "office/libreoffice/OfficeCallWatchdog.h"

namespace office {
namespace {

class LibreOfficeHost : public OfficeHost {
public:
    std::unique_ptr<SpreadsheetApp> CreateSpreadsheetApp() override {
        return std::make_unique<lo::LibreOfficeSpreadsheetApp>(lo::LibreOfficeSession::acquire());
    }
    std::unique_ptr<WordProcessorApp> CreateWordProcessorApp() override {
        return lo::createLibreOfficeWordProcessor(lo::LibreOfficeSession::acquire());
    }
};

} // namespace

std::unique_ptr<OfficeHost> createLibreOfficeHost() {
    return std::make_unique<LibreOfficeHost>();
}

std::optional<RunningOfficeInfo> runningOffice() {
    const auto session = lo::LibreOfficeSession::current();
    if (!session || !session->isAlive())
        return std::nullopt;
    return RunningOfficeInfo{session->pid(), session->pipeName(), session->profileDirectory()};
}

} // namespace office

namespace office {

void setOfficeWaitReport(std::function<void(int seconds)> report) {
    // An empty report clears the watchdog's report, rather than wrapping an empty std::function
    // that would throw bad_function_call when the watchdog calls it.
    if (!report) {
        lo::OfficeCallWatchdog::setWaitReport(nullptr);
        return;
    }
    lo::OfficeCallWatchdog::setWaitReport(
        [report = std::move(report)](std::chrono::seconds waited) { report(int(waited.count())); });
}

} // namespace office

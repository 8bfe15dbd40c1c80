#pragma once

#include "office/OfficeHost.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace office {

// The office host over a private, headless LibreOffice reached through UNO.
std::unique_ptr<OfficeHost> createLibreOfficeHost();

// What identifies the running office of this process; for diagnostics and tests.
struct RunningOfficeInfo {
    qint64 processId = 0;
    QString pipeName;
    QString profileDirectory;
};
// The office this process runs now, if any.
std::optional<RunningOfficeInfo> runningOffice();

// Told every ten seconds while an office call is in flight, with the seconds waited so far, so
// the user sees that the run waits. Called from another thread.
void setOfficeWaitReport(std::function<void(int seconds)> report);

} // namespace office

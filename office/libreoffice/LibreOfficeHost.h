#pragma once

#include "office/OfficeHost.h"

#include <QString>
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

} // namespace office

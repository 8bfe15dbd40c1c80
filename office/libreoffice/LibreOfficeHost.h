#pragma once

#include "office/OfficeHost.h"

#include <memory>

namespace office {

// The office host over a private, headless LibreOffice reached through UNO.
std::unique_ptr<OfficeHost> createLibreOfficeHost();

} // namespace office

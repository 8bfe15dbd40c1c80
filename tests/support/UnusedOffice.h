#pragma once

#include "office/OfficeHost.h"

// An office host for windows that must not start an office application: every start is a fault
// of the window and fails with an office error naming what was started.
class UnusedOffice : public office::OfficeHost {
public:
    std::unique_ptr<office::SpreadsheetApp> CreateSpreadsheetApp() override;
    std::unique_ptr<office::WordProcessorApp> CreateWordProcessorApp() override;
};

#pragma once

#include "office/Spreadsheet.h"
#include "office/WordProcessor.h"

#include <memory>

namespace office {

// Creates the office applications ("Excel.Application", "Word.Application"). An office that is
// not installed or cannot start throws Failure 429.
class OfficeHost {
public:
    virtual ~OfficeHost() = default;
    virtual std::unique_ptr<SpreadsheetApp> CreateSpreadsheetApp() = 0;
    virtual std::unique_ptr<WordProcessorApp> CreateWordProcessorApp() = 0;
};

} // namespace office

#pragma once

#include "office/WordProcessor.h"

#include <memory>

namespace office::lo {

class LibreOfficeSession;

// "Word.Application" over Writer, sharing the process's office session.
std::unique_ptr<WordProcessorApp>
createLibreOfficeWordProcessor(std::shared_ptr<LibreOfficeSession> session);

} // namespace office::lo

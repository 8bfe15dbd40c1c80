#pragma once

#include "base/Failure.h"
#include "office/libreoffice/LibreOfficeSession.h"

#include <cstdint>

// The edge of the office layer: no UNO exception leaves it, each becomes the system's Failure.
namespace office::lo {

// Converts the exception in flight into a Failure (used in catch(...) blocks): a generic UNO
// exception becomes fallbackNumber with the office's message as its detail, a disposed object or
// a dead bridge 462; a Failure in flight passes unchanged.
[[noreturn]] void rethrowAsFailure(std::int32_t fallbackNumber);

// Wraps a body: try { return body(); } catch (...) { rethrowAsFailure(n); }
template <class F> auto guarded(std::int32_t fallbackNumber, F&& body) -> decltype(body()) {
    OfficeCallScope call;
    try {
        return body();
    } catch (...) {
        rethrowAsFailure(fallbackNumber);
    }
}

} // namespace office::lo

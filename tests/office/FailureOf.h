#pragma once

#include "base/OfficeError.h"

// Runs body and returns the number of the OfficeError it throws (0 when it throws none).
template <class F> int failureOf(F&& body) {
    try {
        body();
    } catch (const office::OfficeError& e) {
        return e.number();
    }
    return 0;
}

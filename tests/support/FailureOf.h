#pragma once

#include "base/Failure.h"

// Runs body and returns the number of the Failure it throws (0 when it throws none).
template <class F> int failureOf(F&& body) {
    try {
        body();
    } catch (const Failure& e) {
        return e.number();
    }
    return 0;
}

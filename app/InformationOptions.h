#pragma once

#include <optional>

// `stencilry --help` and `stencilry --version`: answered from the arguments alone, before any
// window, display or office is touched, so both work from a terminal without a desktop. Returns
// the exit code when one of them was given (the text is printed on standard output); nothing
// when the program is to start its windows. Every other argument is left to Qt's own options.
std::optional<int> answerInformationOptions(int argc, const char* const* argv);

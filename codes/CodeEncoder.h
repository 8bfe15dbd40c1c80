#pragma once

#include "codes/CodeSymbol.h"

#include <QString>

#include <variant>

namespace codes {

// Encodes a value with libzint: QR codes at error correction level M (UTF-8 text marked with its
// ECI where it is not plain ASCII), Code 128 with its check character and no text under it.
class CodeEncoder {
public:
    // The symbol, or the reason the code cannot hold the value (in the clerk's words).
    static std::variant<CodeSymbol, QString> encode(CodeType type, const QString& value);
};

} // namespace codes

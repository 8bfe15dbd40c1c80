#pragma once

#include <QList>
#include <QRectF>

namespace codes {

enum class CodeType { QrCode, Code128 };

// An encoded code as its dark modules, in module units: a QR code is `columns` × `rows` square
// modules (rows == columns); a Code 128 is `columns` modules wide and its bars run its whole
// height (rows == 1, every bar one module high). Quiet zones are not included.
struct CodeSymbol {
    CodeType type = CodeType::QrCode;
    int columns = 0;
    int rows = 0;
    QList<QRectF> dark;

    // The quiet zone each side needs, in modules: 4 for QR, 10 for Code 128.
    int quietZone() const { return type == CodeType::QrCode ? 4 : 10; }
};

} // namespace codes

/*
 * Encodes a value with libzint and copies the result into a CodeSymbol in module units. A zint
 * symbol is set up without text, border or whitespace, encoded from the value's UTF-8 bytes and
 * rendered to zint's vector form. Each vector rectangle is then divided by the vector's units per
 * module. Every refusal goes through refusal, which turns zint's error code into the clerk's
 * message, and the unique_ptr with SymbolDeleter frees the zint symbol on every return.
 */
#include "codes/CodeEncoder.h"

#include <memory>
#include <zint.h>

namespace codes {
namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

constexpr int QrLevelM = 2; // option_1: 1 L, 2 M, 3 Q, 4 H

QString refusal(CodeType type, const QString& value, int error) {
    // An empty value gets its own message, whatever error code is passed.
    if (value.isEmpty())
        return QStringLiteral("内容为空");
    // Only Code 128 maps invalid data to the letters-and-digits message; for QR it falls to the
    // general one.
    if (type == CodeType::Code128 && error == ZINT_ERROR_INVALID_DATA)
        return QStringLiteral("条形码只能容纳字母、数字和常用符号");
    if (error == ZINT_ERROR_TOO_LONG)
        return type == CodeType::QrCode ? QStringLiteral("内容太长，二维码容纳不下")
                                        : QStringLiteral("内容太长，条形码容纳不下");
    return type == CodeType::QrCode ? QStringLiteral("二维码无法容纳这一内容")
                                    : QStringLiteral("条形码无法容纳这一内容");
}

bool plainAscii(const QString& value) {
    // Only characters 0x20 to 0x7E count, so a tab or newline also gets the UTF-8 marking.
    for (const QChar c : value)
        if (c.unicode() > 0x7E || c.unicode() < 0x20)
            return false;
    return true;
}

} // namespace

std::variant<CodeSymbol, QString> CodeEncoder::encode(CodeType type, const QString& value) {
    // Refused before a zint symbol is even created.
    if (value.isEmpty())
        return refusal(type, value, 0);
    const std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return refusal(type, value, ZINT_ERROR_MEMORY);
    symbol->symbology = type == CodeType::QrCode ? BARCODE_QRCODE : BARCODE_CODE128;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;
    symbol->whitespace_width = 0;
    symbol->whitespace_height = 0;
    symbol->border_width = 0;
    symbol->scale = 1;
    if (type == CodeType::QrCode) {
        symbol->option_1 = QrLevelM;
        // Readers take unmarked bytes as Latin-1 or Shift JIS: say that the text is UTF-8.
        if (!plainAscii(value))
            symbol->eci = 26;
    }
    const QByteArray utf8 = value.toUtf8();
    const int encoded = ZBarcode_Encode(
        symbol.get(), reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()));
    // zint returns warnings below ZINT_ERROR, and those still give a symbol.
    if (encoded >= ZINT_ERROR)
        return refusal(type, value, encoded);
    if (ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR || !symbol->vector ||
        symbol->width <= 0 || symbol->vector->width <= 0)
        return refusal(type, value, ZINT_ERROR_ENCODING_PROBLEM);

    CodeSymbol result;
    result.type = type;
    result.columns = symbol->width;
    result.rows = type == CodeType::QrCode ? symbol->rows : 1;
    // The vector's units per module; rectangles are whole modules, or runs of them.
    const double unit = double(symbol->vector->width) / symbol->width;
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next) {
        if (type == CodeType::QrCode)
            result.dark.append(QRectF(r->x / unit, r->y / unit, r->width / unit, r->height / unit));
        else
            result.dark.append(QRectF(r->x / unit, 0, r->width / unit, 1));
    }
    return result;
}

} // namespace codes

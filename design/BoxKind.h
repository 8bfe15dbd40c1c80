#pragma once

#include <QString>

#include <optional>

// What a box prints: its text (with the record's values in place of its placeholders), a photo
// named by that text, or that text as a QR code or a Code 128 barcode.
enum class BoxKind { Text, Photo, QrCode, Barcode };

// The name a settings file stores and the designer shows: "文本", "照片", "二维码", "条形码".
QString boxKindName(BoxKind kind);
// The kind of a name; empty for any other text.
std::optional<BoxKind> boxKindOfName(const QString& name);

#pragma once

#include <QFont>

#include <optional>

// A face's metrics as the office's font engine takes them from the font file. Qt's own metrics
// do not always agree: Qt prefers the OS/2 table's Windows ascent and descent, the office the
// hhea table's (LXGW WenKai's differ by a tenth of an em).
struct FaceMetrics {
    double ascent = 0; // ems
    double descent = 0;
    // Where vertical text puts an upright glyph's baseline below the top of its em cell (the
    // face's VORG table), in ems, when the face gives it.
    std::optional<double> verticalOrigin;

    static FaceMetrics of(const QFont& font);
};

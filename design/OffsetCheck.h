#pragma once

#include <QPoint>
#include <QString>

#include <optional>

class SharedRegex;

// The whole-design offset "x,y" in millimetres, each part an optionally negative whole number
// of one or two digits.
struct OffsetCheck {
    QString normalised; // the typed text with every "，" turned into ","
    bool valid = false;
};

// What InputCheckPass does before the window acts: normalise, then test
// ^-{0,1}\d{1,2},-{0,1}\d{1,2}$ on the shared regular expression. The window writes `normalised`
// back into the offset field and into the design's offset; when it is not valid the window shows
// OffsetRefusedMessage and selects the field's text.
OffsetCheck checkOffset(SharedRegex& regex, const QString& offsetText);

// The x and y of an offset that passed the check; nullopt for any other text.
std::optional<QPoint> offsetMillimetres(const QString& normalisedOffset);

// What went wrong, then what the field takes.
inline const QString OffsetRefusedMessage =
    QStringLiteral("偏移数据格式不正确,请重新输入!偏移应写成“x,y”，x 和 y 为 -99 到 99 的整数"
                   "（毫米），例如 2,-1。");

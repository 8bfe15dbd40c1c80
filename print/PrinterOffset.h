#pragma once

#include <QString>

#include <optional>

// How far one printer puts the print off the form, corrected on every job sent to it:
// millimetres to the right (x) and down (y), on top of the design's own offset.
struct PrinterOffset {
    double x = 0;
    double y = 0;

    bool isZero() const { return x == 0 && y == 0; }
    // "x,y" with at most two decimals, e.g. "1.5,-0.25".
    QString text() const;
    // In words, each way by its name: "向右 1.5 毫米，向上 0.25 毫米".
    QString description() const;

    // "x,y": two decimal numbers (a sign and up to two decimals each) separated by "," or
    // "，", spaces allowed around them, each from -50 to 50. nullopt otherwise.
    static std::optional<PrinterOffset> parse(const QString& text);
    // The offset stored for `printer` in the user's settings; zero when none or unreadable.
    static PrinterOffset stored(const QString& printer);

    friend bool operator==(const PrinterOffset&, const PrinterOffset&) = default;
};

// What the user is told when an offset text is refused.
inline const QString PrinterOffsetRefused =
    QStringLiteral("打印机偏移须为“x,y”，单位毫米，如 1.5,-0.5，每项在 -50 到 50 之间");

#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// A font size in points, held as a decimal with at most four decimal places (as the boxes have
// always kept it), so 14.25 stays 14.25 and writes back as "14.25".
class FontPoints {
public:
    constexpr FontPoints() = default;

    // The value rounded to four decimal places (halves to even).
    static FontPoints fromDouble(double points);
    // Any text that reads as a number (see readNumber); nullopt otherwise.
    static std::optional<FontPoints> fromText(const QString& text);

    double toDouble() const { return double(m_tenThousandths) / 10000.0; }
    // Decimal text, "." as decimal point, no trailing zeros: "14.25", "16", "10.5".
    QString toText() const;

    qint64 tenThousandths() const { return m_tenThousandths; }
    friend bool operator==(FontPoints a, FontPoints b) = default;

private:
    constexpr explicit FontPoints(qint64 tenThousandths) : m_tenThousandths(tenThousandths) {}
    qint64 m_tenThousandths = 0;
};

#include "design/DecimalText.h"

#include <cctype>
#include <charconv>
#include <cmath>

QString shortestDecimal(float value) {
    if (value == 0.0f)
        return QStringLiteral("0"); // also for -0
    char buffer[64];
    // Fixed notation with no precision gives the shortest text that reads back as the value.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return QString::number(double(value), 'g', 9);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

std::optional<double> readNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QByteArray latin = trimmed.toLatin1();
    if (latin.size() != trimmed.size())
        return std::nullopt; // not plain ASCII
    // Only digits, sign, point and exponent: keep out "inf", "nan" and hexadecimal forms.
    for (const char c : latin) {
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.' ||
              c == 'e' || c == 'E'))
            return std::nullopt;
    }
    const char* begin = latin.constData();
    const char* end = begin + latin.size();
    if (*begin == '+')
        ++begin; // from_chars takes no leading plus
    double value = 0;
    const auto result = std::from_chars(begin, end, value);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

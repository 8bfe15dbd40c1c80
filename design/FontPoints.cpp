/*
 * Keeps font sizes as whole ten-thousandths of a point, converting from numbers and text and back
 * to text.
 */
#include "design/FontPoints.h"

#include "design/DecimalText.h"

#include <cmath>

FontPoints FontPoints::fromDouble(double points) {
    // nearbyint rounds halves to even under the default rounding mode.
    return FontPoints(qint64(std::nearbyint(points * 10000.0)));
}

std::optional<FontPoints> FontPoints::fromText(const QString& text) {
    const std::optional<double> value = readNumber(text);
    if (!value)
        return std::nullopt;
    return fromDouble(*value);
}

QString FontPoints::toText() const {
    // Digits come from the magnitude and the sign is added last, so -5000 gives "-0.5".
    const qint64 magnitude = m_tenThousandths < 0 ? -m_tenThousandths : m_tenThousandths;
    QString result = QString::number(magnitude / 10000);
    qint64 fraction = magnitude % 10000;
    if (fraction != 0) {
        // Padding keeps inner zeros: 14.05 has fraction 500, which becomes "0500" and then "05".
        QString digits = QString::number(fraction).rightJustified(4, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        result += QLatin1Char('.') + digits;
    }
    if (m_tenThousandths < 0)
        result.prepend(QLatin1Char('-'));
    return result;
}

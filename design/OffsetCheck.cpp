/*
 * Checks the offset text a user types and turns an accepted offset into a point. checkOffset first
 * changes every full-width comma (U+FF0C) to ",", so "2，-1" becomes "2,-1" and passes the pattern.
 * offsetMillimetres then reads that text as QPoint(2, -1).
 */
#include "design/OffsetCheck.h"

#include "base/SharedRegex.h"
#include "design/DesignChecks.h"

#include <QRegularExpression>

namespace {
const QString OffsetPattern = QStringLiteral("^-{0,1}\\d{1,2},-{0,1}\\d{1,2}$");
}

OffsetCheck checkOffset(SharedRegex& regex, const QString& offsetText) {
    OffsetCheck check;
    check.normalised = offsetText;
    check.normalised.replace(QChar(0xFF0C), QLatin1Char(','));
    check.valid = matchesWhole(regex, OffsetPattern, check.normalised);
    return check;
}

std::optional<QPoint> offsetMillimetres(const QString& normalisedOffset) {
    // \A and \z anchor at the very ends of the text, so any text with a trailing line break gives
    // nullopt.
    static const QRegularExpression pattern(QStringLiteral("\\A(-?\\d{1,2}),(-?\\d{1,2})\\z"));
    const QRegularExpressionMatch match = pattern.match(normalisedOffset);
    if (!match.hasMatch())
        return std::nullopt;
    return QPoint(match.captured(1).toInt(), match.captured(2).toInt());
}

/*
 * Checks the page-size and box-count fields in two stages: a whole-text pattern on the shared
 * regex, then a numeric range. Each check returns the refusal text, or an empty string when the
 * value is accepted. designFieldsRefusal chains the three checks and stops at the first refusal.
 */
#include "design/DesignChecks.h"

#include "base/SharedRegex.h"

bool matchesWhole(SharedRegex& regex, const QString& pattern, const QString& text) {
    regex.setPattern(pattern);
    // "$" in the shared engine also matches before a final line break; the whole text must match.
    return regex.test(text) && !text.endsWith(QLatin1Char('\n'));
}

QString pageSizeRefusal(SharedRegex& regex, const QString& text, PageSide side) {
    const QString refusal =
        side == PageSide::Width ? PageWidthRefusedMessage : PageHeightRefusedMessage;
    if (!matchesWhole(regex, QStringLiteral("^\\d{1,3}(\\.\\d){0,1}$"), text))
        return refusal;
    // The pattern admits 0 to 999.9 and the range keeps 91.1 to 300.9. So "91" and "301.0" are
    // refused, while "91.1" and "300.9" pass.
    const double millimetres = text.toDouble();
    if (millimetres <= 91 || millimetres >= 301)
        return refusal;
    return QString();
}

QString boxCountRefusal(SharedRegex& regex, const QString& text) {
    if (!matchesWhole(regex, QStringLiteral("^\\d{1,3}$"), text))
        return BoxCountPatternRefusedMessage;
    const int count = text.toInt();
    if (count < 1 || count > 20)
        return BoxCountLimitRefusedMessage;
    return QString();
}

QString designFieldsRefusal(SharedRegex& regex, const QString& pageWidth, const QString& pageHeight,
                            const QString& boxCount) {
    QString refusal = pageSizeRefusal(regex, pageWidth, PageSide::Width);
    if (refusal.isEmpty())
        refusal = pageSizeRefusal(regex, pageHeight, PageSide::Height);
    if (refusal.isEmpty())
        refusal = boxCountRefusal(regex, boxCount);
    return refusal;
}

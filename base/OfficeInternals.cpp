/*
 * Cuts office-internal details from failure descriptions before a clerk sees them, and prefixes
 * the failure number to the result.
 */
#include "base/OfficeInternals.h"

#include "base/UserLog.h"

#include <QRegularExpression>

namespace {

bool looksInternal(const QString& text) {
    static const QRegularExpression internal(
        QStringLiteral(R"(\bat \.?/|\.cxx|\.hxx|::|com\.sun\.star|Exception|0x[0-9a-fA-F]+|)"
                       R"(Error Area|file:///|\bUNO\b)"));
    return internal.match(text).hasMatch();
}

} // namespace

QString withoutOfficeInternals(const QString& description) {
    QString text = description;
    // The office's details come last, in brackets; a path we name ourselves stays.
    for (;;) {
        const qsizetype open = text.lastIndexOf(QStringLiteral("（"));
        if (open < 0 || !text.endsWith(QStringLiteral("）")))
            break;
        if (!looksInternal(text.mid(open)))
            break;
        text.truncate(open);
    }
    // If internal markers remain outside any trailing bracket, the whole text is replaced by a
    // generic one rather than partly shown.
    if (looksInternal(text))
        return QStringLiteral("办公软件内部错误");
    return text.trimmed();
}

QString clerkFailureText(std::int32_t number, const QString& description) {
    return QString::number(number) + QLatin1Char('-') + withoutOfficeInternals(description);
}

QString failureForClerk(const QString& logPrefix, std::int32_t number, const QString& description) {
    // The log gets the unfiltered description; only the returned text is filtered.
    UserLog::append(logPrefix + QStringLiteral("%1-%2").arg(number).arg(description));
    return clerkFailureText(number, description);
}

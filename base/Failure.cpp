/*
 * Builds Failure values: each factory looks up the standard description of a number and appends a
 * detail or a reason. The base runtime_error carries the same description as its what() text,
 * converted from the QString.
 */
#include "base/Failure.h"

#include <QDir>

#include <cerrno>

Failure::Failure(std::int32_t number, const QString& description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description) {}

Failure Failure::of(std::int32_t number) {
    return Failure(number, failureDescription(number));
}

Failure Failure::of(std::int32_t number, const QString& detail) {
    return Failure(number, failureDescription(number) + QStringLiteral("（") + detail +
                               QStringLiteral("）"));
}

Failure Failure::because(std::int32_t number, const QString& reason) {
    return Failure(number, failureDescription(number) + QStringLiteral("：") + reason);
}

Failure Failure::fromErrno(int error, const QString& path) {
    // Any errno value not listed below stays at PathFileAccess, 75.
    std::int32_t number = FailureNumber::PathFileAccess;
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        number = FailureNumber::DiskFull;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        number = FailureNumber::PermissionDenied;
        break;
    case ENOENT:
    case ENOTDIR:
        number = FailureNumber::PathNotFound;
        break;
    default:
        break;
    }
    // fromErrno(ENOENT, "/out/a.doc") gives number 76 with "路径未找到（/out/a.doc）", the path written
    // with the platform's separators.
    if (path.isEmpty())
        return of(number);
    return of(number, QDir::toNativeSeparators(path));
}

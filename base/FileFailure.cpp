/*
 * Maps an errno value from a file write to a number and a description, in the same groups as
 * Failure::fromErrno but with the numbers and texts written inline.
 */
#include "base/FileFailure.h"

#include <QDir>

#include <cerrno>

FileFailure FileFailure::fromErrno(int error, const QString& path) {
    FileFailure failure;
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        failure = {61, QStringLiteral("磁盘已满")};
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        failure = {70, QStringLiteral("拒绝的权限")};
        break;
    case ENOENT:
    case ENOTDIR:
        failure = {76, QStringLiteral("路径未找到")};
        break;
    default:
        failure = {75, QStringLiteral("路径/文件访问错误")};
        break;
    }
    // A non-empty path is appended in full-width brackets, using the platform's separators.
    if (!path.isEmpty())
        failure.description +=
            QStringLiteral("（") + QDir::toNativeSeparators(path) + QStringLiteral("）");
    return failure;
}

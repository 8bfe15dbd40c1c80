#pragma once

#include <QString>

#include <cstdint>

// A file of ours that could not be written, with the number and description users have always
// seen for such failures (61 磁盘已满, 70 拒绝的权限, 75 路径/文件访问错误, 76 路径未找到).
struct FileFailure {
    std::int32_t number = 0;
    QString description;

    // The failure an errno value stands for; the path, when given, is named in the description.
    static FileFailure fromErrno(int error, const QString& path = QString());

    QString text() const { return QString::number(number) + QLatin1Char('-') + description; }
};

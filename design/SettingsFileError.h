#pragma once

#include <QString>

#include <cstdint>

// A settings file that could not be read or written, as the designer reports it: the number,
// "-" and the description with nothing between them.
struct SettingsFileError {
    std::int32_t number = 0;
    QString description;

    QString text() const { return QString::number(number) + QLatin1Char('-') + description; }

    // The numbers and descriptions users have always seen for these failures.
    static SettingsFileError overflow() { return {6, QStringLiteral("溢出")}; }
    static SettingsFileError subscriptOutOfRange() { return {9, QStringLiteral("下标越界")}; }
    static SettingsFileError typeMismatch() { return {13, QStringLiteral("类型不匹配")}; }
    static SettingsFileError fileNotFound() { return {53, QStringLiteral("文件未找到")}; }
    static SettingsFileError diskFull() { return {61, QStringLiteral("磁盘已满")}; }
    static SettingsFileError inputPastEndOfFile() { return {62, QStringLiteral("输入超出文件尾")}; }
    static SettingsFileError permissionDenied() { return {70, QStringLiteral("拒绝的权限")}; }
    static SettingsFileError pathFileAccess() { return {75, QStringLiteral("路径/文件访问错误")}; }
    static SettingsFileError pathNotFound() { return {76, QStringLiteral("路径未找到")}; }
    static SettingsFileError noSuchControl() { return {340, QStringLiteral("控件数组元素不存在")}; }
    static SettingsFileError invalidPropertyValue() { return {380, QStringLiteral("属性值无效")}; }

    friend bool operator==(const SettingsFileError&, const SettingsFileError&) = default;
};

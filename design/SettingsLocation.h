#pragma once

#include <QString>

// The designer's current settings file: its folder (OptionsPath, no trailing separator) and its
// name (OptionsName).
struct SettingsLocation {
    QString folder;
    QString name;

    // folder + separator + name; empty when the folder is empty.
    QString filePath() const;
    // filePath with the platform's separators, for messages.
    QString displayPath() const;

    // Splits a chosen path at its last separator ("/", and on Windows also "\") into folder and
    // name.
    static SettingsLocation fromFilePath(const QString& path);
    // options.txt in the program folder.
    static SettingsLocation defaultIn(const QString& appFolder);

    friend bool operator==(const SettingsLocation&, const SettingsLocation&) = default;
};

inline const QString DefaultSettingsName = QStringLiteral("options.txt");

#include "design/SettingsLocation.h"

#include <QDir>

#include <algorithm>

QString SettingsLocation::filePath() const {
    if (folder.isEmpty())
        return QString();
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator()))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

QString SettingsLocation::displayPath() const {
    return QDir::toNativeSeparators(filePath());
}

SettingsLocation SettingsLocation::fromFilePath(const QString& path) {
#ifdef Q_OS_WIN
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
#else
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/')); // "\\" is a name character here
#endif
    if (cut < 0)
        return {QString(), path};
    // A file in the root keeps the root as its folder, so the folder is never empty.
    return {cut == 0 ? path.left(1) : path.left(cut), path.mid(cut + 1)};
}

SettingsLocation SettingsLocation::defaultIn(const QString& appFolder) {
    QString folder = appFolder;
    while (folder.size() > 1 &&
           (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QDir::separator())))
        folder.chop(1);
    return {folder, DefaultSettingsName};
}

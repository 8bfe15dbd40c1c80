/*
 * Chooses the designer's settings file: the remembered one when its folder is set and the file
 * exists, otherwise the default in appFolder.
 */
#include "batch/DesignerSettings.h"

#include "design/SettingsStore.h"

#include <QFileInfo>

SettingsLocation designerSettings(const QString& appFolder) {
    const SettingsLocation remembered = SettingsStore().current();
    if (!remembered.folder.isEmpty() && QFileInfo(remembered.filePath()).isFile())
        return remembered;
    return SettingsLocation::defaultIn(appFolder);
}

#pragma once

#include "design/SettingsLocation.h"

#include <QString>

// The designer's current settings file as the designer finds it when it opens: the remembered
// file if it exists, otherwise options.txt in the program folder. The store is only read.
SettingsLocation designerSettings(const QString& appFolder);

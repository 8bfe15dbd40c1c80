#pragma once

class QCoreApplication;

// Loads Qt's own Chinese texts (stock buttons, file and folder dialogs, their questions) and
// installs them on `app`. The program speaks only Chinese, so they are loaded whatever the
// system's language. Returns false when the translation files are not installed.
bool installChineseTranslations(QCoreApplication& app);

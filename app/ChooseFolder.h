#pragma once

#include <QString>

class Dialogs;

// The folder picker with its prompt; FolderCancelled when the user cancels.
QString ChooseFolder(Dialogs& dialogs);
inline const QString FolderCancelled = QStringLiteral("1");

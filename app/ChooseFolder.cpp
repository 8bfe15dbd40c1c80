#include "app/ChooseFolder.h"

#include "base/Dialogs.h"

#include <QDir>

// An empty choice returns FolderCancelled; any other path gets the platform's native separators.
QString ChooseFolder(Dialogs& dialogs) {
    const QString folder = dialogs.chooseFolder(QStringLiteral("请选择文件夹："));
    return folder.isEmpty() ? FolderCancelled : QDir::toNativeSeparators(folder);
}

/*
 * Builds the paths of the program folder's two fixed documents from the program folder, resolving
 * only which workbook format is present.
 */
#include "base/DocumentPaths.h"

#include "base/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>

QString AppFolder() {
    return ProgramFolder::resolve();
}

QString DataWorkbookPath(const QString& appFolder) {
    const QString separator = QDir::separator();
    const QString xls = appFolder + separator + QStringLiteral("套打数据.xls");
    // The .xls name wins whenever it is a file, even if an .xlsx or .ods file also exists.
    if (QFileInfo(xls).isFile())
        return xls;
    for (const QString& name : {QStringLiteral("套打数据.xlsx"), QStringLiteral("套打数据.ods")}) {
        const QString path = appFolder + separator + name;
        if (QFileInfo(path).isFile())
            return path;
    }
    return xls;
}

QStringList DocumentPaths(const QString& appFolder) {
    const QString separator = QDir::separator();
    // The order here is what TemplateDocumentEntry and DataWorkbookEntry index into.
    return {appFolder + separator + QStringLiteral("套打模板.doc"), DataWorkbookPath(appFolder)};
}

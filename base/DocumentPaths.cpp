#include "base/DocumentPaths.h"

#include <QCoreApplication>
#include <QDir>

QString AppFolder() {
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

QStringList DocumentPaths(const QString& appFolder) {
    const QString separator = QDir::separator();
    return {appFolder + separator + QStringLiteral("套打模板.doc"),
            appFolder + separator + QStringLiteral("套打数据.xls")};
}

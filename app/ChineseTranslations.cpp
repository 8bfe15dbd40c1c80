#include "app/ChineseTranslations.h"

#include "app/FileTypeNames.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool installChineseTranslations(QCoreApplication& app) {
    // Owned by the application, so that it lives as long as the texts are needed.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    // Installed after Qt's texts, so asked first; it answers only for the names Qt's file lacks.
    QCoreApplication::installTranslator(new FileTypeNames(&app));
    return QCoreApplication::installTranslator(translator);
}

/*
 * Finds sample files under the STENCILRY_SAMPLES_DIR path and copies the chosen ones into a
 * program folder.
 */
#include "SampleProgramFolder.h"

#include <QDir>
#include <QFile>

QString sampleFile(const QString& name) {
    return QDir(QStringLiteral(STENCILRY_SAMPLES_DIR)).filePath(name);
}

bool copySamplesTo(const QString& programFolder, SampleSettings settings) {
    QStringList names{QStringLiteral("套打数据.xls"), QStringLiteral("套打模板.doc")};
    if (settings == SampleSettings::With)
        names.append(QStringLiteral("options.txt"));
    const QDir folder(programFolder);
    for (const QString& name : names)
        if (!QFile::copy(sampleFile(name), folder.filePath(name)))
            return false;
    return true;
}

/*
 * Decides which folder holds the program's working files and fills a new user folder with samples.
 * resolve() strings the steps together: userFolder picks the documents folder or the legacy data
 * folder, choose decides between that and the executable's folder, and seedOnce fills a user
 * folder. The helpers take their folders as arguments; only resolve and helpFile query the running
 * application.
 */
#include "base/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString HelpFileName = QStringLiteral("Stencilry.chm");
// Written once the samples were given to a data folder; its presence means "seeded".
const QString SeededMarker = QStringLiteral(".samples-copied");

QStringList sampleNames() {
    return {QStringLiteral("options.txt"), QStringLiteral("套打数据.xls"),
            QStringLiteral("套打模板.doc")};
}

} // namespace

namespace ProgramFolder {

QString installedShareFolder(const QString& executableFolder) {
    const QDir executable(executableFolder);
    // For example, /usr/bin gives /usr/share/stencilry, but only when that folder exists. Any
    // executable folder not named "bin" counts as not installed.
    if (executable.dirName() != QLatin1String("bin"))
        return QString();
    const QString share =
        QDir::cleanPath(executable.absoluteFilePath(QStringLiteral("../share/stencilry")));
    return QFileInfo(share).isDir() ? share : QString();
}

QString samplesFolder(const QString& executableFolder) {
    const QString share = installedShareFolder(executableFolder);
    return share.isEmpty() ? executableFolder : share + QStringLiteral("/samples");
}

QString choose(const QString& executableFolder, bool executableFolderWritable,
               const QString& userDataFolder) {
    // An installed copy uses the user folder even when its bin folder happens to be writable.
    if (!executableFolderWritable || !installedShareFolder(executableFolder).isEmpty())
        return userDataFolder;
    return executableFolder;
}

QString userFolder(const QString& documentsFolder, const QString& legacyDataFolder) {
    const QDir legacy(legacyDataFolder);
    // The legacy folder counts as used if it holds the marker or any single sample file.
    bool used = legacy.exists(SeededMarker);
    for (const QString& name : sampleNames())
        used = used || legacy.exists(name);
    if (used || documentsFolder.isEmpty())
        return legacyDataFolder;
    return QDir(documentsFolder).filePath(QStringLiteral("Stencilry"));
}

bool seedOnce(const QString& dataFolder, const QString& samplesFolder) {
    const QDir data(dataFolder);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(dataFolder))
        return false;
    // Once the marker exists, no sample is copied again, even if the user deleted it.
    if (QFileInfo::exists(data.filePath(SeededMarker)))
        return true;
    bool copied = true;
    for (const QString& name : sampleNames()) {
        const QString sample = QDir(samplesFolder).filePath(name);
        const QString target = data.filePath(name);
        // A file already there is never overwritten, and a sample missing from the installation is
        // simply skipped.
        if (QFileInfo::exists(target) || !QFileInfo(sample).isFile())
            continue;
        if (!QFile::copy(sample, target)) {
            copied = false;
            continue;
        }
        // Installed samples are read-only; the user's copies are theirs to change.
        QFile(target).setPermissions(QFile(target).permissions() | QFileDevice::WriteOwner);
    }
    // The marker is written only when every copy succeeded, so a failed start retries the missing
    // files next time.
    if (!copied)
        return false;
    QFile marker(data.filePath(SeededMarker));
    // The marker is an empty file; opening it write-only creates it.
    return marker.open(QIODevice::WriteOnly) && marker.flush();
}

QString resolve() {
    const QString executableFolder = QCoreApplication::applicationDirPath();
    const QString userDataFolder =
        userFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                   QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    const QString folder =
        choose(executableFolder, QFileInfo(executableFolder).isWritable(), userDataFolder);
    // The result of seeding is ignored, so a folder that could not be filled is still used.
    if (folder != executableFolder)
        seedOnce(folder, samplesFolder(executableFolder));
    return QDir::toNativeSeparators(folder);
}

// The returned path uses native separators only when it comes from the share folder.
QString helpFile(const QString& programFolder) {
    const QString own = QDir(programFolder).filePath(HelpFileName);
    if (QFileInfo::exists(own))
        return own;
    const QString share = installedShareFolder(QCoreApplication::applicationDirPath());
    if (!share.isEmpty() && QFileInfo::exists(QDir(share).filePath(HelpFileName)))
        return QDir::toNativeSeparators(QDir(share).filePath(HelpFileName));
    return own;
}

} // namespace ProgramFolder

/*
 * Manages one private temporary folder per process. Its path is kept in a global guarded by a
 * mutex. path() creates the folder lazily and registers an atexit removal once; remove() deletes
 * it and clears the path, so a later path() makes a new one. sweepAbandoned finds folders whose
 * name carries a pid that no longer runs.
 */
#include "base/PrivateTempFolder.h"

#include "base/ProcessAlive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex g_folderMutex;
QString g_path;
bool g_removeAtExitRegistered = false;

void removeAtExit() {
    PrivateTempFolder::remove();
}

} // namespace

QString PrivateTempFolder::prefix() {
    return QStringLiteral("stencilry-");
}

qint64 PrivateTempFolder::ownerOf(const QString& folderName) {
    // stencilry-<pid>-XXXXXX, and the temporary office profiles stencilry-lo-<pid>-XXXXXX.
    static const QRegularExpression pattern(QStringLiteral("\\Astencilry-(?:lo-)?(\\d{1,10})-"));
    // The pattern is anchored at the start of the name. For example, "stencilry-lo-4321-ab12Cd"
    // gives 4321, while "stencilry-x" gives 0.
    const QRegularExpressionMatch match = pattern.match(folderName);
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

QString PrivateTempFolder::path() {
    std::lock_guard lock(g_folderMutex);
    // A folder deleted from under the process is made again instead of its stale path being
    // returned.
    if (!g_path.isEmpty() && QFileInfo(g_path).isDir())
        return g_path;
    QByteArray pattern =
        QFile::encodeName(QDir::tempPath() + QLatin1Char('/') + prefix() +
                          QString::number(qint64(::getpid())) + QStringLiteral("-XXXXXX"));
    // mkdtemp makes the folder with mode 0700.
    if (!::mkdtemp(pattern.data()))
        return QString();
    g_path = QFile::decodeName(pattern);
    // The flag keeps repeated re-creations from stacking up atexit handlers.
    if (!g_removeAtExitRegistered) {
        g_removeAtExitRegistered = true;
        std::atexit(removeAtExit);
    }
    return g_path;
}

void PrivateTempFolder::remove() {
    std::lock_guard lock(g_folderMutex);
    if (g_path.isEmpty())
        return;
    QDir(g_path).removeRecursively();
    g_path.clear();
}

void PrivateTempFolder::sweepAbandoned() {
    const QDir temp(QDir::tempPath());
    const QStringList names = temp.entryList({prefix() + QStringLiteral("*")},
                                             QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const qint64 owner = ownerOf(name);
        // Folders are kept when the owner is unknown (0), is this process, or still runs.
        if (owner == 0 || owner == qint64(::getpid()) || processRuns(owner))
            continue;
        const QString folder = temp.filePath(name);
        struct stat info {};
        // Only our own user's folders, never through a link.
        if (::lstat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != ::getuid())
            continue;
        QDir(folder).removeRecursively();
    }
}

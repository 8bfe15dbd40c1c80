/*
 * Replaces files by writing a temporary file beside the target, syncing it and renaming it over
 * the target. A reader therefore sees either the old contents or the whole new ones. The temporary
 * name carries the writer's pid, so sweepAbandoned can delete leftovers of processes that no
 * longer run. checkWritableFolder uses the same naming for its probe file.
 */
#include "base/SafeFileWriter.h"

#include "base/InterruptCleanup.h"
#include "base/ProcessAlive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString TemporaryPrefix = QStringLiteral(".~stencilry-");

bool writeAll(int fd, const char* data, qsizetype size) {
    // write may store fewer bytes than asked; the loop continues from where it stopped and retries
    // calls cut short by a signal.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// The folder's entry for the renamed file reaches the disk too.
void syncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened or synced is silently skipped.
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

QString SafeFileWriter::temporaryPathBeside(const QString& targetPath) {
    const QFileInfo target(targetPath);
    // The temporary file goes in the target's own folder so that rename stays within one
    // filesystem. For example, pid 4321 and random 0x1a2b give
    // ".~stencilry-4321-00001a2b-report.doc".
    return target.absoluteDir().filePath(
        TemporaryPrefix +
        QStringLiteral("%1-%2-")
            .arg(qint64(::getpid()))
            .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')) +
        target.fileName());
}

std::optional<Failure> SafeFileWriter::write(const QString& path, const QByteArray& bytes) {
    // Writing through a link replaces the file it points to, not the link.
    const QFileInfo given(path);
    const QString targetPath = given.isSymLink() ? given.symLinkTarget() : given.absoluteFilePath();
    const QFileInfo target(targetPath);
    if (!target.absoluteDir().exists())
        return Failure::fromErrno(ENOENT);
    if (target.isDir())
        return Failure::fromErrno(EISDIR);

    const QString temporary = temporaryPathBeside(targetPath);
    const QByteArray temporaryName = QFile::encodeName(temporary);
    // A new file gets the mode a plain create would give; a replaced one keeps its own.
    mode_t mode = 0666;
    struct stat existing {};
    // For example, an existing file of mode 0640 gives a temporary file of 0640, so the rename
    // keeps its permissions.
    if (::stat(QFile::encodeName(targetPath).constData(), &existing) == 0)
        mode = existing.st_mode & 07777;
    const int fd = ::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return Failure::fromErrno(errno);
    const InterruptCleanup::RemovedFile removedOnInterrupt(temporaryName);
    // open masks the mode with the umask; fchmod restores an existing file's exact bits. A new
    // file keeps the umasked 0666, as a plain create would.
    if (mode != 0666)
        ::fchmod(fd, mode);

    // Only the first error is kept. A close error counts only when nothing failed before it, and
    // the rename is attempted only after a clean write, sync and close.
    int error = 0;
    if (!writeAll(fd, bytes.constData(), bytes.size()) || ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 &&
        ::rename(temporaryName.constData(), QFile::encodeName(targetPath).constData()) != 0)
        error = errno;
    // On failure the half-written temporary file is deleted, and the target is left untouched.
    if (error != 0) {
        ::unlink(temporaryName.constData());
        return Failure::fromErrno(error);
    }
    // The entry is synced only after a successful rename; a sync failure is not reported.
    syncFolder(target.absolutePath());
    return std::nullopt;
}

std::optional<Failure> SafeFileWriter::checkWritableFolder(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir())
        return Failure::fromErrno(ENOENT, folder);
    const QString probe = temporaryPathBeside(QDir(folder).filePath(QStringLiteral("probe")));
    const QByteArray probeName = QFile::encodeName(probe);
    const int fd = ::open(probeName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return Failure::fromErrno(errno, folder);
    // A few blocks, so a folder on a full disk is told apart from one that still takes files.
    const QByteArray block(64 * 1024, '\0');
    int error = 0;
    if (!writeAll(fd, block.constData(), block.size()) || ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    ::unlink(probeName.constData());
    if (error != 0)
        return Failure::fromErrno(error, folder);
    return std::nullopt;
}

void SafeFileWriter::sweepAbandoned(const QString& folder) {
    const QDir dir(folder);
    const QStringList names = dir.entryList({TemporaryPrefix + QStringLiteral("*")},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        // .~stencilry-<pid>-<random>-<name>
        const QString rest = name.mid(TemporaryPrefix.size());
        bool ok = false;
        // The pid is the text before the first '-' after the prefix. A name whose pid does not
        // parse is kept.
        const qint64 pid = rest.section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
        if (ok && !processRuns(pid))
            QFile::remove(dir.filePath(name));
    }
}

/*
 * Serializes runs on one program folder by taking a non-blocking exclusive flock on a descriptor
 * opened on the folder itself. tryAcquire returns Acquired at once when the lock is already held.
 * The descriptor stays open for the object's whole life, and closing it in the destructor is what
 * releases the lock.
 */
#include "base/FolderRunLock.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FolderRunLock::FolderRunLock(const QString& folder) : m_folder(folder) {}

FolderRunLock::~FolderRunLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

FolderRunLock::Result FolderRunLock::tryAcquire() {
    if (m_fd >= 0)
        return Result::Acquired;
    // Close-on-exec, so the office processes we start never inherit (and keep) the lock.
    const int fd =
        ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Result::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved before close, which may overwrite it. Only EWOULDBLOCK means another
        // descriptor holds the lock; every other flock error, like an open failure, is reported as
        // Failed.
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Result::HeldByAnother : Result::Failed;
    }
    m_fd = fd;
    return Result::Acquired;
}

QString FolderRunLock::heldByAnotherText(const QString& folder) {
    return QStringLiteral("另一个套打任务正在使用“%1”，请等它结束后再试。")
        .arg(QDir::toNativeSeparators(folder));
}

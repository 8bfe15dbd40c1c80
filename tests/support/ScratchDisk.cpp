/*
 * Gives tests a disk that can be filled, or a folder they cannot write to. ScratchDisk mounts a
 * size-limited tmpfs on a fresh temporary folder, which needs root, and unmounts and removes it
 * when destroyed. ReadOnlyFolder copies files onto such a disk and remounts it read-only. Without
 * root it copies them into a plain temporary folder with its write permission removed. When m_path
 * stays empty, the folder could not be made read-only and m_whyNot says why.
 */
#include "ScratchDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool run(const QString& program, const QStringList& arguments, QString* output = nullptr) {
    QProcess process;
    // Merged channels put mount's error text into `output`, which the refusal message quotes.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A timeout returns false and leaves `output` untouched.
    if (!process.waitForFinished(30000))
        return false;
    if (output)
        *output = QString::fromLocal8Bit(process.readAll()).trimmed();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

std::unique_ptr<ScratchDisk> ScratchDisk::mount(qint64 bytes, QString* whyNot) {
    QTemporaryDir holder(QDir::tempPath() + QStringLiteral("/stencilry-test-disk-XXXXXX"));
    if (!holder.isValid()) {
        if (whyNot)
            *whyNot = QStringLiteral("no temporary folder");
        return nullptr;
    }
    // The folder must outlive `holder`: it becomes the mount point, removed by the destructor or
    // the failure path below.
    holder.setAutoRemove(false);
    const QString path = holder.path();
    QString output;
    // Root is checked first, so without it mount never runs. The size goes as bytes: 8 MiB is
    // size=8388608.
    if (::getuid() != 0 ||
        !run(QStringLiteral("mount"),
             {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
              QStringLiteral("size=%1,mode=0777").arg(bytes), QStringLiteral("tmpfs"), path},
             &output)) {
        // The unused mount point is removed so that no empty folder is left behind.
        QDir().rmdir(path);
        if (whyNot)
            *whyNot = ::getuid() != 0 ? QStringLiteral("mounting a tmpfs needs root")
                                      : QStringLiteral("mount refused: ") + output;
        return nullptr;
    }
    return std::unique_ptr<ScratchDisk>(new ScratchDisk(path));
}

ScratchDisk::~ScratchDisk() {
    // -l detaches the mount even while something still holds it, then the mount point is removed.
    run(QStringLiteral("umount"), {QStringLiteral("-l"), m_path});
    QDir().rmdir(m_path);
}

void ScratchDisk::fill() {
    const QByteArray filler = QFile::encodeName(QDir(m_path).filePath(QStringLiteral("filler")));
    // A failed open leaves the disk as it was.
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const QByteArray block(4096, 'x');
    // 4096-byte writes go on until one fails or writes nothing, as on a full tmpfs.
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    // The last partial block.
    while (::write(fd, "x", 1) > 0) {
    }
    ::close(fd);
}

bool ScratchDisk::makeReadOnly() {
    // A remount, so files copied beforehand stay readable while new writes fail.
    return run(QStringLiteral("mount"),
               {QStringLiteral("-o"), QStringLiteral("remount,ro"), m_path});
}

ReadOnlyFolder::ReadOnlyFolder(const QStringList& filesToCopy) {
    QString why;
    // A disk is tried first, and `why` keeps its failure reason for the message below.
    m_disk = ScratchDisk::mount(8 * 1024 * 1024, &why);
    QString folder;
    if (m_disk) {
        folder = m_disk->path();
    } else {
        // The fallback folder outlives `plain` and is removed by the destructor.
        QTemporaryDir plain(QDir::tempPath() + QStringLiteral("/stencilry-test-ro-XXXXXX"));
        plain.setAutoRemove(false);
        m_plainFolder = plain.path();
        folder = m_plainFolder;
    }
    for (const QString& file : filesToCopy)
        QFile::copy(file, QDir(folder).filePath(QFileInfo(file).fileName()));
    if (m_disk) {
        // The files were copied before this remount, since nothing can be written afterwards.
        if (!m_disk->makeReadOnly()) {
            m_whyNot = QStringLiteral("remount read-only refused");
            return;
        }
    } else {
        // Permission bits do not stop root, so this folder cannot be made read-only, and m_path
        // stays empty.
        if (::getuid() == 0) {
            m_whyNot = why + QStringLiteral("; permissions do not bind root");
            return;
        }
        // Owner read and execute only: the files can be listed and read, but nothing can be added.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    }
    m_path = folder;
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (!m_plainFolder.isEmpty()) {
        // Write permission comes back first so that removeRecursively can delete the files inside.
        // A disk needs nothing here, since its own destructor unmounts it.
        QFile::setPermissions(m_plainFolder,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir(m_plainFolder).removeRecursively();
    }
}

/*
 * Keeps scaled photo pictures as files in one folder, each named from a hash of the photo's
 * identity and target size. An entry is a four-byte mark, the picture's CRC-32 in little-endian
 * order, then the picture. find checks the mark and checksum and touches the file; store writes a
 * temporary file and renames it into place; trim deletes by modification time. A folder that
 * cannot be made or restricted leaves the cache disabled.
 */
#include "merge/PhotoCache.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <zlib.h>

namespace merge {
namespace {

// An entry: this mark, the CRC-32 of the picture, then the picture.
const QByteArray Mark = QByteArrayLiteral("SPC1");
// Four bytes of mark and four of checksum.
constexpr qsizetype HeaderSize = 8;

quint32 checksum(const char* data, qsizetype size) {
    return quint32(
        crc32_z(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(data), size_t(size)));
}

} // namespace

PhotoCache::PhotoCache(QString folder) : m_folder(std::move(folder)) {
    if (m_folder.isEmpty())
        return;
    // Failing to create the folder, or to limit it to its owner, clears it, and every member then
    // does nothing.
    if (!QDir().mkpath(m_folder) ||
        !QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner))
        m_folder.clear();
}

QString PhotoCache::defaultFolder() {
    const QString root = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return root.isEmpty() ? QString() : root + QStringLiteral("/stencilry/photos");
}

QString PhotoCache::entryPath(const QFileInfo& photo, const QSize& pixels) const {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(photo.absoluteFilePath().toUtf8());
    hash.addData(QByteArray::number(photo.size()));
    hash.addData(QByteArray::number(photo.lastModified().toMSecsSinceEpoch()));
    hash.addData(QByteArray::number(pixels.width()) + 'x' + QByteArray::number(pixels.height()));
    // The first 40 hex digits (160 bits) of the SHA-256 name the entry. Any change to the path,
    // size, modification time or pixel size gives a new name.
    return m_folder + u'/' + QString::fromLatin1(hash.result().toHex().left(40));
}

std::optional<QByteArray> PhotoCache::find(const QFileInfo& photo, const QSize& pixels) const {
    if (!isEnabled())
        return std::nullopt;
    QFile file(entryPath(photo, pixels));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // This also rejects an entry with no picture, which store never writes.
    if (bytes.size() <= HeaderSize || !bytes.startsWith(Mark))
        return std::nullopt;
    const auto* header = reinterpret_cast<const uchar*>(bytes.constData()) + Mark.size();
    // Little-endian, the order store writes it in.
    const quint32 stored = quint32(header[0]) | quint32(header[1]) << 8 | quint32(header[2]) << 16 |
                           quint32(header[3]) << 24;
    if (checksum(bytes.constData() + HeaderSize, bytes.size() - HeaderSize) != stored)
        return std::nullopt;
    // Used now: the trim keeps what was used last.
    file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    return bytes.mid(HeaderSize);
}

void PhotoCache::store(const QFileInfo& photo, const QSize& pixels,
                       const QByteArray& picture) const {
    if (!isEnabled() || picture.isEmpty())
        return;
    const QString path = entryPath(photo, pixels);
    const QString partial =
        path + QStringLiteral(".part%1").arg(QRandomGenerator::global()->generate(), 8, 16,
                                             QLatin1Char('0'));
    QByteArray bytes = Mark;
    const quint32 sum = checksum(picture.constData(), picture.size());
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((sum >> shift) & 0xff));
    bytes.append(picture);
    QFile file(partial);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()) {
        file.close();
        QFile::remove(partial);
        return;
    }
    file.close();
    // Not synced to disk: a torn entry fails its checksum and is made again. rename() replaces
    // an entry already there in one step.
    if (::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0)
        QFile::remove(partial);
}

void PhotoCache::trim(qint64 bytes) const {
    if (!isEnabled())
        return;
    QFileInfoList entries =
        QDir(m_folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Time); // newest first
    qint64 total = 0;
    for (const QFileInfo& entry : entries)
        total += entry.size();
    while (total > bytes && !entries.isEmpty()) {
        const QFileInfo oldest = entries.takeLast();
        // An entry that cannot be removed still leaves the list, so the loop ends.
        if (QFile::remove(oldest.filePath()))
            total -= oldest.size();
    }
}

} // namespace merge

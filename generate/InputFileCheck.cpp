#include "generate/InputFileCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace InputFileCheck {
namespace {

// Enough of a file to find the start of its streams; the files we meet are small.
constexpr qint64 ReadLimit = 8 * 1024 * 1024;

QByteArray head(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(ReadLimit);
}

const QByteArray CompoundFileSignature = QByteArray::fromHex("d0cf11e0a1b11ae1");

bool isCompoundFile(const QByteArray& bytes) {
    return bytes.startsWith(CompoundFileSignature);
}

quint16 word16(const QByteArray& bytes, qsizetype at) {
    if (at + 2 > bytes.size())
        return 0;
    return quint16(quint8(bytes[at])) | quint16(quint8(bytes[at + 1])) << 8;
}

// A stream starts on a 64-byte boundary (small streams) or a 512-byte one (large streams).
template <class Test> bool anyStreamStart(const QByteArray& bytes, Test&& test) {
    for (qsizetype at = 512; at + 32 <= bytes.size(); at += 64)
        if (test(at))
            return true;
    return false;
}

bool isExcelBof(const QByteArray& bytes, qsizetype at) {
    // BOF record (0x0809), 16 bytes, of a workbook globals substream (0x0005).
    return word16(bytes, at) == 0x0809 && word16(bytes, at + 2) == 16 &&
           word16(bytes, at + 6) == 0x0005;
}

bool isWordFib(const QByteArray& bytes, qsizetype at) {
    return word16(bytes, at) == 0xa5ec;
}

} // namespace

QString lockFileOf(const QString& path) {
    const QFileInfo info(path);
    const QDir folder = info.absoluteDir();
    const QString name = info.fileName();
    QStringList candidates{QStringLiteral(".~lock.") + name + QLatin1Char('#'),
                           QStringLiteral("~$") + name};
    // Microsoft Office shortens the mark of a long name to its last characters.
    if (name.size() > 2)
        candidates << QStringLiteral("~$") + name.mid(2);
    for (const QString& candidate : candidates)
        if (QFileInfo(folder.filePath(candidate)).isFile())
            return QDir::toNativeSeparators(folder.filePath(candidate));
    return QString();
}

bool isPasswordProtected(const QString& path) {
    const QByteArray bytes = head(path);
    if (!isCompoundFile(bytes))
        return false;
    // An encrypted Office 2007 file is a compound file holding the stream "EncryptionInfo".
    const QString streamName = QStringLiteral("EncryptionInfo");
    const QByteArray encryptionInfo(reinterpret_cast<const char*>(streamName.utf16()),
                                    streamName.size() * 2);
    if (bytes.contains(encryptionInfo))
        return true;
    // Excel 97-2003: the password record (FILEPASS, 0x002F) comes right after the first BOF.
    if (anyStreamStart(bytes, [&](qsizetype at) {
            return isExcelBof(bytes, at) && word16(bytes, at + 20) == 0x002f;
        }))
        return true;
    // Word 97-2003: fEncrypted in the file information block.
    return anyStreamStart(bytes, [&](qsizetype at) {
        return isWordFib(bytes, at) && word16(bytes, at + 2) >= 101 &&
               (word16(bytes, at + 10) & 0x0100) != 0;
    });
}

bool isOldOfficeFormat(const QString& path) {
    const QByteArray bytes = head(path);
    if (bytes.size() < 4)
        return false;
    if (!isCompoundFile(bytes)) {
        // Word for Windows 1 and 2; Excel 2.1 to 4.0 (BOF records 0x0009, 0x0209, 0x0409).
        const quint16 first = word16(bytes, 0);
        return first == 0xa59b || first == 0xa5db || first == 0x0009 || first == 0x0209 ||
               first == 0x0409;
    }
    // Excel 5.0 and 95 (BIFF5 BOF, version 0x0500). Word 6.0 and 95 templates are not among
    // them: the merge opens those with the office's own filters for them.
    return anyStreamStart(bytes, [&](qsizetype at) {
        return word16(bytes, at) == 0x0809 && word16(bytes, at + 2) == 8 &&
               word16(bytes, at + 4) == 0x0500;
    });
}

} // namespace InputFileCheck

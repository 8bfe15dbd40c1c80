/*
 * Places a design's picture in a given folder without writing over a different file of the same
 * name. copyPictureInto leaves a source already in the folder alone and reuses an earlier copy
 * with identical bytes. Otherwise it hands over to writePictureInto, which asks freeFileName for
 * the first unused name and writes through SafeFileWriter. numberedName makes the candidate names
 * "name(2).ext", "name(3).ext" and so on.
 */
#include "design/PictureBeside.h"

#include "base/FailureNumbers.h"
#include "base/SafeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// canonicalFilePath resolves links and ".." but is empty for a path that does not exist; the
// absolute paths are compared in that case.
bool sameFolder(const QString& a, const QString& b) {
    const QFileInfo first(a);
    const QFileInfo second(b);
    const QString canonicalA = first.canonicalFilePath();
    const QString canonicalB = second.canonicalFilePath();
    if (!canonicalA.isEmpty() && !canonicalB.isEmpty())
        return canonicalA == canonicalB;
    return first.absoluteFilePath() == second.absoluteFilePath();
}

std::optional<QByteArray> readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// "name.ext" for 1, else "name(n).ext".
QString numberedName(const QString& wanted, int n) {
    if (n < 2)
        return wanted;
    const QFileInfo info(wanted);
    // completeBaseName keeps earlier dots, so "a.b.png" with n = 2 gives "a.b(2).png", and "name"
    // with no suffix gives "name(2)".
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return QStringLiteral("%1(%2)%3").arg(info.completeBaseName()).arg(n).arg(suffix);
}

} // namespace

QString freeFileName(const QString& folder, const QString& wanted) {
    const QDir dir(folder);
    for (int n = 1;; ++n) {
        const QString name = numberedName(wanted, n);
        if (!QFileInfo::exists(dir.filePath(name)))
            return name;
    }
}

PictureCopy writePictureInto(const QString& folder, const QString& wanted,
                             const QByteArray& bytes) {
    PictureCopy copy;
    copy.name = freeFileName(folder, wanted);
    copy.failure = SafeFileWriter::write(QDir(folder).filePath(copy.name), bytes);
    return copy;
}

PictureCopy copyPictureInto(const QString& source, const QString& folder) {
    const QString name = QFileInfo(source).fileName();
    if (sameFolder(QFileInfo(source).absolutePath(), folder))
        return {name, std::nullopt};
    const std::optional<QByteArray> bytes = readAll(source);
    if (!bytes)
        return {name, Failure::of(FailureNumber::PathFileAccess, QDir::toNativeSeparators(source))};
    // The copy an earlier save made (under the name or a numbered one) is the copy still.
    const QDir dir(folder);
    for (int n = 1;; ++n) {
        const QString candidate = numberedName(name, n);
        const QString path = dir.filePath(candidate);
        if (!QFileInfo::exists(path))
            break;
        if (readAll(path) == bytes)
            return {candidate, std::nullopt};
    }
    return writePictureInto(folder, name, *bytes);
}

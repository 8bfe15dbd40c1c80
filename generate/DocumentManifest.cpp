/*
 * Keeps a JSON list of written documents beside them in the output folder. record hashes the new
 * documents, keeps the earlier entries whose files still match their hashes, and rewrites the
 * whole list. recognised reads it back and offers only the files whose bytes still match.
 * recordsOf and pagesOf then locate a value's records and pages.
 */
#include "generate/DocumentManifest.h"

#include "base/SafeFileWriter.h"
#include "generate/RecordChoice.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QJsonArray toArray(const QStringList& values) {
    return QJsonArray::fromStringList(values);
}

QStringList fromArray(const QJsonArray& array) {
    QStringList values;
    for (const QJsonValue& value : array)
        values << value.toString();
    return values;
}

QList<WrittenDocument> listed(const QString& folder) {
    if (folder.isEmpty())
        return {}; // no output folder chosen yet: not the working directory
    QFile file(QDir(folder).filePath(DocumentManifest::FileName));
    // An unreadable list, or one over 64 MiB, counts as no documents rather than being read into
    // memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024 * 1024)
        return {};
    // Malformed JSON gives an empty object, so a damaged list reads as no documents.
    const QJsonArray entries = QJsonDocument::fromJson(file.readAll())
                                   .object()
                                   .value(QStringLiteral("documents"))
                                   .toArray();
    QList<WrittenDocument> documents;
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        WrittenDocument document;
        document.fileName = entry.value(QStringLiteral("file")).toString();
        // Only a plain name inside the folder: the list never leads elsewhere.
        if (document.fileName.isEmpty() || document.fileName.contains(QLatin1Char('/')) ||
            document.fileName.contains(QLatin1Char('\\')) ||
            document.fileName.startsWith(QLatin1Char('.')))
            continue;
        // An entry without sha256 keeps an empty hash, and recognised then never offers it.
        document.sha256 = entry.value(QStringLiteral("sha256")).toString().toLatin1();
        // A missing pagesPerRecord reads as 1, and zero or a negative number becomes 1, so page
        // numbers stay positive.
        document.pagesPerRecord = qMax(1, entry.value(QStringLiteral("pagesPerRecord")).toInt(1));
        document.fieldNames = fromArray(entry.value(QStringLiteral("fields")).toArray());
        for (const QJsonValue& record : entry.value(QStringLiteral("records")).toArray())
            document.records.append(fromArray(record.toArray()));
        documents.append(document);
    }
    return documents;
}

} // namespace

QList<int> WrittenDocument::recordsOf(const QString& text) const {
    if (text.trimmed().isEmpty())
        return {};
    return RecordChoice{text, {}}.chosen(records);
}

QList<int> WrittenDocument::pagesOf(const QString& text) const {
    QList<int> pages;
    for (int record : recordsOf(text))
        for (int page = 1; page <= pagesPerRecord; ++page)
            pages.append((record - 1) * pagesPerRecord + page);
    return pages;
}

QByteArray DocumentManifest::fileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A read error gives an empty hash, which recognised never takes as a match.
    if (!hash.addData(&file))
        return {};
    return hash.result().toHex();
}

QList<WrittenDocument> DocumentManifest::recognised(const QString& folder) {
    QList<WrittenDocument> documents;
    for (const WrittenDocument& document : listed(folder)) {
        const QString path = QDir(folder).filePath(document.fileName);
        if (!document.sha256.isEmpty() && fileHash(path) == document.sha256)
            documents.append(document);
    }
    return documents;
}

std::optional<Failure> DocumentManifest::record(const QString& folder,
                                                QList<WrittenDocument> documents) {
    QStringList names;
    for (WrittenDocument& document : documents) {
        document.sha256 = fileHash(QDir(folder).filePath(document.fileName));
        names << document.fileName;
    }
    QJsonArray entries;
    // Earlier documents stay listed while they are still there as written.
    QList<WrittenDocument> kept;
    // Earlier entries survive only while unchanged and not named again here, so a document written
    // again replaces its old entry and moves after the kept ones.
    for (const WrittenDocument& earlier : recognised(folder))
        if (!names.contains(earlier.fileName))
            kept.append(earlier);
    documents = kept + documents;
    for (const WrittenDocument& document : std::as_const(documents)) {
        // A new document whose file could not be read has no hash and is left out.
        if (document.sha256.isEmpty())
            continue;
        QJsonArray records;
        for (const QStringList& record : document.records)
            records.append(toArray(record));
        entries.append(QJsonObject{{QStringLiteral("file"), document.fileName},
                                   {QStringLiteral("sha256"), QString::fromLatin1(document.sha256)},
                                   {QStringLiteral("pagesPerRecord"), document.pagesPerRecord},
                                   {QStringLiteral("fields"), toArray(document.fieldNames)},
                                   {QStringLiteral("records"), records}});
    }
    const QByteArray json =
        QJsonDocument(QJsonObject{{QStringLiteral("documents"), entries}}).toJson();
    // The list is rewritten whole each time; a failed write is returned for the caller to report.
    return SafeFileWriter::write(QDir(folder).filePath(FileName), json);
}

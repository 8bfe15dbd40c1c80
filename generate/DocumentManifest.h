#pragma once

#include "base/Failure.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A document a run wrote into the output folder, with what lies on its pages.
struct WrittenDocument {
    QString fileName;  // inside the output folder
    QByteArray sha256; // hex, of the file as it was written
    int pagesPerRecord = 1;
    QStringList fieldNames;
    QList<QStringList> records; // in page order

    // The pages (from 1) of the records holding a value equal to `text`, spaces aside.
    QList<int> pagesOf(const QString& text) const;
    // The records (from 1) holding such a value.
    QList<int> recordsOf(const QString& text) const;
};

// What Stencilry wrote into an output folder, kept in a small file beside the documents, so that a
// later start offers them for printing again and finds a record's pages. A document is only
// taken for ours while its bytes are the ones written: a file changed since, or one the list does
// not name, is never offered.
class DocumentManifest {
public:
    static inline const QString FileName = QStringLiteral(".stencilry-documents.json");

    // The listed documents of `folder` that are still as written, in the order listed.
    static QList<WrittenDocument> recognised(const QString& folder);
    // Lists `documents` (replacing entries of the same names), each hashed as it lies now.
    static std::optional<Failure> record(const QString& folder, QList<WrittenDocument> documents);

    // The hex SHA-256 of a file; empty when it cannot be read.
    static QByteArray fileHash(const QString& path);
};

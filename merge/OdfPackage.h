#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace merge {

// An OpenDocument package, the zip file the office opens: the mimetype first, then the files
// added, then the manifest that lists them. Everything is stored as it is, without compression:
// pictures do not shrink, and the package is read once, from our own folder, soon after.
class OdfPackage {
public:
    // A zip without its 64-bit extension holds at most this many files, of at most 4 GB in all.
    static constexpr qsizetype MaxFiles = 65535;
    static constexpr qint64 MaxBytes = 0xFFFFFFFFll;

    explicit OdfPackage(QString mimeType);

    // A file of the package under its path inside it ("content.xml", "Pictures/1.jpg").
    void add(const QString& path, QByteArray data, const QString& mediaType);
    // The zip file's bytes; empty when the files are more than a plain zip holds.
    QByteArray bytes() const;

private:
    struct Entry {
        QByteArray name;
        QByteArray data;
        QString mediaType;
    };

    QByteArray manifest() const;

    QString m_mimeType;
    QList<Entry> m_entries;
};

} // namespace merge

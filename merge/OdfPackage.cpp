/*
 * Builds an uncompressed zip of an OpenDocument package in memory. The constructor adds the
 * mimetype as the first entry, and add appends further files in order. bytes lays out each entry's
 * local header and data, then the central directory, then the end record. It appends a manifest,
 * built from the entries' media types, as the last file. bytes leaves the added entries as they
 * are, so it can be called again.
 */
#include "merge/OdfPackage.h"

#include <QXmlStreamWriter>

#include <algorithm>
#include <zlib.h>

namespace merge {
namespace {

// Per file: a local header and a central directory record, each with the name.
constexpr qint64 LocalHeaderSize = 30;
constexpr qint64 CentralRecordSize = 46;
constexpr qint64 EndRecordSize = 22;

void put16(QByteArray& out, quint32 value) {
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

void put32(QByteArray& out, quint32 value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

// 1 January 1980, the earliest time a zip file can state: the package is not kept.
constexpr quint32 DosTime = 0;
// A DOS date holds the years since 1980 from bit 9 up, the month in bits 5 to 8 and the day in
// bits 0 to 4: year 0, month 1, day 1.
constexpr quint32 DosDate = (0 << 9) | (1 << 5) | 1;

} // namespace

OdfPackage::OdfPackage(QString mimeType) : m_mimeType(std::move(mimeType)) {
    // The null media type keeps the mimetype out of the manifest. Being added first makes it the
    // package's first stored entry, where the OpenDocument format looks for it.
    add(QStringLiteral("mimetype"), m_mimeType.toLatin1(), QString());
}

void OdfPackage::add(const QString& path, QByteArray data, const QString& mediaType) {
    m_entries.append(Entry{path.toUtf8(), std::move(data), mediaType});
}

QByteArray OdfPackage::manifest() const {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    xml.writeNamespace(QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0"),
                       QStringLiteral("manifest"));
    xml.writeStartElement(QStringLiteral("manifest:manifest"));
    xml.writeAttribute(QStringLiteral("manifest:version"), QStringLiteral("1.3"));
    auto entry = [&](const QString& path, const QString& mediaType) {
        xml.writeEmptyElement(QStringLiteral("manifest:file-entry"));
        xml.writeAttribute(QStringLiteral("manifest:full-path"), path);
        // Only the root entry carries the version, besides the manifest element itself.
        if (path == QStringLiteral("/"))
            xml.writeAttribute(QStringLiteral("manifest:version"), QStringLiteral("1.3"));
        xml.writeAttribute(QStringLiteral("manifest:media-type"), mediaType);
    };
    entry(QStringLiteral("/"), m_mimeType);
    for (const Entry& e : m_entries)
        if (!e.mediaType.isNull())
            entry(QString::fromUtf8(e.name), e.mediaType);
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

QByteArray OdfPackage::bytes() const {
    // A copy, so the manifest joins only this call's list and m_entries stays as added.
    QList<Entry> entries = m_entries;
    entries.append(
        Entry{QByteArrayLiteral("META-INF/manifest.xml"), manifest(), QStringLiteral("text/xml")});
    // The size is exact because each name appears in both the local header and the central record.
    // An entry named "content.xml" (11 bytes) with 1000 bytes of data adds 30 + 46 + 22 + 1000 =
    // 1098.
    qint64 size = EndRecordSize;
    for (const Entry& e : entries)
        size += LocalHeaderSize + CentralRecordSize + 2 * e.name.size() + e.data.size();
    // Past these limits the 16-bit counts and 32-bit offsets below would not hold their values, so
    // nothing is returned. Within them every quint32 cast keeps its value.
    if (entries.size() > MaxFiles || size > MaxBytes)
        return {};
    QByteArray out;
    out.reserve(size);
    QByteArray directory;
    for (const Entry& e : entries) {
        const quint32 offset = quint32(out.size());
        const quint32 crc = quint32(crc32_z(crc32(0, nullptr, 0),
                                            reinterpret_cast<const Bytef*>(e.data.constData()),
                                            size_t(e.data.size())));
        const quint32 length = quint32(e.data.size());
        // Bit 11 (0x800) marks the name as UTF-8; a name of ASCII bytes reads the same either way.
        const bool ascii = std::all_of(e.name.cbegin(), e.name.cend(),
                                       [](char c) { return (uchar(c) & 0x80) == 0; });
        const quint32 flags = ascii ? 0 : 0x800; // names in UTF-8
        // The local header.
        put32(out, 0x04034b50);
        put16(out, 10); // version needed: 1.0, stored
        put16(out, flags);
        put16(out, 0); // stored
        put16(out, DosTime);
        put16(out, DosDate);
        put32(out, crc);
        // Stored without compression, so the compressed and uncompressed sizes are both the data's
        // length.
        put32(out, length);
        put32(out, length);
        put16(out, quint32(e.name.size()));
        put16(out, 0);
        out.append(e.name);
        out.append(e.data);
        // Its record in the central directory.
        put32(directory, 0x02014b50);
        put16(directory, 0x031e); // made by: Unix, 3.0
        put16(directory, 10);
        put16(directory, flags);
        put16(directory, 0);
        put16(directory, DosTime);
        put16(directory, DosDate);
        put32(directory, crc);
        put32(directory, length);
        put32(directory, length);
        put16(directory, quint32(e.name.size()));
        put16(directory, 0); // extra
        put16(directory, 0); // comment
        put16(directory, 0); // disk
        put16(directory, 0); // internal attributes
        // External attributes carry, in their high half, the Unix mode of a regular file readable
        // by all and writable by its owner; the Unix "made by" value above tells readers to use
        // them.
        put32(directory, 0100644u << 16);
        put32(directory, offset);
        directory.append(e.name);
    }
    const quint32 directoryOffset = quint32(out.size());
    out.append(directory);
    // The end record: disk numbers 0, the entry count on this disk and in all, the directory's
    // size and offset, and no comment.
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint32(entries.size()));
    put16(out, quint32(entries.size()));
    put32(out, quint32(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

} // namespace merge

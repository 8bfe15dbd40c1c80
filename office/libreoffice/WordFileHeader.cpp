/*
 * Reads the file-format number and the encryption flag of a binary Word file straight from its
 * compound-file bytes. CompoundFile::open checks the signature and sector sizes, then gathers the
 * allocation table from the header's list and its extension sectors. streamStart then walks the
 * directory chain for a named stream and returns its first bytes, from regular sectors or from the
 * mini stream. parse takes 12 bytes of WordDocument, checks the identifier and reads the two
 * fields. The helpers return 0, EndOfChain or an empty array for offsets outside the file, which
 * the callers treat as not found.
 */
#include "office/libreoffice/WordFileHeader.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace office::lo {
namespace {

// Word identifies its files by this number at the start of the "WordDocument" stream.
constexpr std::uint16_t WordIdentifier = 0xA5EC;
// Either identifier is accepted; the format number alone decides the version.
constexpr std::uint16_t Word6Identifier = 0xA5DC;
// Set for both kinds of password protection (RC4 encryption and XOR obfuscation).
constexpr std::uint16_t EncryptedFlag = 0x0100;
constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t FreeSector = 0xFFFFFFFF;
constexpr int DirectoryEntrySize = 128;
// The header itself lists at most this many allocation-table sectors; any further ones are listed
// in extension sectors.
constexpr int HeaderFatEntries = 109;

// A compound file (the OLE2 storage every binary Office file is), read only as far as the
// header of one stream.
class CompoundFile {
public:
    // Only a reference to bytes is kept, so the array must outlive the object; parse keeps both in
    // one scope.
    explicit CompoundFile(const QByteArray& bytes) : m_bytes(bytes) {}

    bool open() {
        static const QByteArray Signature = QByteArray::fromHex("d0cf11e0a1b11ae1");
        if (m_bytes.size() < 512 || !m_bytes.startsWith(Signature))
            return false;
        // Sizes are stored as powers of two: a shift of 9 gives 512-byte sectors, 12 gives 4096.
        // The range check keeps 1 << shift within int and the mini sectors smaller than the
        // sectors.
        const int shift = u16(0x1E);
        const int miniShift = u16(0x20);
        if (shift < 7 || shift > 16 || miniShift < 2 || miniShift >= shift)
            return false;
        m_sectorSize = 1 << shift;
        m_miniSectorSize = 1 << miniShift;
        // Streams smaller than this cutoff are stored in mini sectors.
        m_miniCutoff = u32(0x38);
        // The allocation table, from the sectors the header and its extension list.
        // A damaged header may claim any number: no table is larger than the file.
        const std::uint32_t fatSectors =
            std::min<std::uint32_t>(u32(0x2C), std::uint32_t(m_bytes.size() / m_sectorSize));
        QList<std::uint32_t> listed;
        // The list ends at the first unused entry, whatever the count claimed.
        bool listEnded = false;
        const auto list = [&](std::uint32_t sector) {
            // Numbers at or above 0xFFFFFFFA are markers, not sectors; once one is seen, nothing
            // after it is listed.
            listEnded = listEnded || sector >= 0xFFFFFFFA;
            if (!listEnded)
                listed.append(sector);
        };
        for (int i = 0; i < HeaderFatEntries && std::uint32_t(listed.size()) < fatSectors; ++i)
            list(u32(0x4C + 4 * i));
        std::uint32_t extension = u32(0x44);
        // guard caps the extension chain at 65536 sectors, so a chain that loops back on itself
        // still ends.
        for (int guard = 0; !listEnded && extension != EndOfChain && extension != FreeSector &&
                            std::uint32_t(listed.size()) < fatSectors && guard < 1 << 16;
             ++guard) {
            const qint64 at = sectorOffset(extension);
            if (at < 0)
                return false;
            // Every slot but the last of an extension sector lists a table sector; the last slot
            // names the next extension sector. With 512-byte sectors that is 127 entries and a
            // link.
            const int perSector = m_sectorSize / 4 - 1;
            for (int i = 0; i < perSector && std::uint32_t(listed.size()) < fatSectors; ++i)
                list(u32(at + 4 * i));
            extension = u32(at + 4 * perSector);
        }
        // Each table sector adds sectorSize/4 entries; entry n names the sector that follows
        // sector n.
        for (std::uint32_t sector : listed) {
            const qint64 at = sectorOffset(sector);
            if (at < 0)
                return false;
            for (int i = 0; i < m_sectorSize / 4; ++i)
                m_fat.append(u32(at + 4 * i));
        }
        m_directoryStart = u32(0x30);
        return true;
    }

    // The first `length` bytes of the named stream; empty when it is not there.
    QByteArray streamStart(const QString& name, int length) const {
        std::uint32_t rootStart = EndOfChain;
        std::uint32_t sector = m_directoryStart;
        // guard bounds the walk by the table size, so a cyclic directory chain ends.
        for (int guard = 0; sector != EndOfChain && guard < m_fat.size(); ++guard) {
            const qint64 at = sectorOffset(sector);
            if (at < 0)
                return {};
            // Entries are 128 bytes, so a 512-byte sector holds four.
            for (int e = 0; e < m_sectorSize / DirectoryEntrySize; ++e) {
                const qint64 entry = at + qint64(e) * DirectoryEntrySize;
                // The type-5 entry supplies rootStart, the start of the mini stream; only type-2
                // entries are compared by name.
                const int type = m_bytes[entry + 66];
                const int nameBytes = u16(entry + 64);
                if (type == 5)
                    rootStart = u32(entry + 116);
                if (type != 2 || nameBytes < 2 || nameBytes > 64)
                    continue;
                // The stored length counts bytes including a terminating null: "WordDocument" is
                // 26 bytes, giving 26/2 - 1 = 12 characters.
                const QString entryName = QString::fromUtf16(
                    reinterpret_cast<const char16_t*>(m_bytes.constData() + entry),
                    nameBytes / 2 - 1);
                if (entryName != name)
                    continue;
                const std::uint32_t start = u32(entry + 116);
                const std::uint32_t size = u32(entry + 120);
                // A stream shorter than the requested length counts as absent.
                if (size < std::uint32_t(length))
                    return {};
                // Only the start of the stream's first sector is read, which holds the requested
                // bytes when length is no larger than a sector.
                if (size >= m_miniCutoff)
                    return bytesAt(sectorOffset(start), length);
                return miniStreamBytes(rootStart, start, length);
            }
            sector = next(sector);
        }
        return {};
    }

private:
    std::uint16_t u16(qint64 at) const {
        // Out-of-range reads give 0 instead of failing.
        if (at < 0 || at + 2 > m_bytes.size())
            return 0;
        std::uint16_t v;
        std::memcpy(&v, m_bytes.constData() + at, 2);
        return v; // the format is little-endian, as is every machine we run on
    }
    std::uint32_t u32(qint64 at) const {
        if (at < 0 || at + 4 > m_bytes.size())
            return EndOfChain;
        std::uint32_t v;
        std::memcpy(&v, m_bytes.constData() + at, 4);
        return v;
    }
    qint64 sectorOffset(std::uint32_t sector) const {
        // The header takes the first sector-sized block, so with 512-byte sectors sector 3 begins
        // at byte 2048. Markers, and sectors running past the end of the file, give -1.
        const qint64 at = (qint64(sector) + 1) * m_sectorSize;
        return sector >= 0xFFFFFFFA || at + m_sectorSize > m_bytes.size() ? -1 : at;
    }
    std::uint32_t next(std::uint32_t sector) const {
        // Sectors beyond the table read as EndOfChain, ending the chain.
        return sector < std::uint32_t(m_fat.size()) ? m_fat[sector] : EndOfChain;
    }
    QByteArray bytesAt(qint64 at, int length) const {
        if (at < 0 || at + length > m_bytes.size())
            return {};
        return m_bytes.mid(at, length);
    }
    // Small streams live in the root entry's stream, in mini sectors.
    QByteArray miniStreamBytes(std::uint32_t rootStart, std::uint32_t miniSector,
                               int length) const {
        // Mini sector 10 with 64-byte mini sectors lies at offset 640 of the mini stream. With
        // 512-byte sectors, that is byte 128 of the second sector in the root chain.
        const qint64 offset = qint64(miniSector) * m_miniSectorSize;
        std::uint32_t sector = rootStart;
        if (offset / m_sectorSize > m_fat.size())
            return {};
        for (qint64 skip = offset / m_sectorSize; skip > 0 && sector != EndOfChain; --skip)
            sector = next(sector);
        const qint64 at = sectorOffset(sector);
        // The requested bytes must lie within one sector of the mini stream.
        if (at < 0 || offset % m_sectorSize + length > m_sectorSize)
            return {};
        return bytesAt(at + offset % m_sectorSize, length);
    }

    const QByteArray& m_bytes;
    int m_sectorSize = 512;
    int m_miniSectorSize = 64;
    std::uint32_t m_miniCutoff = 4096;
    std::uint32_t m_directoryStart = EndOfChain;
    QList<std::uint32_t> m_fat;
};

} // namespace

WordFileHeader::Version WordFileHeader::version() const {
    // 101–103 read as Word 6.0 and 104–105 as Word 95. Any other number, 193 or unknown, reads as
    // Word 97.
    if (formatNumber >= 101 && formatNumber <= 103)
        return Version::Word6;
    if (formatNumber >= 104 && formatNumber <= 105)
        return Version::Word95;
    return Version::Word97;
}

std::optional<WordFileHeader> WordFileHeader::parse(const QByteArray& compoundFile) {
    CompoundFile file(compoundFile);
    if (!file.open())
        return std::nullopt;
    // These 12 bytes cover the identifier at 0, the format number at 2 and the flags word at 10.
    const QByteArray fib = file.streamStart(QStringLiteral("WordDocument"), 12);
    if (fib.size() < 12)
        return std::nullopt;
    const auto word = [&](int at) {
        // Assembled little-endian byte by byte, so bytes EC A5 give 0xA5EC.
        return std::uint16_t(std::uint8_t(fib[at]) | std::uint8_t(fib[at + 1]) << 8);
    };
    if (word(0) != WordIdentifier && word(0) != Word6Identifier)
        return std::nullopt;
    WordFileHeader header;
    header.formatNumber = word(2);
    header.encrypted = (word(10) & EncryptedFlag) != 0;
    return header;
}

std::optional<WordFileHeader> WordFileHeader::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The whole file is read into memory before parsing; a file that cannot be opened gives
    // nullopt.
    return parse(file.readAll());
}

} // namespace office::lo

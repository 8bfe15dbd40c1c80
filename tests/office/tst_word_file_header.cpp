/*
 * Builds small compound files byte by byte and hands them to WordFileHeader::parse, checking
 * whether a header is found and what is read from it. fib makes the 32-byte header. compoundFile
 * places that header at byte 1536, either as the first sector of a 4096-byte stream or at the
 * start of a 200-byte stream inside the mini stream. Layout switches in a self-pointing directory
 * chain, an inflated allocation-table count or a different stream name. headerIsRead compares
 * found, format number, encryption and version for each row.
 */
#include "office/libreoffice/WordFileHeader.h"

#include <QTest>

#include <cstring>

using office::lo::WordFileHeader;

// Word's file header read from compound files built here byte by byte: where the header lies
// (a stream of full sectors, or a small one kept in the mini stream), which Word wrote it,
// whether it needs a password, and damaged files that must be turned down without a crash.
namespace {

// Allocation-table markers, written into the table itself and into the header's chain fields.
constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t FreeSector = 0xFFFFFFFF;
constexpr std::uint32_t FatSector = 0xFFFFFFFD;

void put16(QByteArray& bytes, qsizetype at, std::uint16_t value) {
    std::memcpy(bytes.data() + at, &value, 2);
}
void put32(QByteArray& bytes, qsizetype at, std::uint32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

// Word's header: its identifier, the file-format number and the flags word.
QByteArray fib(std::uint16_t formatNumber, std::uint16_t flags, std::uint16_t identifier = 0xA5EC) {
    // Bytes 0, 2 and 10 get the identifier, the format number and the flags; the rest stays zero.
    QByteArray bytes(32, '\0');
    put16(bytes, 0, identifier);
    put16(bytes, 2, formatNumber);
    put16(bytes, 10, flags);
    return bytes;
}

struct Layout {
    bool small = false;     // the stream in the mini stream
    bool cyclicFat = false; // the directory's chain points back at itself, without an end
    // Written as the header's count of allocation-table sectors, whatever value is set here; the
    // file always holds exactly one such sector.
    std::uint32_t claimedFatSectors = 1;
    QString streamName = QStringLiteral("WordDocument");
};

// A compound file of 512-byte sectors: the allocation table in sector 0, the directory in
// sector 1, the stream (or the mini stream holding it) from sector 2.
QByteArray compoundFile(const QByteArray& streamStart, const Layout& layout = {}) {
    // The full layout has 8 data sectors and a 4096-byte stream, giving 512 × 11 = 5632 bytes. The
    // small layout has one sector holding the mini stream and a 200-byte stream, giving 2048
    // bytes.
    const std::uint32_t streamSize = layout.small ? 200 : 4096;
    const int dataSectors = layout.small ? 1 : 8;
    QByteArray file(512 * (3 + dataSectors), '\0');
    file.replace(0, 8, QByteArray::fromHex("d0cf11e0a1b11ae1"));
    put16(file, 0x18, 0x3E);
    put16(file, 0x1A, 3);
    put16(file, 0x1C, 0xFFFE);
    put16(file, 0x1E, 9);
    put16(file, 0x20, 6);
    put32(file, 0x2C, layout.claimedFatSectors);
    put32(file, 0x30, 1);
    put32(file, 0x38, 4096);
    put32(file, 0x3C, EndOfChain);
    put32(file, 0x44, EndOfChain);
    // Only the first slot of the header's list of allocation-table sectors is used, and it names
    // sector 0; the other 108 are free.
    for (int i = 0; i < 109; ++i)
        put32(file, 0x4C + 4 * i, i == 0 ? 0 : FreeSector);
    const qsizetype fat = 512;
    for (int i = 0; i < 128; ++i)
        put32(file, fat + 4 * i, FreeSector);
    // Sector 0 is marked as the table itself. Sector 1, the directory, either ends its chain or,
    // with cyclicFat, points at itself.
    put32(file, fat, FatSector);
    put32(file, fat + 4, layout.cyclicFat ? 1 : EndOfChain);
    // Data sectors chain onward: 2 → 3 → … → 9 → end in the full layout, and just 2 → end in the
    // small one.
    for (int s = 0; s < dataSectors; ++s)
        put32(file, fat + 4 * (2 + s), s + 1 < dataSectors ? 2 + s + 1 : EndOfChain);
    const qsizetype directory = 1024;
    // Each 128-byte directory entry gets its UTF-16 name, the name's byte length including the
    // terminator, a type byte, the start sector and the size.
    const auto entry = [&](int index, const QString& name, int type, std::uint32_t start,
                           std::uint32_t size) {
        const qsizetype at = directory + 128 * index;
        const std::u16string utf16 = name.toStdU16String();
        std::memcpy(file.data() + at, utf16.data(), utf16.size() * 2);
        put16(file, at + 64, std::uint16_t((utf16.size() + 1) * 2));
        file[at + 66] = char(type);
        put32(file, at + 116, start);
        put32(file, at + 120, size);
    };
    // In the small layout the root entry owns sector 2 as a 512-byte mini stream, and the stream
    // starts at mini offset 0. So in both layouts the header sits at byte 1536.
    entry(0, QStringLiteral("Root Entry"), 5, layout.small ? 2 : EndOfChain,
          layout.small ? 512 : 0);
    entry(1, layout.streamName, 2, layout.small ? 0 : 2, streamSize);
    file.replace(1536, streamStart.size(), streamStart);
    return file;
}

} // namespace

class WordFileHeaderTest : public QObject {
    Q_OBJECT

private slots:
    void headerIsRead_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("formatNumber");
        QTest::addColumn<bool>("encrypted");
        QTest::addColumn<int>("version");
        const int word6 = int(WordFileHeader::Version::Word6);
        const int word95 = int(WordFileHeader::Version::Word95);
        const int word97 = int(WordFileHeader::Version::Word97);
        // Each row expecting encryption has 0x0100 set in the flags, and 0x0200 alone reads as
        // unencrypted. Format numbers 193 and 0x0101 give Word97, 104 gives Word95, and 101 with
        // identifier 0xA5DC gives Word6.
        QTest::newRow("Word 97 in full sectors")
            << compoundFile(fib(193, 0x0200)) << true << 193 << false << word97;
        QTest::newRow("Word 2002 as the office writes it")
            << compoundFile(fib(0x0101, 0x0200)) << true << 0x0101 << false << word97;
        QTest::newRow("Word 95 in the mini stream")
            << compoundFile(fib(104, 0), {true}) << true << 104 << false << word95;
        QTest::newRow("Word 6.0 with its own identifier")
            << compoundFile(fib(101, 0, 0xA5DC), {true}) << true << 101 << false << word6;
        QTest::newRow("Word 97 with a password")
            << compoundFile(fib(193, 0x0300)) << true << 193 << true << word97;
        QTest::newRow("Word 97 obfuscated with a password")
            << compoundFile(fib(193, 0x8100)) << true << 193 << true << word97;
        QTest::newRow("Word 95 with a password")
            << compoundFile(fib(104, 0x0100), {true}) << true << 104 << true << word95;
        QTest::newRow("another stream only")
            << compoundFile(fib(193, 0), {false, false, 1, QStringLiteral("Workbook")}) << false
            << 0 << false << word97;
        QTest::newRow("no Word identifier")
            << compoundFile(fib(193, 0, 0x1234)) << false << 0 << false << word97;
        QTest::newRow("not a compound file")
            << QByteArray("PK\x03\x04 a zip package, not Word") << false << 0 << false << word97;
        QTest::newRow("empty") << QByteArray() << false << 0 << false << word97;
        // 700 bytes keep the file header and part of the allocation table but lose the directory.
        QTest::newRow("cut off after the header")
            << compoundFile(fib(193, 0)).left(700) << false << 0 << false << word97;
        QTest::newRow("directory chain without an end")
            << compoundFile(fib(193, 0), {false, true, 1, QStringLiteral("Other")}) << false << 0
            << false << word97;
        // The header claims 0x7FFFFFFF table sectors, yet the row expects a normal parse from the
        // one table sector the file really has.
        QTest::newRow("allocation table claimed far larger than the file")
            << compoundFile(fib(104, 0), {true, false, 0x7FFFFFFF}) << true << 104 << false
            << word95;
    }

    void headerIsRead() {
        QFETCH(QByteArray, file);
        QFETCH(bool, found);
        QFETCH(int, formatNumber);
        QFETCH(bool, encrypted);
        QFETCH(int, version);
        const std::optional<WordFileHeader> header = WordFileHeader::parse(file);
        QCOMPARE(header.has_value(), found);
        // Rows that expect no header stop here, so their other columns are never compared.
        if (!header)
            return;
        QCOMPARE(int(header->formatNumber), formatNumber);
        QCOMPARE(header->encrypted, encrypted);
        QCOMPARE(int(header->version()), version);
    }
};

QTEST_GUILESS_MAIN(WordFileHeaderTest)
#include "tst_word_file_header.moc"

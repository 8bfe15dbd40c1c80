#include "WordSixDocument.h"

#include <iconv.h>
#include <vector>

namespace {

constexpr qsizetype SectorSize = 512;
constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t FatSector = 0xFFFFFFFD;
constexpr std::uint32_t FreeSector = 0xFFFFFFFF;
constexpr std::uint32_t NoStream = 0xFFFFFFFF;

void put16(QByteArray& bytes, qsizetype at, std::uint32_t value) {
    bytes[at] = char(value & 0xff);
    bytes[at + 1] = char((value >> 8) & 0xff);
}

void put32(QByteArray& bytes, qsizetype at, std::uint32_t value) {
    put16(bytes, at, value & 0xffff);
    put16(bytes, at + 2, value >> 16);
}

void append16(QByteArray& bytes, std::uint32_t value) {
    bytes.append(2, '\0');
    put16(bytes, bytes.size() - 2, value);
}

void append32(QByteArray& bytes, std::uint32_t value) {
    bytes.append(4, '\0');
    put32(bytes, bytes.size() - 4, value);
}

// The text in the Chinese Windows code page, as Chinese Word 6 and Word 95 stored it.
QByteArray gbk(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    iconv_t converter = iconv_open("GBK", "UTF-8");
    if (converter == iconv_t(-1))
        return {};
    QByteArray out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char* to = out.data();
    size_t outLeft = size_t(out.size());
    const size_t converted = iconv(converter, &in, &inLeft, &to, &outLeft);
    iconv_close(converter);
    if (converted == size_t(-1))
        return {};
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

// Pads `bytes` with zeros to the next multiple of `unit`.
void padTo(QByteArray& bytes, qsizetype unit) {
    if (bytes.size() % unit)
        bytes.append(unit - bytes.size() % unit, '\0');
}

// One 128-byte directory entry of a compound file.
QByteArray directoryEntry(const QString& name, std::uint8_t type, std::uint32_t child,
                          std::uint32_t start, std::uint32_t size) {
    QByteArray entry(128, '\0');
    for (qsizetype i = 0; i < name.size(); ++i)
        put16(entry, 2 * i, name[i].unicode());
    // An unused entry has no name at all, not even its terminating zero.
    put16(entry, 64, name.isEmpty() ? 0 : std::uint32_t(2 * (name.size() + 1)));
    entry[66] = char(type);
    entry[67] = char(name.isEmpty() ? 0 : 1); // black
    put32(entry, 68, NoStream);
    put32(entry, 72, NoStream);
    put32(entry, 76, child);
    put32(entry, 116, start);
    put32(entry, 120, size);
    return entry;
}

// A compound file of 512-byte sectors holding one stream, "WordDocument", of at least 4096
// bytes so that it lies in full sectors: the allocation table in sector 0, the directory in
// sector 1, the stream from sector 2. One allocation table sector maps up to 126 stream sectors,
// far more than a test document needs.
QByteArray compoundFile(QByteArray stream) {
    if (stream.size() < 4096)
        stream.append(4096 - stream.size(), '\0');
    const auto streamSize = std::uint32_t(stream.size());
    padTo(stream, SectorSize);
    const auto streamSectors = std::uint32_t(stream.size() / SectorSize);

    QByteArray header(SectorSize, '\0');
    header.replace(0, 8, QByteArray::fromHex("d0cf11e0a1b11ae1"));
    put16(header, 24, 0x003E);
    put16(header, 26, 0x0003);
    put16(header, 28, 0xFFFE);
    put16(header, 30, 9); // 512-byte sectors
    put16(header, 32, 6); // 64-byte mini sectors
    put32(header, 44, 1); // one allocation table sector
    put32(header, 48, 1); // the directory's first sector
    put32(header, 56, 4096);
    put32(header, 60, EndOfChain);
    put32(header, 68, EndOfChain);
    put32(header, 76, 0); // the allocation table in sector 0
    for (qsizetype at = 80; at < SectorSize; at += 4)
        put32(header, at, FreeSector);

    QByteArray fat(SectorSize, '\xff');
    put32(fat, 0, FatSector);
    put32(fat, 4, EndOfChain);
    for (std::uint32_t i = 0; i < streamSectors; ++i)
        put32(fat, 4 * (2 + i), i + 1 == streamSectors ? EndOfChain : 3 + i);

    QByteArray directory =
        directoryEntry(QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0) +
        directoryEntry(QStringLiteral("WordDocument"), 2, NoStream, 2, streamSize);
    for (int unused = 0; unused < 2; ++unused)
        directory += directoryEntry(QString(), 0, NoStream, 0, 0);
    return header + fat + directory + stream;
}

// File information block offsets of Word 6 and Word 95.
namespace fib {
constexpr qsizetype Identifier = 0x00, FormatNumber = 0x02, Product = 0x04, Language = 0x06,
                    FormatBack = 0x0C, TextStart = 0x18, TextEnd = 0x1C, FileEnd = 0x20,
                    TextLength = 0x34, Sections = 0x88, CharacterBins = 0xB8, ParagraphBins = 0xC0,
                    Fonts = 0xD0, FirstCharacterPage = 0x18A, FirstParagraphPage = 0x18C,
                    CharacterPages = 0x18E, ParagraphPages = 0x190;
} // namespace fib

// Word 6 property modifiers (one-byte codes).
namespace sprm {
constexpr char ParagraphRightIndent = 16, Font = 93, Language = 97, FrameLeft = 26, FrameTop = 27,
               FrameWidth = 28, FramePosition = 29, Orientation = char(162), PageWidth = char(164),
               PageHeight = char(165), LeftMargin = char(166), RightMargin = char(167),
               TopMargin = char(168), BottomMargin = char(169);
} // namespace sprm

QByteArray sprm16(char code, int value) {
    QByteArray bytes(1, code);
    append16(bytes, std::uint32_t(value) & 0xffff);
    return bytes;
}

} // namespace

QByteArray WordSixDocument::bytes() const {
    constexpr std::uint32_t TextStart = 0x400;
    constexpr std::uint32_t ChineseLanguage = 0x0804;

    // The text: the framed paragraph first, then the others, each ending with a paragraph mark.
    struct Paragraph {
        QByteArray text;
        bool framed;
    };
    std::vector<Paragraph> all;
    if (!framedText.isEmpty())
        all.push_back({gbk(framedText) + '\r', true});
    for (const QString& paragraph : paragraphs)
        all.push_back({gbk(paragraph) + '\r', false});
    if (all.empty())
        all.push_back({QByteArray("\r"), false});

    QByteArray stream(TextStart, '\0');
    std::vector<std::uint32_t> paragraphStarts;
    for (const Paragraph& paragraph : all) {
        paragraphStarts.push_back(std::uint32_t(stream.size()));
        stream += paragraph.text;
    }
    const auto textEnd = std::uint32_t(stream.size());
    const std::uint32_t textLength = textEnd - TextStart;
    padTo(stream, SectorSize);

    // Character properties: one run in the first font (a Chinese one), in Chinese.
    const auto characterPage = std::uint32_t(stream.size() / SectorSize);
    QByteArray characters(SectorSize, '\0');
    put32(characters, 0, TextStart);
    put32(characters, 4, textEnd);
    const QByteArray chpx = sprm16(sprm::Font, 0) + sprm16(sprm::Language, ChineseLanguage);
    const qsizetype chpxAt = (SectorSize - 1 - (1 + chpx.size())) & ~qsizetype(1);
    characters[chpxAt] = char(chpx.size());
    characters.replace(chpxAt + 1, chpx.size(), chpx);
    characters[8] = char(chpxAt / 2);
    characters[SectorSize - 1] = 1;
    stream += characters;

    // Paragraph properties: one entry a paragraph, the framed one placed on the page.
    const auto paragraphPage = std::uint32_t(stream.size() / SectorSize);
    QByteArray paragraphsPage(SectorSize, '\0');
    const auto count = qsizetype(all.size());
    for (qsizetype i = 0; i < count; ++i)
        put32(paragraphsPage, 4 * i, paragraphStarts[size_t(i)]);
    put32(paragraphsPage, 4 * count, textEnd);
    qsizetype free = SectorSize - 1;
    for (qsizetype i = 0; i < count; ++i) {
        QByteArray properties(2, '\0'); // style 0, "Normal"
        if (all[size_t(i)].framed)
            properties += QByteArray(1, sprm::FramePosition) + char(0x90) + // page, page
                          sprm16(sprm::FrameLeft, frameLeft) + sprm16(sprm::FrameTop, frameTop) +
                          sprm16(sprm::FrameWidth, frameWidth) +
                          sprm16(sprm::ParagraphRightIndent, 0);
        const QByteArray papx = char(properties.size() / 2) + properties;
        free -= papx.size();
        free -= free % 2;
        paragraphsPage.replace(free, papx.size(), papx);
        paragraphsPage[4 * (count + 1) + 7 * i] = char(free / 2);
    }
    paragraphsPage[SectorSize - 1] = char(count);
    stream += paragraphsPage;

    // The tables after the pages.
    const auto characterBins = std::uint32_t(stream.size());
    append32(stream, TextStart);
    append32(stream, textEnd);
    append16(stream, characterPage);
    const auto paragraphBins = std::uint32_t(stream.size());
    append32(stream, TextStart);
    append32(stream, textEnd);
    append16(stream, paragraphPage);

    const auto sectionProperties = std::uint32_t(stream.size());
    const QByteArray sepx =
        QByteArray(1, sprm::Orientation) + char(pageWidth > pageHeight ? 2 : 1) +
        sprm16(sprm::PageWidth, pageWidth) + sprm16(sprm::PageHeight, pageHeight) +
        sprm16(sprm::LeftMargin, margin) + sprm16(sprm::RightMargin, margin) +
        sprm16(sprm::TopMargin, margin) + sprm16(sprm::BottomMargin, margin);
    append16(stream, std::uint32_t(sepx.size()));
    stream += sepx;
    padTo(stream, 2);
    const auto sections = std::uint32_t(stream.size());
    append32(stream, 0);
    append32(stream, textLength);
    append16(stream, 0);
    append32(stream, sectionProperties);
    append16(stream, 0);
    append32(stream, 0xFFFFFFFF);
    const auto sectionsLength = std::uint32_t(stream.size()) - sections;

    // The font table: its length in bytes, then one font, 宋体 (SimSun) of the GB2312 charset.
    const auto fonts = std::uint32_t(stream.size());
    const QByteArray fontName = gbk(QStringLiteral("宋体")) + '\0';
    QByteArray font;
    font += char(0x02 | 0x04 | 0x10); // variable pitch, TrueType, roman
    append16(font, 400);              // weight
    font += char(134);                // GB2312 charset
    font += char(0);                  // no alternative name
    font += fontName;
    font.prepend(char(font.size())); // length less one
    append16(stream, std::uint32_t(2 + font.size()));
    stream += font;
    const auto fontsLength = std::uint32_t(stream.size()) - fonts;
    padTo(stream, 2);
    const auto fileEnd = std::uint32_t(stream.size());

    put16(stream, fib::Identifier, 0xA5DC); // Word 97 and later have 0xA5EC
    put16(stream, fib::FormatNumber, formatNumber);
    put16(stream, fib::Product, formatNumber >= 104 ? 0x00C9 : 0x0065);
    put16(stream, fib::Language, ChineseLanguage);
    put16(stream, fib::FormatBack, formatNumber);
    put32(stream, fib::TextStart, TextStart);
    put32(stream, fib::TextEnd, textEnd);
    put32(stream, fib::FileEnd, fileEnd);
    put32(stream, fib::TextLength, textLength);
    put32(stream, fib::Sections, sections);
    put32(stream, fib::Sections + 4, sectionsLength);
    put32(stream, fib::Fonts, fonts);
    put32(stream, fib::Fonts + 4, fontsLength);
    put32(stream, fib::CharacterBins, characterBins);
    put32(stream, fib::CharacterBins + 4, 10);
    put32(stream, fib::ParagraphBins, paragraphBins);
    put32(stream, fib::ParagraphBins + 4, 10);
    put16(stream, fib::FirstCharacterPage, characterPage);
    put16(stream, fib::FirstParagraphPage, paragraphPage);
    put16(stream, fib::CharacterPages, 1);
    put16(stream, fib::ParagraphPages, 1);
    return compoundFile(stream);
}

/*
 * Reads JPEG, PNG and BMP bytes into a QImage, refusing files that are not pictures, claim too
 * large a size or appear cut short, and pulls out the resolution each format records. read loads
 * at most MaxFileBytes + 1 bytes from disk and hands them to decode. decode works out the kind
 * from the leading bytes and checks the header's claimed size before Qt parses anything. It then
 * asks QImageReader for the size, checks completeness and decodes under an allocation limit. The
 * resolution is parsed by hand for each format and stored on the image as a text key and as dots
 * per metre, which recordedDotsPerInch reads back.
 */
#include "scan/PictureReader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cmath>

namespace scan {
namespace {

// The largest picture file read at all.
constexpr qint64 MaxFileBytes = 256LL * 1024 * 1024;
// Text key under which setRecordedDotsPerInch stores the resolution and recordedDotsPerInch reads
// it back; both must use this same key.
const char RecordedResolutionKey[] = "RecordedDotsPerInch";

enum class Kind { Jpeg, Png, Bmp, Other };

// Classifies by leading bytes only. A BMP also needs 54 bytes, a 14-byte file header plus a
// 40-byte info header, so the later BMP reads at offsets up to 50 stay inside the data.
Kind kindOf(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return Kind::Jpeg;
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return Kind::Png;
    if (bytes.startsWith("BM") && bytes.size() >= 54)
        return Kind::Bmp;
    return Kind::Other;
}

// Assembles size bytes (at most 4), most significant first; the caller must keep at + size within
// b. Bytes 01 02 read with size 2 give 0x0102 = 258.
quint32 bigEndian(const QByteArray& b, qsizetype at, int size) {
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | static_cast<quint8>(b[at + i]);
    return value;
}

// Same as bigEndian but takes the last byte as most significant, so bytes 01 02 give 0x0201 = 513.
quint32 littleEndian(const QByteArray& b, qsizetype at, int size) {
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<quint8>(b[at + i]);
    return value;
}

// Rejects NaN, infinities and anything outside 10 to 10000, so a zero or garbage header field
// yields no resolution rather than a wild one.
std::optional<double> plausible(double dotsPerInch) {
    if (!std::isfinite(dotsPerInch) || dotsPerInch < 10 || dotsPerInch > 10000)
        return std::nullopt;
    return dotsPerInch;
}

// The resolution in an EXIF block (starting at its TIFF header): XResolution with its unit.
std::optional<double> exifResolution(const QByteArray& tiff) {
    // The first eight bytes hold the byte-order mark, two further header bytes and the four-byte
    // offset of the first entry table, read below.
    if (tiff.size() < 8)
        return std::nullopt;
    const bool little = tiff.startsWith("II");
    if (!little && !tiff.startsWith("MM"))
        return std::nullopt;
    // Every read goes through this bounds check, so offsets taken from the file itself never index
    // past the block; a failed read ends the parse.
    auto read = [&](qsizetype at, int size) -> std::optional<quint32> {
        if (at < 0 || at + size > tiff.size())
            return std::nullopt;
        return little ? littleEndian(tiff, at, size) : bigEndian(tiff, at, size);
    };
    const auto ifd = read(4, 4);
    if (!ifd)
        return std::nullopt;
    const auto entries = read(*ifd, 2);
    if (!entries)
        return std::nullopt;
    std::optional<double> resolution;
    int unit = 2; // inches unless said otherwise
    // The 512 cap keeps a forged entry count from running the loop for long.
    for (quint32 i = 0; i < *entries && i < 512; ++i) {
        // Entry i lies at ifd + 2 + 12·i, past the two-byte count; for ifd 8, entry 3 starts at
        // 46.
        const qsizetype entry = static_cast<qsizetype>(*ifd) + 2 + 12 * static_cast<qsizetype>(i);
        const auto tag = read(entry, 2);
        if (!tag)
            break;
        // The XResolution value is a rational stored elsewhere: the entry's last four bytes give
        // its offset, where numerator and denominator follow. A zero denominator leaves resolution
        // unset.
        if (*tag == 0x011A) {
            const auto offset = read(entry + 8, 4);
            if (!offset)
                break;
            const auto numerator = read(*offset, 4), denominator = read(*offset + 4, 4);
            if (numerator && denominator && *denominator != 0)
                resolution = static_cast<double>(*numerator) / *denominator;
        } else if (*tag == 0x0128) {
            // The unit is a short held inline in the value field, so two bytes at entry + 8
            // suffice.
            if (const auto value = read(entry + 8, 2))
                unit = static_cast<int>(*value);
        }
    }
    if (!resolution)
        return std::nullopt;
    // Unit 3 is per centimetre: 118 × 2.54 = 299.72 dpi. Any unit other than 2 or 3 yields
    // nothing.
    if (unit == 3)
        return plausible(*resolution * 2.54);
    if (unit == 2)
        return plausible(*resolution);
    return std::nullopt;
}

// Walks the segments from just past the start marker. A JFIF density with a known unit returns at
// once. The first EXIF result is only kept, and is returned when no such density turns up before
// the scan data.
std::optional<double> jpegResolution(const QByteArray& b) {
    std::optional<double> exif;
    qsizetype at = 2;
    while (at + 4 <= b.size()) {
        if (static_cast<quint8>(b[at]) != 0xFF)
            return exif;
        const quint8 marker = static_cast<quint8>(b[at + 1]);
        // These markers stand alone with no length field. A 0xFF fill byte advances by one, so the
        // next 0xFF is read again as a marker prefix.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01 ||
            marker == 0xFF) {
            at += marker == 0xFF ? 1 : 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9)
            break; // the picture's data starts
        // The two-byte length counts itself but not the marker, so the payload is length − 2 bytes
        // at at + 4 and the next segment starts at at + 2 + length.
        const qsizetype length = bigEndian(b, at + 2, 2);
        if (length < 2 || at + 2 + length > b.size())
            break;
        const QByteArray data = b.mid(at + 4, length - 2);
        // JFIF needs 12 payload bytes: the unit at 7 and the horizontal density at 8–9. Unit 1 is
        // per inch and 2 per centimetre (72 → 182.88 dpi); unit 0 gives only an aspect ratio and
        // the walk goes on.
        if (marker == 0xE0 && data.startsWith(QByteArray("JFIF\0", 5)) && data.size() >= 12) {
            const int units = static_cast<quint8>(data[7]);
            const double density = bigEndian(data, 8, 2);
            if (units == 1)
                return plausible(density);
            if (units == 2)
                return plausible(density * 2.54);
        } else if (marker == 0xE1 && data.startsWith(QByteArray("Exif\0\0", 6)) && !exif) {
            exif = exifResolution(data.mid(6));
        }
        at += 2 + length;
    }
    return exif;
}

// Walks the chunks after the 8-byte signature. Each chunk is length, type, data and a 4-byte CRC,
// hence the step of 12 + length; the walk stops at image data or the end chunk.
std::optional<double> pngResolution(const QByteArray& b) {
    qsizetype at = 8;
    while (at + 8 <= b.size()) {
        const qsizetype length = bigEndian(b, at, 4);
        const QByteArray type = b.mid(at + 4, 4);
        // A chunk whose data and CRC would run past the end stops the walk.
        if (length < 0 || at + 12 + length > b.size())
            break;
        if (type == "pHYs" && length >= 9) {
            const double perUnit = bigEndian(b, at + 8, 4);
            // The unit byte follows the two four-byte axis values, and 1 means per metre: 11811 ×
            // 0.0254 ≈ 300 dpi. Any other unit ends the search with no resolution.
            if (static_cast<quint8>(b[at + 16]) == 1)
                return plausible(perUnit * 0.0254);
            return std::nullopt;
        }
        if (type == "IDAT" || type == "IEND")
            break;
        at += 12 + length;
    }
    return std::nullopt;
}

std::optional<double> bmpResolution(const QByteArray& b) {
    // Needs an info header of at least 40 bytes to find the horizontal pixels per metre at offset
    // 38. That value is signed, and zero or negative means none.
    if (b.size() < 46 || littleEndian(b, 14, 4) < 40)
        return std::nullopt;
    const auto perMetre = static_cast<qint32>(littleEndian(b, 38, 4));
    if (perMetre <= 0)
        return std::nullopt;
    return plausible(perMetre * 0.0254);
}

// Whether the file ends where its format says it ends.
bool complete(Kind kind, const QByteArray& b) {
    switch (kind) {
    case Kind::Jpeg: {
        // The end-of-picture marker near the end (an embedded thumbnail ends far earlier).
        const qsizetype end = b.lastIndexOf("\xFF\xD9");
        // An end marker within the last 4096 bytes tolerates trailing padding. A marker found only
        // earlier, such as one closing an embedded thumbnail, means the main picture was cut off.
        return end >= 0 && end >= b.size() - 4096;
    }
    case Kind::Png: {
        const qsizetype end = b.lastIndexOf("IEND");
        // The end chunk's type and its four-byte CRC must both fit in the data.
        return end >= 0 && end + 8 <= b.size();
    }
    case Kind::Bmp: {
        const quint32 offset = littleEndian(b, 10, 4);
        const quint32 header = littleEndian(b, 14, 4);
        if (header < 40)
            return true; // an old OS/2 header: left to the decoder
        const qint64 width = static_cast<qint32>(littleEndian(b, 18, 4));
        // A negative height marks a top-down bitmap, so only its magnitude counts.
        const qint64 height =
            std::abs(static_cast<qint64>(static_cast<qint32>(littleEndian(b, 22, 4))));
        const qint64 bits = littleEndian(b, 28, 2);
        const quint32 compression = littleEndian(b, 30, 4);
        if (compression != 0 && compression != 3)
            return true; // run-length coded: the decoder checks
        // Rows are padded to whole four-byte words: a 101-pixel, 24-bit row takes (2424 + 31) / 32
        // × 4 = 304 bytes.
        const qint64 row = (std::abs(width) * bits + 31) / 32 * 4;
        // The pixel data, starting at the header's offset, must fit inside the file.
        return width != 0 && height != 0 && static_cast<qint64>(offset) + row * height <= b.size();
    }
    case Kind::Other:
        break;
    }
    return false;
}

// The size a PNG or BMP header claims, read before any decoder sees the file.
std::optional<QSize> claimedSize(Kind kind, const QByteArray& b) {
    // Both sides are clamped to 2^30 so the cast to int cannot overflow, and a clamped value still
    // exceeds MaxSide and is refused.
    if (kind == Kind::Png && b.size() >= 24 && b.mid(12, 4) == "IHDR")
        return QSize(static_cast<int>(std::min<quint32>(bigEndian(b, 16, 4), 1u << 30)),
                     static_cast<int>(std::min<quint32>(bigEndian(b, 20, 4), 1u << 30)));
    if (kind == Kind::Bmp && littleEndian(b, 14, 4) >= 40) {
        const qint64 width = static_cast<qint32>(littleEndian(b, 18, 4));
        const qint64 height = static_cast<qint32>(littleEndian(b, 22, 4));
        return QSize(static_cast<int>(std::min<qint64>(std::abs(width), 1 << 30)),
                     static_cast<int>(std::min<qint64>(std::abs(height), 1 << 30)));
    }
    return std::nullopt;
}

// Builds a result whose image is null, so ok() is false, carrying the reason shown to the user.
PictureRead refused(const QString& reason) {
    PictureRead read;
    read.refusal = reason;
    return read;
}

} // namespace

// Dispatches on the leading bytes alone, so no pixels are decoded.
std::optional<double> PictureReader::recordedResolution(const QByteArray& bytes) {
    switch (kindOf(bytes)) {
    case Kind::Jpeg:
        return jpegResolution(bytes);
    case Kind::Png:
        return pngResolution(bytes);
    case Kind::Bmp:
        return bmpResolution(bytes);
    case Kind::Other:
        break;
    }
    return std::nullopt;
}

PictureRead PictureReader::read(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return refused(QStringLiteral("找不到图片文件。"));
    // Checking the size before opening keeps an oversized file out of memory; the read below is
    // bounded as well, in case the file grew after the check.
    if (info.size() > MaxFileBytes)
        return refused(QStringLiteral("图片文件太大，无法打开。"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("无法读取图片文件。"));
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    file.close();
    return decode(bytes);
}

PictureRead PictureReader::decode(const QByteArray& bytes) {
    const Kind kind = kindOf(bytes);
    if (kind == Kind::Other)
        return refused(QStringLiteral("这不是图片文件（只能打开 JPEG、PNG 或 BMP 图片）。"));

    // The side limit and the pixel count both apply: 20000 × 20000 passes the side check, but its
    // 400,000,000 pixels exceed MaxPixels. The product is taken in 64 bits.
    const auto tooLarge = [](QSize size) {
        return size.width() > MaxSide || size.height() > MaxSide ||
               static_cast<qint64>(size.width()) * size.height() > MaxPixels;
    };
    const auto sizeRefusal = [](QSize size) {
        return refused(QStringLiteral("图片太大（%1×%2 像素），无法打开。")
                           .arg(size.width())
                           .arg(size.height()));
    };
    // The header's own claim is checked before QImageReader parses anything; JPEG has no claimed
    // size here and relies on reader.size() below.
    if (const auto claimed = claimedSize(kind, bytes); claimed && tooLarge(*claimed))
        return sizeRefusal(*claimed);

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // With auto-transform off, the size checked and the image returned keep the stored
    // orientation.
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return refused(QStringLiteral("图片文件已损坏，无法读取。"));
    if (tooLarge(size))
        return sizeRefusal(size);
    // Completeness is checked only after the sizes, so a truncated but oversized file is reported
    // as too large.
    if (!complete(kind, bytes))
        return refused(QStringLiteral("图片文件不完整（可能只复制了一部分），无法读取。"));
    // The limit is in megabytes: 120,000,000 pixels × 4 bytes is about 457.8 MB, truncated to 457,
    // plus 1 gives 458.
    reader.setAllocationLimit(static_cast<int>(MaxPixels * 4 / (1024 * 1024)) + 1);
    QImage image = reader.read();
    if (image.isNull())
        return refused(QStringLiteral("图片文件已损坏，无法读取。"));

    PictureRead read;
    // The resolution is parsed again from the raw bytes, not taken from the decoded image.
    read.dotsPerInch = recordedResolution(bytes);
    if (read.dotsPerInch)
        setRecordedDotsPerInch(image, *read.dotsPerInch);
    read.image = std::move(image);
    return read;
}

std::optional<double> recordedDotsPerInch(const QImage& image) {
    bool ok = false;
    const double value = image.text(QLatin1String(RecordedResolutionKey)).toDouble(&ok);
    // Text that does not parse as a positive number counts as no recorded resolution.
    if (!ok || value <= 0)
        return std::nullopt;
    return value;
}

void setRecordedDotsPerInch(QImage& image, double dotsPerInch) {
    // Seventeen significant digits round-trip a double, so the stored text reads back as the same
    // value.
    image.setText(QLatin1String(RecordedResolutionKey), QString::number(dotsPerInch, 'g', 17));
    // 300 dpi becomes qRound(300 / 0.0254) = 11811 dots per metre.
    const int perMetre = qRound(dotsPerInch / 0.0254);
    image.setDotsPerMeterX(perMetre);
    image.setDotsPerMeterY(perMetre);
}

} // namespace scan

/*
 * Builds pictures in memory, writes them to temporary files and reads them back through
 * PictureReader. Good pictures come from QImage with a known resolution, plus a JPEG with a
 * hand-assembled EXIF block; bad ones are cut short, zeroed, not pictures at all, or PNG and BMP
 * files whose headers claim far more pixels than they hold. A good read must give the 400x300
 * picture and its resolution; a refusal must name the reason, keep peak memory from growing by 64
 * MB and leave the file untouched.
 */
#include "TestFiles.h"
#include "scan/PictureReader.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sys/resource.h>

namespace {

// Draws a 400x300 white picture with a black bar 4 px tall and 300 px wide, stores the resolution
// as dots per metre and encodes it in the given format. 300 dpi becomes qRound(11811.02) = 11811,
// which reads back as 299.9994 dpi, inside the 0.6 tolerance.
QByteArray encoded(const char* format, double dotsPerInch = 0) {
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 100; y < 104; ++y)
        for (int x = 50; x < 350; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    if (dotsPerInch > 0) {
        image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
        image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return buffer.data();
}

// A JPEG whose JFIF header records no density and whose EXIF block says 400 dpi.
QByteArray jpegWithExifResolution() {
    QByteArray jpeg = encoded("JPG", 72);
    jpeg[13] = 0; // JFIF units: none
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    auto u16 = [](QByteArray& b, quint16 v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&](QByteArray& b, quint32 v) { u16(b, v & 0xFFFF), u16(b, v >> 16); };
    u16(tiff, 2);
    // The value offset 8 + 2 + 24 + 4 = 38 skips the 8-byte header, the 2-byte entry count, two
    // 12-byte entries and the 4-byte link, landing on the rational appended last.
    u16(tiff, 0x011A), u16(tiff, 5), u32(tiff, 1), u32(tiff, 8 + 2 + 24 + 4);
    u16(tiff, 0x0128), u16(tiff, 3), u32(tiff, 1), u32(tiff, 2);
    u32(tiff, 0);
    u32(tiff, 400), u32(tiff, 1);
    const QByteArray exif = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    // The segment length counts its own two length bytes but not the marker.
    segment.append(char((exif.size() + 2) >> 8))
        .append(char((exif.size() + 2) & 0xFF))
        .append(exif);
    // Bytes 4 and 5 hold the length of the segment after the start marker; the EXIF segment is
    // inserted right after that segment.
    const int afterApp0 = 4 + ((quint8(jpeg[4]) << 8) | quint8(jpeg[5]));
    return jpeg.insert(afterApp0, segment);
}

// Bitwise CRC over every byte, the check value each PNG chunk carries over its type and data, so
// the forged header's value matches.
quint32 crc32(const QByteArray& data) {
    quint32 crc = 0xFFFFFFFF;
    for (char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// A PNG whose header claims 30000 x 30000 pixels, followed by a little compressed data.
QByteArray pngBomb() {
    QByteArray ihdr("IHDR");
    quint32 side = qToBigEndian<quint32>(30000);
    ihdr.append(reinterpret_cast<const char*>(&side), 4)
        .append(reinterpret_cast<const char*>(&side), 4);
    ihdr.append("\x08\x02\x00\x00\x00", 5);
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    quint32 length = qToBigEndian<quint32>(13), crc = qToBigEndian(crc32(ihdr));
    png.append(reinterpret_cast<const char*>(&length), 4).append(ihdr);
    png.append(reinterpret_cast<const char*>(&crc), 4);
    const QByteArray tail = encoded("PNG");
    // Starts at the IDAT chunk's length field, so the real compressed data and closing chunks of a
    // 400x300 picture follow the oversized header.
    return png + tail.mid(tail.indexOf("IDAT") - 4);
}

// A BMP header claiming 30000 x 30000 pixels of 24 bits.
QByteArray bmpBomb() {
    QByteArray bmp = encoded("BMP");
    // Only the header fields change; the pixel data stays that of 400x300, far short of what the
    // header claims.
    qToLittleEndian<qint32>(30000, bmp.data() + 18);
    qToLittleEndian<qint32>(30000, bmp.data() + 22);
    return bmp;
}

// ru_maxrss is a peak, so it never falls; on Linux it is in kilobytes.
long peakMemoryKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

class PictureReaderTest : public QObject {
    Q_OBJECT

private slots:
    void readsPicturesWithTheirResolution_data();
    void readsPicturesWithTheirResolution();
    void refusesBadPictures_data();
    void refusesBadPictures();
};

void PictureReaderTest::readsPicturesWithTheirResolution_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<double>("dotsPerInch");

    QTest::newRow("JPEG with JFIF density") << encoded("JPG", 300) << 300.0;
    QTest::newRow("JPEG with EXIF resolution") << jpegWithExifResolution() << 400.0;
    QTest::newRow("PNG with pHYs") << encoded("PNG", 600) << 600.0;
    QTest::newRow("BMP with pixels per metre") << encoded("BMP", 150) << 150.0;
}

void PictureReaderTest::readsPicturesWithTheirResolution() {
    QFETCH(QByteArray, bytes);
    QFETCH(double, dotsPerInch);
    QTemporaryDir dir;
    // The suffix is none of the formats', so each row passes only if the reader does not go by it.
    const QString path = dir.filePath(QStringLiteral("扫描.pic"));
    QVERIFY(writeTestFile(path, bytes));
    const scan::PictureRead read = scan::PictureReader::read(path);
    QVERIFY2(read.ok(), qPrintable(read.refusal));
    QCOMPARE(read.image.size(), QSize(400, 300));
    QVERIFY(read.dotsPerInch);
    QVERIFY(qAbs(*read.dotsPerInch - dotsPerInch) < 0.6);
    // The resolution is also kept on the returned image itself.
    QCOMPARE(scan::recordedDotsPerInch(read.image), read.dotsPerInch);
}

void PictureReaderTest::refusesBadPictures_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("refusal");

    const QByteArray jpeg = encoded("JPG"), png = encoded("PNG"), bmp = encoded("BMP");
    QTest::newRow("truncated JPEG") << jpeg.left(jpeg.size() / 2) << QStringLiteral("不完整");
    QTest::newRow("truncated PNG") << png.left(png.size() * 3 / 5) << QStringLiteral("不完整");
    QTest::newRow("truncated BMP") << bmp.left(bmp.size() - 500) << QStringLiteral("不完整");
    QTest::newRow("damaged JPEG header")
        << jpeg.left(20) + QByteArray(300, '\x00') + jpeg.right(2) << QStringLiteral("损坏");
    QTest::newRow("not a picture")
        << QByteArray("姓名,班级\r\n张三,1\r\n") << QStringLiteral("不是图片");
    QTest::newRow("a PDF named like a picture")
        << QByteArray("%PDF-1.4\n%\xE2\xE3\n") << QStringLiteral("不是图片");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("不是图片");
    QTest::newRow("PNG claiming 30000x30000") << pngBomb() << QStringLiteral("30000×30000");
    QTest::newRow("BMP claiming 30000x30000") << bmpBomb() << QStringLiteral("30000×30000");
}

void PictureReaderTest::refusesBadPictures() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    // Every row uses a .jpg name, whatever its bytes are.
    const QString path = dir.filePath(QStringLiteral("母版.jpg"));
    QVERIFY(writeTestFile(path, bytes));
    // Growth under 64 * 1024 KB, that is 64 MB, is allowed, while an RGB32 image of 30000 x 30000
    // would take 3.6e9 bytes.
    const long before = peakMemoryKb();
    const scan::PictureRead read = scan::PictureReader::read(path);
    QVERIFY(!read.ok());
    QVERIFY2(read.refusal.contains(refusal), qPrintable(read.refusal));
    // Refused before any pixels were made.
    QVERIFY(peakMemoryKb() - before < 64 * 1024);
    // The reader leaves the file as it was.
    QCOMPARE(readTestFile(path), bytes);
}

QTEST_MAIN(PictureReaderTest)
#include "tst_picture_reader.moc"

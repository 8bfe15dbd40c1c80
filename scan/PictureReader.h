#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace scan {

// A picture file as read, or why it was refused.
struct PictureRead {
    QImage image;                      // null when refused
    std::optional<double> dotsPerInch; // the resolution the file records, if any
    QString refusal;                   // the reason in the clerk's words when refused
    bool ok() const { return !image.isNull(); }
};

// Reads a JPEG, PNG or BMP file within bounded memory and time. Refuses, in words, a file that is
// not a picture, a truncated or damaged one, and one whose header claims a size beyond reason.
// The recorded resolution comes from the JFIF density, the EXIF resolution, PNG's pHYs or BMP's
// pixels per metre; it is also attached to the image (see recordedDotsPerInch).
class PictureReader {
public:
    // The largest picture read: enough for an A3 bed at 600 dpi.
    static constexpr qint64 MaxPixels = 120'000'000;
    static constexpr int MaxSide = 20000;

    static PictureRead read(const QString& path);
    // The same for a file's bytes already read.
    static PictureRead decode(const QByteArray& bytes);
    // The resolution a picture file's bytes record, if any (no pixels are decoded).
    static std::optional<double> recordedResolution(const QByteArray& bytes);
};

// The recorded resolution PictureReader attached to an image, if any.
std::optional<double> recordedDotsPerInch(const QImage& image);
// Attaches a recorded resolution to an image (the image's dots per metre follow it).
void setRecordedDotsPerInch(QImage& image, double dotsPerInch);

} // namespace scan

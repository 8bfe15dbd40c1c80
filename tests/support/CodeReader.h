#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>

// The codes ZXing finds in an image (ZXingReader of zxing-cpp-tools).
struct ReadCode {
    QString format; // "QRCode", "Code128", …
    QString text;
    QPointF centre; // pixels, the middle of the corner points the reader gives
};

// Every code in the image; an empty list when there is none or the reader fails.
QList<ReadCode> readCodes(const QImage& image);
// The codes in one region of an image (pixels).
QList<ReadCode> readCodes(const QImage& image, const QRect& region);

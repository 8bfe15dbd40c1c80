#pragma once

#include <QImage>
#include <QSizeF>

#include <cstdint>
#include <cstdlib>

// A small picture and a page size made from the fuzzer's bytes: two bytes for the size, two for
// the page, the rest grey or colour pixels repeated over the picture.
inline bool fuzzedPicture(const std::uint8_t* data, std::size_t size, QImage& picture,
                          QSizeF& pageMm) {
    if (size < 5)
        return false;
    const int width = 1 + data[0] % 160, height = 1 + data[1] % 160;
    pageMm = QSizeF(5 + data[2] % 120, 5 + data[3] % 120);
    const bool colour = data[4] & 1;
    picture = QImage(width, height, QImage::Format_RGB32);
    const std::uint8_t* pixels = data + 5;
    const std::size_t count = size - 5;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i = std::size_t(y * width + x) * (colour ? 3 : 1);
            if (count == 0) {
                picture.setPixel(x, y, qRgb(255, 255, 255));
            } else if (colour) {
                picture.setPixel(
                    x, y,
                    qRgb(pixels[i % count], pixels[(i + 1) % count], pixels[(i + 2) % count]));
            } else {
                const int grey = pixels[i % count];
                picture.setPixel(x, y, qRgb(grey, grey, grey));
            }
        }
    }
    return true;
}

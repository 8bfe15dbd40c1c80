/*
 * Moves pixels between QImage and OpenCV matrices. bgraView and the Grayscale8 path in grayScaled
 * wrap image memory without copying, passing bytesPerLine as the row step. grayScaled and
 * imageFromBgra return data that owns its own pixels.
 */
#include "scan/OpenCvImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <opencv2/imgproc.hpp>

namespace scan {

cv::Mat bgraView(const QImage& picture, QImage& holder) {
    // Format_RGB32 and ARGB32 keep a pixel as 0xAARRGGBB, which is B, G, R, A in memory on the
    // little-endian machines we build for.
    holder = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
                 ? picture
                 : picture.convertToFormat(QImage::Format_RGB32);
    // The matrix points into holder's pixels; it becomes invalid once holder changes or is
    // destroyed.
    return cv::Mat(holder.height(), holder.width(), CV_8UC4, const_cast<uchar*>(holder.constBits()),
                   static_cast<size_t>(holder.bytesPerLine()));
}

cv::Mat grayScaled(const QImage& picture, double scale) {
    cv::Mat gray;
    if (picture.format() == QImage::Format_Grayscale8) {
        // Grayscale8 pictures are wrapped directly, so this matrix shares the caller's pixels.
        gray = cv::Mat(picture.height(), picture.width(), CV_8UC1,
                       const_cast<uchar*>(picture.constBits()),
                       static_cast<size_t>(picture.bytesPerLine()));
    } else {
        QImage holder;
        // cvtColor writes a new buffer, so the local holder may be destroyed afterwards.
        cv::cvtColor(bgraView(picture, holder), gray, cv::COLOR_BGRA2GRAY);
    }
    // At full scale the result is cloned so it never shares the picture's pixels; scales just
    // under 1 count as full size.
    if (scale >= 0.999)
        return gray.clone();
    cv::Mat scaled;
    // Rounded and kept at least one pixel on each side.
    const cv::Size size(std::max(1, static_cast<int>(std::lround(gray.cols * scale))),
                        std::max(1, static_cast<int>(std::lround(gray.rows * scale))));
    cv::resize(gray, scaled, size, 0, 0, cv::INTER_AREA);
    return scaled;
}

QImage imageFromBgra(const cv::Mat& bgra) {
    QImage image(bgra.cols, bgra.rows, QImage::Format_RGB32);
    for (int y = 0; y < bgra.rows; ++y)
        std::memcpy(image.scanLine(y), bgra.ptr(y), static_cast<size_t>(bgra.cols) * 4);
    return image;
}

} // namespace scan

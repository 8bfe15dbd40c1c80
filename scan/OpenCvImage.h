#pragma once

#include <QImage>

#include <opencv2/core.hpp>

namespace scan {

// The picture as a 4-channel BGRA matrix sharing the converted image's pixels: keep `holder`
// alive as long as the matrix is used.
cv::Mat bgraView(const QImage& picture, QImage& holder);
// The picture's lightness, one byte a pixel, scaled by `scale` (1: full size) with area averaging.
cv::Mat grayScaled(const QImage& picture, double scale);
// A BGRA matrix as an image of its own.
QImage imageFromBgra(const cv::Mat& bgra);

} // namespace scan

/*
 * Maps millimetre areas on a page to pixel rectangles of a grey picture and back, so tests can ask
 * where ink lies. fromPdf renders through renderedPdfPage, and inkWithin leaves the dark-pixel
 * search to darkPixelsWithin.
 */
#include "InkImage.h"

#include "PdfMeasure.h"

InkImage::InkImage(const QImage& image, double pixelsPerMillimetre, QPointF pageOrigin)
    : m_image(image.convertToFormat(QImage::Format_Grayscale8)), m_scale(pixelsPerMillimetre),
      m_origin(pageOrigin) {}

InkImage InkImage::fromPdf(const QString& pdfPath, int page, double pixelsPerMillimetre) {
    const QImage image = renderedPdfPage(pdfPath, page, pixelsPerMillimetre * 25.4);
    if (image.isNull())
        return {};
    return InkImage(image, pixelsPerMillimetre);
}

std::optional<QRectF> InkImage::inkWithin(const QRectF& area) const {
    // Scales by pixels per millimetre and shifts by the page origin. toAlignedRect takes every
    // pixel touched, so 1.2 to 3.7 px covers pixels 1 to 3.
    const QRect pixels =
        QRectF(m_origin + area.topLeft() * m_scale, area.size() * m_scale).toAlignedRect();
    const std::optional<QRect> dark = darkPixelsWithin(m_image, pixels);
    if (!dark)
        return std::nullopt;
    const QPointF corner = (QPointF(dark->topLeft()) - m_origin) / m_scale;
    return QRectF(corner, QSizeF(dark->size()) / m_scale);
}

#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

// A picture of a page in grey pixels, measured in millimetres from the page's top-left corner:
// a page of an exported PDF rendered by poppler, or a grab of what a window draws. Ink is every
// pixel darker than mid grey.
class InkImage {
public:
    InkImage() = default;
    // `image` shows the page at `pixelsPerMillimetre`, its top-left corner at `pageOrigin`
    // (pixels).
    InkImage(const QImage& image, double pixelsPerMillimetre, QPointF pageOrigin = {});

    // Page `page` (from 1) of a PDF rendered by pdftoppm at the given scale; null when the tool
    // fails.
    static InkImage fromPdf(const QString& pdfPath, int page, double pixelsPerMillimetre);

    bool isNull() const { return m_image.isNull(); }
    const QImage& image() const { return m_image; }
    double pixelsPerMillimetre() const { return m_scale; }

    // The bounding box of the ink inside `area`, both in millimetres on the page (pixel edges);
    // nullopt when there is none.
    std::optional<QRectF> inkWithin(const QRectF& area) const;

private:
    QImage m_image; // Grayscale8
    double m_scale = 1;
    QPointF m_origin;
};

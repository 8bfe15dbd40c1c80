/*
 * Renders one PDF page with Poppler at whatever resolution makes it `width` pixels wide. It paints
 * the form stretched to that size, then multiplies the page's ink over the form, shifted by the
 * printer offset converted from millimetres to pixels.
 */
#include "printui/PagePreview.h"

#include <QPainter>

#include <memory>
#include <poppler-qt6.h>

namespace {
constexpr double PointsPerMillimetre = 72.0 / 25.4;
}

QImage pagePreview(const QString& pdfPath, const QImage& form, const PrinterOffset& offset,
                   int width, int pageNumber) {
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(pdfPath);
    // The page number counts from 1, while Poppler's page() takes an index from 0, hence the minus
    // one below.
    if (!document || document->isLocked() || pageNumber < 1 || pageNumber > document->numPages())
        return QImage();
    const std::unique_ptr<Poppler::Page> page = document->page(pageNumber - 1);
    if (!page)
        return QImage();
    const QSizeF points = page->pageSizeF();
    if (points.isEmpty() || width <= 0)
        return QImage();
    // For an A4 page 595.3 points wide and a width of 400, the dpi is about 48.4, so the rendered
    // image is 400 pixels wide.
    const double dpi = width * 72.0 / points.width();
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    const QImage ink = page->renderToImage(dpi, dpi);
    if (ink.isNull())
        return QImage();

    QImage shown(ink.size(), QImage::Format_RGB32);
    shown.fill(Qt::white);
    QPainter painter(&shown);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!form.isNull())
        painter.drawImage(QRect(QPoint(0, 0), shown.size()), form);
    // Multiplying keeps the form where the page is white and darkens it where the page has ink.
    painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    // This is dpi / 25.4 pixels per millimetre. At 48.4 dpi, an offset of 2 mm moves the ink about
    // 3.8 pixels.
    const double pixelsPerMillimetre = dpi / 72.0 * PointsPerMillimetre;
    painter.drawImage(QPointF(offset.x * pixelsPerMillimetre, offset.y * pixelsPerMillimetre), ink);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(Qt::gray, 1));
    // The border is drawn one pixel in from the right and bottom so that it stays inside the
    // image.
    painter.drawRect(shown.rect().adjusted(0, 0, -1, -1));
    painter.end();
    return shown;
}

#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QSizeF>
#include <QString>

// Where a printer put the ink of a document, against the office's own PDF of it: both rendered
// at 300 dpi, each word of the source found again in the printed copy.
namespace PrintedInk {

inline constexpr double ToleranceMm = 0.3;
inline constexpr double Dpi = 300;
inline constexpr double MmPerPixel = 25.4 / Dpi;

// Empty when the printed PDF has the source's page size (to the point) and page count, and every
// word of the given pages lies where it lies in the source, moved by offsetMm (right, down), with
// the same size, within ToleranceMm; otherwise what differs.
QString mismatch(const QString& source, const QString& printed, const QList<int>& pages,
                 QPointF offsetMm = {});

// The page count pdfinfo reports; -1 when it cannot read the file.
int pageCount(const QString& pdf);
// The first page's size in points as pdfinfo reports it; empty when it cannot read the file.
QSizeF pageSizePoints(const QString& pdf);
// Page `page` (from 1) rendered in grey at Dpi; null when it fails.
QImage render(const QString& pdf, int page);
// The box around the dark pixels inside `window` (pixels), or a null rectangle.
QRect inkIn(const QImage& image, const QRect& window);

} // namespace PrintedInk

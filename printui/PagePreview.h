#pragma once

#include "print/PrinterOffset.h"

#include <QImage>
#include <QSizeF>
#include <QString>

// A page of a PDF (1 for the first) as it will print, drawn over the scanned blank form: the form
// stretched to the page as the designer shows it, the page's ink laid on it (white lets the form
// show through) and moved by the printer's offset. `width` is the picture's width in pixels. A
// null image when the PDF cannot be read or has no such page.
QImage pagePreview(const QString& pdfPath, const QImage& form, const PrinterOffset& offset,
                   int width, int pageNumber = 1);

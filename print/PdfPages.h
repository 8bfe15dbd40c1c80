#pragma once

#include <QSizeF>
#include <QString>

// The pages of a PDF file, read and moved without the office.
namespace PdfPages {

// The size of the first page in points (its media box, turned by its rotation); an empty size
// with `error` set when the file is not a readable PDF.
QSizeF firstPageSize(const QString& path, QString& error);

// The number of pages; 0 with `error` set when the file is not a readable PDF.
int pageCount(const QString& path, QString& error);

// Writes `target`: `source` with the contents of every page moved by x millimetres to the right
// and y millimetres down, the page sizes unchanged. False, with `error` set, on failure.
bool writeShifted(const QString& source, const QString& target, double xMillimetres,
                  double yMillimetres, QString& error);

} // namespace PdfPages

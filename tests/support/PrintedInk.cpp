/*
 * Compares a printed PDF with the office's own PDF of the same document. pdfinfo gives page size
 * and count, pdftotext gives the source's word boxes, and both files are rendered at Dpi so each
 * word's ink box can be found in each. Checks run in order (size, page count, then words page by
 * page), and mismatch returns a readable message at the first difference. An empty string means
 * every check passed.
 */
#include "PrintedInk.h"

#include "PdfMeasure.h"

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSizeF>

#include <cmath>

namespace {

// Waits up to 2 minutes. Any failure gives an empty string, which the regular expressions below
// then fail to match.
QString tool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QRect pixels(const QRectF& points) {
    // A point is 1/72 inch, so at 300 dpi one point is about 4.17 pixels, and a word at x = 72 pt
    // starts at pixel 300.
    const double scale = PrintedInk::Dpi / 72;
    return QRectF(points.topLeft() * scale, points.size() * scale).toAlignedRect();
}

} // namespace

namespace PrintedInk {

QSizeF pageSizePoints(const QString& pdf) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))
            .match(tool(QStringLiteral("pdfinfo"), {pdf}));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble())
                            : QSizeF();
}

QImage render(const QString& pdf, int page) {
    return renderedPdfPage(pdf, page, Dpi);
}

QRect inkIn(const QImage& image, const QRect& window) {
    // A null QRect stands for "no ink", which mismatch tests with isNull.
    return darkPixelsWithin(image, window).value_or(QRect());
}

int pageCount(const QString& pdf) {
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                              .match(tool(QStringLiteral("pdfinfo"), {pdf}));
    // -1 when pdfinfo failed or printed no Pages line.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString mismatch(const QString& source, const QString& printed, const QList<int>& pages,
                 QPointF offsetMm) {
    const QSizeF sourceSize = pageSizePoints(source);
    // An empty source size, as when pdfinfo fails, is reported as a size mismatch. Otherwise each
    // side may differ by up to 1 point.
    const QSizeF printedSize = pageSizePoints(printed);
    // cups-pdf writes whole points: the page size is the document's to the point.
    if (sourceSize.isEmpty() || std::abs(sourceSize.width() - printedSize.width()) > 1 ||
        std::abs(sourceSize.height() - printedSize.height()) > 1)
        return QStringLiteral("%1x%2 printed as %3x%4")
            .arg(sourceSize.width())
            .arg(sourceSize.height())
            .arg(printedSize.width())
            .arg(printedSize.height());
    // pageCount runs pdfinfo each time, so the failing path runs it twice more to build the
    // message.
    if (pageCount(printed) != pageCount(source))
        return QStringLiteral("%1 pages printed as %2")
            .arg(pageCount(source))
            .arg(pageCount(printed));
    // The offset in whole pixels: 1 mm right is 1 / 0.0847 ≈ 11.8, which rounds to 12 pixels.
    const QPoint shift = (offsetMm / MmPerPixel).toPoint();
    // int truncates: 2 / 0.0847 ≈ 23.6 becomes 23 pixels.
    const int margin = int(2 / MmPerPixel); // the window around a value: 2 mm on each side
    for (const int page : pages) {
        const QImage original = render(source, page);
        const QImage copy = render(printed, page);
        if (original.isNull() || copy.isNull())
            return QStringLiteral("page %1 not rendered").arg(page);
        // Word boxes come from the source only, and the same windows, shifted, are searched in the
        // copy, so the printed PDF needs no text. A failed read gives an empty page, caught below.
        const QList<PdfWord> values = PdfText::read(source, page).pages.value(0).words;
        if (values.isEmpty())
            return QStringLiteral("page %1 of the source has no words").arg(page);
        for (const PdfWord& word : values) {
            const QString& text = word.text;
            const QRect window =
                pixels(QRectF(QPointF(word.xMin, word.yMin), QPointF(word.xMax, word.yMax)))
                    .adjusted(-margin, -margin, margin, margin);
            const QRect expected = inkIn(original, window);
            const QRect found = inkIn(copy, window.translated(shift));
            // A word without ink in either render ends the comparison.
            if (expected.isNull() || found.isNull())
                return QStringLiteral("page %1 “%2” has no ink").arg(page).arg(text);
            // Top-left corners are compared, and the result is converted to millimetres. With
            // offsetMm 1 mm and a move of 12 pixels, the move is 1.016 mm and the error 0.016 mm,
            // inside 0.3.
            const QPointF moved = QPointF(found.topLeft() - expected.topLeft()) * MmPerPixel;
            const QPointF error = moved - offsetMm;
            // Sizes are checked too, so a scaled print fails even when its corners land right; 0.3
            // mm is about 3.5 pixels.
            if (std::abs(error.x()) > ToleranceMm || std::abs(error.y()) > ToleranceMm ||
                std::abs(found.width() - expected.width()) * MmPerPixel > ToleranceMm ||
                std::abs(found.height() - expected.height()) * MmPerPixel > ToleranceMm)
                return QStringLiteral("page %1 “%2” off by %3,%4 mm, size %5x%6 → %7x%8 px")
                    .arg(page)
                    .arg(text)
                    .arg(error.x())
                    .arg(error.y())
                    .arg(expected.width())
                    .arg(expected.height())
                    .arg(found.width())
                    .arg(found.height());
        }
    }
    return QString();
}

} // namespace PrintedInk

#include "PrintedInk.h"

#include "PdfMeasure.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSizeF>

#include <cmath>

namespace {

QString tool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The words of a page with their boxes in points from the top-left corner.
QList<QPair<QString, QRectF>> words(const QString& pdf, int page) {
    QList<QPair<QString, QRectF>> list;
    const QString html =
        tool(QStringLiteral("pdftotext"),
             {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
              QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        list.append(
            {m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                   QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return list;
}

QRect pixels(const QRectF& points) {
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

QImage render(const QString& pdf, int page, const QString& folder) {
    const QString prefix = QDir(folder).filePath(QStringLiteral("page%1").arg(page));
    tool(QStringLiteral("pdftoppm"),
         {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-f"),
          QString::number(page), QStringLiteral("-l"), QString::number(page),
          QStringLiteral("-singlefile"), pdf, prefix});
    QImage image(prefix + QStringLiteral(".pgm"));
    QFile::remove(prefix + QStringLiteral(".pgm"));
    return image;
}

QRect inkIn(const QImage& image, const QRect& window) {
    return darkPixelsWithin(image, window).value_or(QRect());
}

int pageCount(const QString& pdf) {
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                              .match(tool(QStringLiteral("pdfinfo"), {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString mismatch(const QString& source, const QString& printed, const QList<int>& pages,
                 const QString& scratch, QPointF offsetMm) {
    const QSizeF sourceSize = pageSizePoints(source);
    const QSizeF printedSize = pageSizePoints(printed);
    // cups-pdf writes whole points: the page size is the document's to the point.
    if (sourceSize.isEmpty() || std::abs(sourceSize.width() - printedSize.width()) > 1 ||
        std::abs(sourceSize.height() - printedSize.height()) > 1)
        return QStringLiteral("%1x%2 printed as %3x%4")
            .arg(sourceSize.width())
            .arg(sourceSize.height())
            .arg(printedSize.width())
            .arg(printedSize.height());
    if (pageCount(printed) != pageCount(source))
        return QStringLiteral("%1 pages printed as %2")
            .arg(pageCount(source))
            .arg(pageCount(printed));
    const QPoint shift = (offsetMm / MmPerPixel).toPoint();
    const int margin = int(2 / MmPerPixel); // the window around a value: 2 mm on each side
    for (const int page : pages) {
        const QImage original = render(source, page, scratch);
        const QImage copy = render(printed, page, scratch);
        if (original.isNull() || copy.isNull())
            return QStringLiteral("page %1 not rendered").arg(page);
        const auto values = words(source, page);
        if (values.isEmpty())
            return QStringLiteral("page %1 of the source has no words").arg(page);
        for (const auto& [text, box] : values) {
            const QRect window = pixels(box).adjusted(-margin, -margin, margin, margin);
            const QRect expected = inkIn(original, window);
            const QRect found = inkIn(copy, window.translated(shift));
            if (expected.isNull() || found.isNull())
                return QStringLiteral("page %1 “%2” has no ink").arg(page).arg(text);
            const QPointF moved = QPointF(found.topLeft() - expected.topLeft()) * MmPerPixel;
            const QPointF error = moved - offsetMm;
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

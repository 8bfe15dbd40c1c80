/*
 * Reads exported PDFs through poppler's command-line tools. pdftotext -bbox gives word boxes in
 * points, parsed from its XML into pages and words. pdftoppm gives grey renderings that
 * darkPixelsWithin scans for ink. PageInk renders at 72 × PixelsPerPoint dpi, so one point is
 * exactly PixelsPerPoint pixels and inkWithin converts by one factor. Each tool runs synchronously
 * with a timeout, and a failure gives an empty result.
 */
#include "PdfMeasure.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

std::optional<PdfWord> PdfPage::line(const QString& text) const {
    // Tries each word as a start and appends the following words while the joined text is still a
    // prefix of `text`. For words "12" then "34" and text "1234": "12" is a prefix, "34" is
    // appended, and "1234" matches. The first start that matches wins.
    for (qsizetype first = 0; first < words.size(); ++first) {
        PdfWord joined = words[first];
        // `last` is the index of the final word joined so far; the loop ends only by return or
        // break.
        for (qsizetype last = first;; ++last) {
            if (joined.text == text)
                return joined;
            if (!text.startsWith(joined.text) || last + 1 >= words.size())
                break;
            const PdfWord& next = words[last + 1];
            // The next word must continue the same line.
            if (std::abs(next.yMax - words[last].yMax) > 2)
                break;
            joined.text += next.text;
            // The joined box is the union of the words' boxes.
            joined.xMin = std::min(joined.xMin, next.xMin);
            joined.xMax = std::max(joined.xMax, next.xMax);
            joined.yMin = std::min(joined.yMin, next.yMin);
            joined.yMax = std::max(joined.yMax, next.yMax);
        }
    }
    return std::nullopt;
}

QStringList PdfPage::allText() const {
    QStringList texts;
    for (const PdfWord& word : words)
        texts << word.text;
    return texts;
}

PdfText PdfText::read(const QString& pdfPath, int page) {
    PdfText result;
    QStringList arguments{QStringLiteral("-bbox")};
    // A page of 0 or less reads the whole document; -f and -l set to the same page read that page
    // alone.
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
                  << QString::number(page);
    // "-" sends the output to standard output, read below.
    arguments << pdfPath << QStringLiteral("-");
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), arguments);
    // Waits up to 60 s; a timeout or a non-zero exit leaves `pages` empty.
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0)
        return result;
    QXmlStreamReader xml(tool.readAllStandardOutput());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = xml.attributes();
        // Each page element starts a new PdfPage with its size in points, and words attach to the
        // last page seen.
        if (xml.name() == QLatin1String("page")) {
            PdfPage page;
            page.width = attributes.value(QLatin1String("width")).toDouble();
            page.height = attributes.value(QLatin1String("height")).toDouble();
            result.pages << page;
        } else if (xml.name() == QLatin1String("word") && !result.pages.isEmpty()) {
            PdfWord word;
            word.xMin = attributes.value(QLatin1String("xMin")).toDouble();
            word.yMin = attributes.value(QLatin1String("yMin")).toDouble();
            word.xMax = attributes.value(QLatin1String("xMax")).toDouble();
            word.yMax = attributes.value(QLatin1String("yMax")).toDouble();
            // readElementText consumes the text up to the word's end element.
            word.text = xml.readElementText();
            result.pages.last().words << word;
        }
    }
    return result;
}

QImage renderedPdfPage(const QString& pdfPath, int page, double dpi) {
    // pdftoppm writes into this scratch folder, which is removed on return; the image is loaded
    // before that.
    QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    const QString prefix = folder.filePath(QStringLiteral("page"));
    QProcess tool;
    tool.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi, 'f', 4),
                QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                QString::number(page), QStringLiteral("-singlefile"), pdfPath, prefix});
    // A crash, a non-zero exit or more than 2 minutes gives a null image.
    if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0)
        return {};
    const QImage image(prefix + QStringLiteral(".pgm"));
    // Converted so that each pixel is one byte, as darkPixelsWithin reads it.
    return image.isNull() ? QImage() : image.convertToFormat(QImage::Format_Grayscale8);
}

PageInk PageInk::render(const QString& pdfPath, int page) {
    PageInk ink;
    // 72 × 4 = 288 dpi, so one PDF point is 4 pixels.
    ink.m_image = renderedPdfPage(pdfPath, page, 72 * PixelsPerPoint);
    return ink;
}

std::optional<QRect> darkPixelsWithin(const QImage& grey, const QRect& pixels) {
    // Clipping first keeps constScanLine and row[x] inside the image. An area wholly outside it
    // runs no loop and gives nullopt.
    const QRect area = pixels.intersected(grey.rect());
    // right stays -1 until a dark pixel is seen, which marks "none found". Reading one byte per
    // pixel needs a Grayscale8 image.
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x) {
            if (row[x] >= 128)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return std::nullopt;
    // The two-corner QRect is inclusive, so a single dark pixel gives a 1 x 1 box.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

std::optional<QRectF> PageInk::inkWithin(const QRectF& area) const {
    // toAlignedRect takes every pixel the area touches after scaling by PixelsPerPoint.
    const QRect pixels = QRectF(area.x() * PixelsPerPoint, area.y() * PixelsPerPoint,
                                area.width() * PixelsPerPoint, area.height() * PixelsPerPoint)
                             .toAlignedRect();
    // Pixels back to points: a box starting at pixel 8, 4 pixels wide, spans 2 to 3 points.
    const std::optional<QRect> dark = darkPixelsWithin(m_image, pixels);
    if (!dark)
        return std::nullopt;
    // Pixel edges, in points.
    return QRectF(double(dark->left()) / PixelsPerPoint, double(dark->top()) / PixelsPerPoint,
                  double(dark->width()) / PixelsPerPoint, double(dark->height()) / PixelsPerPoint);
}

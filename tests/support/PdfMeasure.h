#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

// Measurements of exported PDF pages, in points from the page's top-left corner.

// A word as `pdftotext -bbox` reports it.
struct PdfWord {
    QString text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};

struct PdfPage {
    double width = 0;
    double height = 0;
    QList<PdfWord> words;

    // The run of consecutive words on one line whose texts joined make `text` (the tool splits
    // a line where scripts or fonts change), as one word spanning them.
    std::optional<PdfWord> line(const QString& text) const;
    // The words in the tool's reading order.
    QStringList allText() const;
};

struct PdfText {
    QList<PdfPage> pages;
    // Runs pdftotext -bbox; no pages when it fails. With `page` (from 1), only that page is read
    // and `pages` holds it alone.
    static PdfText read(const QString& pdfPath, int page = 0);
};

// Page `page` (from 1) of a PDF rendered by pdftoppm in grey (Grayscale8) at `dpi`; null when the
// tool fails.
QImage renderedPdfPage(const QString& pdfPath, int page, double dpi);

// The pixel box of the dark pixels (grey below 128) of a Grayscale8 image inside `pixels`;
// nullopt when there are none.
std::optional<QRect> darkPixelsWithin(const QImage& grey, const QRect& pixels);

// One page rendered to grey pixels. Used for vertical text, whose glyph boxes pdftotext does
// not report correctly.
class PageInk {
public:
    static constexpr int PixelsPerPoint = 4;

    // Runs pdftoppm; a null result when it fails.
    static PageInk render(const QString& pdfPath, int page);
    bool isNull() const { return m_image.isNull(); }

    // The bounding box of the dark pixels inside `area`; nullopt when there are none.
    std::optional<QRectF> inkWithin(const QRectF& area) const;

private:
    QImage m_image;
};

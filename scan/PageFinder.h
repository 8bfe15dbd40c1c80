#pragma once

#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <array>
#include <optional>

namespace scan {

// Where the page was found in a picture of the blank form.
enum class PageSource {
    WholePicture,  // the picture already is the page
    PaperEdges,    // the paper's edges stand out against a darker surround (lid, desk)
    ScannerCorner, // a white lid: the page taken from the scanner's origin at the recorded
                   // resolution
    NotFound       // nothing found; the corners are the whole picture
};

struct PageFinding {
    PageSource source = PageSource::NotFound;
    // The page's corners in picture pixels: top-left, top-right, bottom-right, bottom-left.
    std::array<QPointF, 4> corners;
    // How far the page is turned in the picture (positive: clockwise, as the picture shows it).
    double angleDegrees = 0;
    // Relative difference between the proportions of what is taken as the page and the page's own
    // (0.03 = 3 %).
    double proportionMismatch = 0;
    // The picture's own size at its recorded resolution, when the form's printing reaches beyond
    // the page taken from the scanner's corner.
    std::optional<QSizeF> suggestedPageMm;
    // What was found, in the clerk's words.
    QString description;
};

// Looks for a page of pageMm in the picture. The picture's recorded resolution, if any, is the one
// PictureReader attached to it (see recordedDotsPerInch).
PageFinding findPage(const QImage& picture, QSizeF pageMm);
// The same with the recorded resolution given (empty: the picture records none).
PageFinding findPage(const QImage& picture, QSizeF pageMm,
                     std::optional<double> recordedDotsPerInch);

// The resolution a straightened page keeps of the picture: the picture's own on the page, at
// least 200 and at most 300 dots per inch (finer than the printing needs), to the nearest ten.
double pageDotsPerInch(const PageFinding& found, QSizeF pageMm);

// The page cut out of the picture, straightened and scaled to pageMm at dotsPerInch (at least 200).
QImage straightenPage(const QImage& picture, const PageFinding& found, QSizeF pageMm,
                      double dotsPerInch = 200);

} // namespace scan

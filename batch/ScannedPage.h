#pragma once

#include "scan/PageFinder.h"

#include <QImage>
#include <QSizeF>
#include <QString>

#include <optional>

class QTextStream;

// A picture of the blank form made into the page as the designer makes it: the page found in the
// picture and straightened, or, where the picture is the page or no page is found, the picture
// itself stretched over the page.
struct ScannedPage {
    scan::PageFinding finding;
    QImage page;

    // Reads the picture and finds the page in it. A picture that cannot be read is reported on
    // `out` in words, and nothing is returned.
    static std::optional<ScannedPage> load(const QString& picturePath, QSizeF pageMm,
                                           QTextStream& out);
    // A page size written "WxH" in millimetres (x, X or ×); empty when it is not one.
    static std::optional<QSizeF> parsePageSize(const QString& text);
};

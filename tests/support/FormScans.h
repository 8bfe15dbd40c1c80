#pragma once

#include "scan/BlankFinder.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSizeF>

#include <array>
#include <vector>

// Blank forms drawn from exact millimetres, and the pictures a clerk's scanner or phone makes of
// them: turned, on a darker bed, resampled, blurred, noisy, JPEG-compressed, in perspective.
namespace formscans {

// A form and the blanks drawn on it (rules: the rectangle of their ink; cells: their inside).
struct DrawnForm {
    QSizeF pageMm;
    QImage page; // the page itself at the resolution asked for
    std::vector<scan::Blank> blanks;
};

// A graduation certificate, 235 x 164 mm: a double frame, an underlined heading, labels with
// solid, dashed and dotted rules, a table of label cells and empty cells, an empty photo box, a
// faint background pattern and a red emblem.
DrawnForm certificate(double dotsPerInch);
// An A4 registration form, 210 x 297 mm: a single border, rows of labelled rules, a grid with a
// header row, a watermark, and underlined printed words.
DrawnForm registrationForm(double dotsPerInch);

// How a picture of a page was taken.
struct Shot {
    double dotsPerInch = 300;        // the picture's resolution on the paper
    double degrees = 0;              // the paper turned clockwise
    QSizeF bedMm;                    // the bed (or desk) around the paper; empty: no surround
    QPointF paperAtMm{10, 10};       // where the paper's bounding box starts on the bed
    QColor bed = QColor(70, 70, 70); // the lid or desk colour
    double blurSigmaPx = 0;
    double noiseSigma = 0;
    double unevenLight = 0; // how much darker one corner is (0..1)
    int jpegQuality = 0;    // 0: no JPEG
    // A phone photo: the page's corners moved inward by these fractions (top-left, top-right,
    // bottom-right, bottom-left, along x) to make a perspective; all zero: a flat scan.
    std::array<double, 4> perspective{0, 0, 0, 0};
};

struct ShotPicture {
    QImage image;
    std::array<QPointF, 4> pageCorners; // where the page's corners are, in picture pixels
};

// The picture of a page (drawn at shot.dotsPerInch) as the shot takes it.
ShotPicture take(const QImage& page, QSizeF pageMm, const Shot& shot);

} // namespace formscans

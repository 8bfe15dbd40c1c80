#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <vector>

namespace scan {

// A place on the form meant to be written in.
struct Blank {
    enum class Kind {
        Rule, // a line to write on; mm is the rectangle of its ink
        Cell  // an empty box or table cell; mm is the inside of its lines
    };
    Kind kind;
    QRectF mm; // page millimetres
};

// The blanks on a picture that is the page (pageMm stretched over the whole picture), sorted top
// to bottom, then left to right.
std::vector<Blank> findBlanks(const QImage& pagePicture, QSizeF pageMm);

} // namespace scan

#pragma once

#include "merge/MergeRecords.h"
#include "merge/MergeTemplate.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

// Which merged values fit their boxes on one line. A value's line length is its box's width
// (height for vertical text) with the paragraph's indents; a value wider than that would not
// wrap in the merged document (its line runs on past the box) and is reported. With shrinking
// allowed, such a value is set in a smaller size, in half points as a .doc keeps sizes, down to
// MinimumScale of its own size; only what still does not fit is reported.
namespace merge {

struct MergeFitOverflow {
    int box = 0;    // index into the template's boxes
    int record = 0; // from 1
    QString value;
};

struct MergeFit {
    static constexpr double MinimumScale = 0.7;

    // (box, record) -> the factor a shrunk value's sizes are multiplied by.
    QHash<qint64, double> scales;
    QList<MergeFitOverflow> overflows; // in record order, then box order

    static qint64 key(int box, int record) { return (qint64(record) << 16) | qint64(box); }
    double scale(int box, int record) const { return scales.value(key(box, record), 1.0); }

    // The width of a text in a format, in twips.
    using Measure = std::function<double(const MergeTextFormat&, const QString&)>;

    static MergeFit check(const MergeTemplate& mergeTemplate, const MergeRecords& records,
                          int firstRecord, int lastRecord, bool shrink, const Measure& measure);

    // The length of a box's line (twips).
    static int lineLength(const MergeBox& box);
    // The factor, in half points of `size`, that brings `width` into `length`; 0 when even
    // MinimumScale does not.
    static double shrinkScale(double size, double width, double length);
};

} // namespace merge

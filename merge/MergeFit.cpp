/*
 * Decides, record by record, which merged text values overflow a single line of their box, and,
 * when shrinking is allowed, which reduced size to use instead. check runs the template's text
 * boxes with a field over the span of records, measures each non-empty value through the caller's
 * Measure, and compares it with lineLength. The result's scales and overflows are keyed by box
 * index and record.
 */
#include "merge/MergeFit.h"

#include <cmath>

namespace merge {
namespace {
// Measuring and the office's own layout differ by rounding only; this keeps a value that
// fits exactly from being reported.
constexpr double Tolerance = 2; // twips
} // namespace

int MergeFit::lineLength(const MergeBox& box) {
    const MergeTextFormat& f =
        box.paragraphs.isEmpty() ? MergeTextFormat{} : box.paragraphs.first().format;
    // The first paragraph's indents apply; a box without paragraphs uses a default format's
    // indents.
    return (box.vertical ? box.rect.height : box.rect.width) - f.indentStart - f.indentEnd;
}

double MergeFit::shrinkScale(double size, double width, double length) {
    if (size <= 0 || width <= 0)
        return 1.0;
    // The size that would fit, rounded down to a half point: size 12, width 1200, length 1000
    // gives floor(20.04)/2 = 10, so the factor is 10/12 ≈ 0.833; width 1500 gives 8, below 12 ×
    // 0.7 = 8.4, so 0.
    const double halfPoints = std::floor(size * (length + Tolerance) / width * 2) / 2;
    if (halfPoints < size * MinimumScale - 1e-9)
        return 0;
    return halfPoints / size;
}

MergeFit MergeFit::check(const MergeTemplate& mergeTemplate, const MergeRecords& records,
                         int firstRecord, int lastRecord, bool shrink, const Measure& measure) {
    MergeFit fit;
    QList<int> columns;
    for (const MergeBox& box : mergeTemplate.boxes)
        // Photos and codes are pictures, never a line of text.
        columns.append(box.fieldName.isEmpty() || box.kind != BoxKind::Text
                           ? -1
                           : records.fieldIndex(box.fieldName));
    // Keyed by box index as well as value, because each box has its own format; the separator
    // keeps the index from running into the value.
    QHash<QString, double> widths; // per box, the widths of the values met so far
    for (int record = firstRecord; record <= lastRecord; ++record) {
        for (int b = 0; b < mergeTemplate.boxes.size(); ++b) {
            if (columns[b] < 0)
                continue;
            const MergeBox& box = mergeTemplate.boxes[b];
            const QString value = records.value(record, columns[b]);
            if (value.isEmpty())
                continue;
            const QString cacheKey = QString::number(b) + u'\x1f' + value;
            auto cached = widths.constFind(cacheKey);
            const double width =
                cached != widths.cend()
                    ? *cached
                    : *widths.insert(cacheKey, measure(box.paragraphs.first().format, value));
            const int length = lineLength(box);
            if (width <= length + Tolerance)
                continue;
            const MergeTextFormat& f = box.paragraphs.first().format;
            const double scale =
                shrink ? shrinkScale(std::max(f.fontSize, f.fontSizeAsian), width, length) : 0;
            if (scale > 0) {
                fit.scales.insert(key(b, record), scale);
                continue;
            }
            // A value that does not fit even at the smallest size still gets that size, rounded up
            // to a half point (12 pt: ceil(16.8)/2 = 8.5), and is reported as well.
            if (shrink)
                fit.scales.insert(key(b, record), std::ceil(std::max(f.fontSize, f.fontSizeAsian) *
                                                            MinimumScale * 2) /
                                                      2 / std::max(f.fontSize, f.fontSizeAsian));
            fit.overflows.append(MergeFitOverflow{b, record, value});
        }
    }
    return fit;
}

} // namespace merge

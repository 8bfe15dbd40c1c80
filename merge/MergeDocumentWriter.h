#pragma once

#include "merge/MergeFit.h"
#include "merge/MergeLayout.h"
#include "merge/MergeRecords.h"
#include "merge/MergeTemplate.h"

#include <QByteArray>

namespace merge {

class BoxPictures;

// Writes the merged document as flat OpenDocument text: for each record of the span, one page
// per template page, its boxes laid out as the layout says, converted boxes holding the record's
// value for their field and the other boxes their own text with the record's values in place of
// the placeholders it names. A merged value keeps to one line; with a fit, the values it shrank
// are set in their smaller sizes. Photo and code boxes hold their pictures (made by `pictures`,
// which also hears what could not be printed; without it, photos are not found).
class MergeDocumentWriter {
public:
    // Pages in one table: long enough to keep the tables few, short enough to keep each small.
    static constexpr int PagesPerTable = 20;

    static QByteArray write(const MergeTemplate& mergeTemplate, const MergeLayout& layout,
                            const MergeRecords& records, int firstRecord, int lastRecord,
                            const MergeFit* fit = nullptr, BoxPictures* pictures = nullptr);
    // The same document as an OpenDocument package (.odt), its pictures as files of their own
    // beside the text: the office then reads each picture's size and keeps its bytes, without
    // decoding it, until something draws it. Empty when the pictures are more than a package
    // holds (65,535 files, 4 GB).
    static QByteArray writePackage(const MergeTemplate& mergeTemplate, const MergeLayout& layout,
                                   const MergeRecords& records, int firstRecord, int lastRecord,
                                   const MergeFit* fit = nullptr, BoxPictures* pictures = nullptr);
};

} // namespace merge

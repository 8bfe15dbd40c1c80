#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

// A genuine Word 6.0 or Word 95 document built byte by byte, as those Words wrote their simplest
// files: a compound file whose "WordDocument" stream holds a Word 6/7 file information block,
// the text stored in one piece in the Chinese code page (GBK), one section with its page size and
// margins, plain paragraphs, and optionally one paragraph positioned on the page (Word's frame),
// which the office opens as a text box.
struct WordSixDocument {
    // 101 for Word 6.0, 104 for Word 95.
    std::uint16_t formatNumber = 104;
    // Page and margins in twips.
    int pageWidth = 13323; // 235 mm
    int pageHeight = 9298; // 164 mm
    int margin = 567;      // 10 mm
    QStringList paragraphs;
    // The positioned paragraph's text, left empty for none; its place on the page in twips.
    QString framedText;
    int frameLeft = 6400;
    int frameTop = 6000;
    int frameWidth = 3000;

    QByteArray bytes() const;
};

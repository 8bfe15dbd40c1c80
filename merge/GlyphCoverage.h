#pragma once

#include "merge/MergeRecords.h"
#include "merge/MergeTemplate.h"

#include <QHash>
#include <QList>
#include <QString>

struct _FcCharSet;

// Which characters of the merged values the faces that print them have no glyph for. A design
// names Windows fonts; here a free face stands in for each, and a character that face lacks is
// drawn by the office from some other face, so the clerk is told of it. CJK characters are set
// in a box's Asian font, all others in its Western font.
namespace merge {

struct GlyphProblem {
    int box = 0;    // index into the template's boxes
    int record = 0; // from 1
    QString value;
    QString characters; // those the face cannot show, each once, in the order met
    QString fontName;   // the font the design names
};

class GlyphCoverage {
public:
    GlyphCoverage() = default;
    ~GlyphCoverage();
    GlyphCoverage(const GlyphCoverage&) = delete;
    GlyphCoverage& operator=(const GlyphCoverage&) = delete;

    // The face that prints a design's font name: its stand-in, or the name itself.
    static QString face(const QString& fontName);
    // Whether the character is set in the Asian font of a box rather than its Western font.
    static bool isAsian(char32_t c);

    // The characters of `text` that the face of `fontName` cannot show, each once.
    QString missing(const QString& fontName, const QString& text);

    // The values of the records' field boxes that hold such characters, in record order, then
    // box order, then Asian before Western font.
    QList<GlyphProblem> check(const MergeTemplate& mergeTemplate, const MergeRecords& records,
                              int firstRecord, int lastRecord);

private:
    bool covers(const QString& fontName, char32_t c);

    QHash<QString, _FcCharSet*> m_charsets; // per font name; null when no face was found
};

} // namespace merge

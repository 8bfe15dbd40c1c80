/*
 * Finds the characters of merged values that the face printing a box has no glyph for. check()
 * picks each text box's field column, splits every value into Asian and other characters, and asks
 * missing() against the box's Asian and Western fonts, caching the answer per box and value.
 * missing() asks covers() character by character. covers() keeps one fontconfig character set per
 * font name, matched on the face that face() gives for the name. The destructor frees those sets.
 */
#include "merge/GlyphCoverage.h"

#include "fonts/FontStandIns.h"

#include <QChar>
#include <QStringView>

#include <fontconfig/fontconfig.h>

namespace merge {
namespace {

// Characters that are never drawn as a glyph of their own: controls, formatting marks and the
// variation selectors that only choose a form of the character before them.
bool isInvisible(char32_t c) {
    // The variation selector blocks U+FE00–FE0F and U+E0100–E01EF.
    if ((c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF))
        return true;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// The same face the office finds for a name: fontconfig's best match, with its coverage.
FcCharSet* charsetOf(const QString& face) {
    // Substitutes the pattern as fontconfig does for a real match, then copies the match's
    // character set, because that set belongs to the match pattern, which is destroyed here. The
    // caller owns the copy; the result is null when no pattern, match or character set is found.
    const QByteArray family = face.toUtf8();
    FcPattern* pattern = FcPatternCreate();
    if (!pattern)
        return nullptr;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return nullptr;
    FcCharSet* found = nullptr;
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &found) == FcResultMatch)
        charset = FcCharSetCopy(found);
    FcPatternDestroy(match);
    return charset;
}

} // namespace

// Null entries mark faces that were not found and need no freeing.
GlyphCoverage::~GlyphCoverage() {
    for (FcCharSet* charset : std::as_const(m_charsets))
        if (charset)
            FcCharSetDestroy(charset);
}

QString GlyphCoverage::face(const QString& fontName) {
    for (const FontStandIn& standIn : FontStandIns)
        if (fontName == QStringView(standIn.name))
            return QString::fromUtf16(standIn.face);
    return fontName;
}

// Beyond the listed scripts, the ranges U+2E80–33FF, U+FE30–FE4F and U+FF00–FFEF count too, so a
// full-width comma (U+FF0C) is Asian while 'A' is not.
bool GlyphCoverage::isAsian(char32_t c) {
    switch (QChar::script(c)) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Bopomofo:
    case QChar::Script_Yi:
        return true;
    default:
        // CJK punctuation and symbols, and the full-width forms.
        return (c >= 0x2E80 && c <= 0x33FF) || (c >= 0xFE30 && c <= 0xFE4F) ||
               (c >= 0xFF00 && c <= 0xFFEF);
    }
}

// An empty font name covers everything. A null result is cached as well, so a face that cannot be
// found is asked for only once.
bool GlyphCoverage::covers(const QString& fontName, char32_t c) {
    if (fontName.isEmpty())
        return true;
    auto found = m_charsets.constFind(fontName);
    if (found == m_charsets.cend())
        found = m_charsets.insert(fontName, charsetOf(face(fontName)));
    // A face that cannot be found at all is not this check's to report.
    return !*found || FcCharSetHasChar(*found, c);
}

// Skips invisible characters and spaces. Each missing character is kept once, in the order met:
// "abca" with 'a' and 'c' missing gives "ac".
QString GlyphCoverage::missing(const QString& fontName, const QString& text) {
    QString missing;
    for (const char32_t c : text.toUcs4()) {
        if (isInvisible(c) || QChar::isSpace(c) || covers(fontName, c))
            continue;
        const QString character = QString::fromUcs4(&c, 1);
        if (!missing.contains(character))
            missing += character;
    }
    return missing;
}

QList<GlyphProblem> GlyphCoverage::check(const MergeTemplate& mergeTemplate,
                                         const MergeRecords& records, int firstRecord,
                                         int lastRecord) {
    // -1 marks boxes with no field, no text or no paragraphs, which also keeps paragraphs.first()
    // below from running on an empty list.
    QList<int> columns;
    for (const MergeBox& box : mergeTemplate.boxes)
        columns.append(box.fieldName.isEmpty() || box.kind != BoxKind::Text ||
                               box.paragraphs.isEmpty()
                           ? -1
                           : records.fieldIndex(box.fieldName));
    // Per box, what the values met so far lack in its two fonts; rosters repeat many values.
    QHash<QString, std::pair<QString, QString>> known;
    QList<GlyphProblem> problems;
    for (int record = firstRecord; record <= lastRecord; ++record) {
        for (int b = 0; b < mergeTemplate.boxes.size(); ++b) {
            if (columns[b] < 0)
                continue;
            const QString value = records.value(record, columns[b]);
            if (value.isEmpty())
                continue;
            const MergeTextFormat& f = mergeTemplate.boxes[b].paragraphs.first().format;
            // The key is the box index, U+001F, then the value, as in "3\x1fLi"; the box belongs
            // in the key because boxes differ in their fonts.
            const QString cacheKey = QString::number(b) + u'\x1f' + value;
            auto cached = known.constFind(cacheKey);
            if (cached == known.cend()) {
                QString asian, western;
                for (const char32_t c : value.toUcs4())
                    (isAsian(c) ? asian : western) += QString::fromUcs4(&c, 1);
                cached = known.insert(
                    cacheKey, {missing(f.fontNameAsian, asian), missing(f.fontName, western)});
            }
            // The Asian problem is added before the Western one, giving the order the header
            // promises.
            if (!cached->first.isEmpty())
                problems.append(GlyphProblem{b, record, value, cached->first, f.fontNameAsian});
            if (!cached->second.isEmpty())
                problems.append(GlyphProblem{b, record, value, cached->second, f.fontName});
        }
    }
    return problems;
}

} // namespace merge

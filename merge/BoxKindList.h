#pragma once

#include "design/BoxKind.h"
#include "merge/MergeLayout.h"

#include <QList>
#include <QString>

namespace merge {

// The kinds of a template's boxes that are not text, kept in the template document itself (a
// user-defined document property, which a .doc keeps where it loses frame names): one line per
// box, its kind, its rectangle as the frame was placed (1/100 mm) and its text.
struct BoxKindEntry {
    BoxKind kind = BoxKind::Text;
    MergeRect rect;
    QString text;
};

class BoxKindList {
public:
    static constexpr const char* PropertyName = "StencilryBoxKinds";
    // How far (1/100 mm) a frame's centre may lie from where it was placed: a .doc rounds
    // positions to twips.
    static constexpr int Tolerance = 100;

    static QString format(const QList<BoxKindEntry>& entries);
    // Lines that do not read are skipped.
    static QList<BoxKindEntry> parse(const QString& property);
    // The kind of the frame at `rect` showing `text`: the entry whose centre is nearest, within
    // Tolerance; between entries equally near, the one with the same text. Text when none is.
    static BoxKind kindOf(const QList<BoxKindEntry>& entries, const MergeRect& rect,
                          const QString& text);
};

} // namespace merge

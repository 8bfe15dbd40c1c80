/*
 * Stores and looks up the kinds of a template's non-text boxes. format writes the entries as
 * property text and parse reads them back. kindOf matches a frame found in the document against
 * the stored entries by nearest centre.
 */
#include "merge/BoxKindList.h"

#include "design/SettingsFile.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace merge {
namespace {

// Compares rectangle centres, so a frame shifted by rounding still matches; a rect at left 1000
// with width 2000 has its centre x at 2000.
double centreDistance(const MergeRect& a, const MergeRect& b) {
    const double dx = (a.left + a.width / 2.0) - (b.left + b.width / 2.0);
    const double dy = (a.top + a.height / 2.0) - (b.top + b.height / 2.0);
    return std::hypot(dx, dy);
}

} // namespace

QString BoxKindList::format(const QList<BoxKindEntry>& entries) {
    QStringList lines;
    // Each entry becomes one line of six '|'-separated fields: kind name, left, top, width,
    // height, then the escaped text.
    for (const BoxKindEntry& e : entries)
        lines << QStringList{boxKindName(e.kind),
                             QString::number(e.rect.left),
                             QString::number(e.rect.top),
                             QString::number(e.rect.width),
                             QString::number(e.rect.height),
                             SettingsFile::escapeField(e.text)}
                     .join(u'|');
    return lines.join(u'\n');
}

QList<BoxKindEntry> BoxKindList::parse(const QString& property) {
    QList<BoxKindEntry> entries;
    for (const QString& line : property.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u'|');
        // A line without exactly six fields, with an unknown kind name or with non-integer
        // coordinates is dropped without any error.
        if (fields.size() != 6)
            continue;
        const std::optional<BoxKind> kind = boxKindOfName(fields.at(0));
        bool ok[4] = {};
        const MergeRect rect{fields.at(1).toInt(&ok[0]), fields.at(2).toInt(&ok[1]),
                             fields.at(3).toInt(&ok[2]), fields.at(4).toInt(&ok[3])};
        if (!kind || !ok[0] || !ok[1] || !ok[2] || !ok[3])
            continue;
        entries.append(BoxKindEntry{*kind, rect, SettingsFile::unescapeField(fields.at(5))});
    }
    return entries;
}

BoxKind BoxKindList::kindOf(const QList<BoxKindEntry>& entries, const MergeRect& rect,
                            const QString& text) {
    BoxKind kind = BoxKind::Text;
    double nearest = std::numeric_limits<double>::max();
    bool sameText = false;
    for (const BoxKindEntry& e : entries) {
        const double distance = centreDistance(e.rect, rect);
        if (distance > Tolerance)
            continue;
        const bool same = e.text == text;
        // Distances within half a unit of the nearest so far count as equal, and then an entry
        // with the same text replaces one without it. A different text at 40 loses to the same
        // text at 40.3.
        if (distance < nearest - 0.5 ||
            (std::abs(distance - nearest) <= 0.5 && same && !sameText)) {
            nearest = distance;
            kind = e.kind;
            sameText = same;
        }
    }
    return kind;
}

} // namespace merge

/*
 * Turns a typed class list such as 1,3,7-10 into picks: parse checks the whole text against the
 * grammar and splits it into items, each a single number or a low-high pair, and picks later maps
 * those items onto the classes that exist.
 */
#include "generate/ClassSelection.h"

#include <QRegularExpression>

#include <utility>

namespace graduation {

QString classCode(const QString& number) {
    // One zero in front, then the last two characters: 3 gives 03, and 12 stays 12.
    return (QStringLiteral("0") + number).right(2);
}

std::optional<ClassSelection> ClassSelection::parse(const QString& typed) {
    ClassSelection selection;
    selection.m_text = typed;
    selection.m_text.replace(QChar(0xFF0C), QLatin1Char(','));

    // ASCII digits only and the whole text: \d would also take full-width digits, and $ would
    // let a final line feed through.
    static const QRegularExpression grammar(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,2}([,-][0-9]{1,2})*")));
    if (!grammar.match(selection.m_text).hasMatch())
        return std::nullopt;

    for (const QString& text : selection.m_text.split(QLatin1Char(','))) {
        const QStringList ends = text.split(QLatin1Char('-'));
        if (ends.size() > 2)
            return std::nullopt; // 1-2-3 names no single range
        Item item{text, ends.first().toInt(), ends.last().toInt(), ends.size() == 2};
        if (item.high < item.low)
            std::swap(item.low, item.high);
        selection.m_items << item;
    }
    return selection;
}

QList<ClassPick> ClassSelection::picks(int classCount) const {
    QList<ClassPick> picks;
    for (const Item& item : m_items) {
        if (item.isRange) {
            // The bounds are clamped to the existing classes: with 30 classes, 25-40 gives 25..30
            // and 0-2 gives 1 and 2.
            for (int k = qMax(item.low, 1); k <= qMin(item.high, classCount); ++k)
                picks << ClassPick{k, classCode(QString::number(k))};
        } else if (item.low >= 1 && item.low <= classCount) {
            picks << ClassPick{item.low, classCode(item.text)};
        }
    }
    return picks;
}

} // namespace graduation

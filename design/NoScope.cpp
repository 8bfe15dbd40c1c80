/*
 * Parses the range field into ascending, distinct box slots and builds its refusal message.
 * boxesInUse bounds both to the boxes the box-count text puts in use. NoScope first removes spaces
 * and turns full-width commas into ",". It then rejects any text that does not match the pattern,
 * and clips each number or span to slots 0 through the count minus one.
 */
#include "design/NoScope.h"

#include "base/SharedRegex.h"
#include "design/DesignChecks.h"
#include "design/DesignUnits.h"

#include <algorithm>

int boxesInUse(const QString& boxCountText) {
    const QString text = boxCountText.trimmed();
    qsizetype digits = 0;
    // Only ASCII digits count, since isDigit also accepts other scripts' digits. "12abc" gives 12
    // and "abc" gives 0. "005" has three digits and so gives 20.
    while (digits < text.size() && text.at(digits).isDigit() && text.at(digits).unicode() < 128)
        ++digits;
    if (digits == 0)
        return 0;
    // More than two digits is more than the slots there are.
    return digits > 2 ? MaxBoxes : std::min(text.left(digits).toInt(), MaxBoxes);
}

QList<int> NoScope(SharedRegex& regex, const QString& rangeText, const QString& boxCountText) {
    QString cleaned = rangeText;
    cleaned.remove(QLatin1Char(' '));
    cleaned.replace(QChar(0xFF0C), QLatin1Char(','));
    if (!matchesWhole(regex, QStringLiteral("^\\d{1,2}([,-]\\d{1,2}){0,}$"), cleaned))
        return {};

    // With no box in use, last is -1 and every item is dropped, so the result is empty.
    const int last = boxesInUse(boxCountText) - 1;
    QList<int> range;
    for (const QString& item : cleaned.split(QLatin1Char(','))) {
        if (item.contains(QLatin1Char('-'))) {
            // A span, read from its smallest to its largest number; box 0 names no box.
            QList<int> numbers;
            for (const QString& number : item.split(QLatin1Char('-')))
                numbers << number.toInt();
            const auto [smallest, largest] = std::minmax_element(numbers.cbegin(), numbers.cend());
            // With 10 boxes in use, "12-3" gives low 2 and high 9, which are slots 2 to 9.
            const int low = std::max(*smallest - 1, 0);
            const int high = std::min(*largest - 1, last);
            for (int slot = low; slot <= high; ++slot)
                range << slot;
        } else {
            const int number = item.toInt();
            if (number >= 1 && number <= last + 1)
                range << number - 1;
        }
    }
    // Items may overlap, as in "2,1-3", so sorting and then removing neighbouring duplicates
    // leaves each slot once.
    std::sort(range.begin(), range.end());
    range.erase(std::unique(range.begin(), range.end()), range.end());
    return range;
}

QString rangeRefusal(const QString& boxCountText) {
    // A count that puts no box in use still has the 20 slots to name.
    const int inUse = boxesInUse(boxCountText);
    return RangeRefusedMessage +
           QStringLiteral(
               "范围应为 1 到 %1 的编号，用“,”分隔，连续的编号用“-”连接，例如 2,5,8-15。")
               .arg(inUse >= 1 ? inUse : MaxBoxes);
}

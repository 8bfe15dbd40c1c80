/*
 * Parses the record numbers typed for a reprint, picks records by number and by a searched value,
 * and builds the handover that merges only the chosen records. In graduation mode the class batch
 * list is rebuilt from the run's own batches, so each class keeps its code with a smaller
 * cumulative count.
 */
#include "generate/RecordChoice.h"

#include "generate/MergeBatch.h"

#include <QRegularExpression>

#include <algorithm>

std::optional<QList<int>> RecordChoice::parseNumbers(const QString& text) {
    QString typed = text;
    // Full-width commas become ASCII and plain spaces are removed before the check, so "2， 4 - 7"
    // reads as "2,4-7".
    typed.replace(QStringLiteral("，"), QStringLiteral(","));
    typed.remove(QLatin1Char(' '));
    // At most six digits per number keeps each value within int; texts such as "2,,3" or "-4" fail
    // the match.
    static const QRegularExpression pattern(
        QStringLiteral("^\\d{1,6}(-\\d{1,6})?(,\\d{1,6}(-\\d{1,6})?)*$"));
    if (!pattern.match(typed).hasMatch())
        return std::nullopt;
    QList<int> numbers;
    for (const QString& item : typed.split(QLatin1Char(','))) {
        const QStringList ends = item.split(QLatin1Char('-'));
        int low = ends.first().toInt();
        int high = ends.last().toInt();
        // "7-4" is read as 4 to 7.
        if (low > high)
            std::swap(low, high);
        // Only 0 can be below 1 here, and "0-3" rejects the whole text.
        if (low < 1)
            return std::nullopt;
        for (int number = low; number <= high; ++number)
            numbers.append(number);
    }
    // Sorting and removing duplicates gives the ascending, once-each list that chosen() searches
    // with binary_search.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

namespace {
// Spaces do not count: a two-character name is printed with a full-width space in the middle.
QString withoutSpaces(const QString& text) {
    QString kept;
    for (const QChar c : text)
        if (!c.isSpace())
            kept += c;
    return kept;
}
} // namespace

QList<int> RecordChoice::chosen(const QList<QStringList>& records) const {
    const QString wanted = withoutSpaces(find);
    QList<int> result;
    for (int number = 1; number <= int(records.size()); ++number) {
        // An empty number list admits every record.
        if (!numbers.isEmpty() && !std::binary_search(numbers.begin(), numbers.end(), number))
            continue;
        if (!wanted.isEmpty()) {
            const QStringList& values = records[number - 1];
            if (std::none_of(values.begin(), values.end(),
                             [&](const QString& value) { return withoutSpaces(value) == wanted; }))
                continue;
        }
        result.append(number);
    }
    return result;
}

WorkbookHandover chosenHandover(const WorkbookHandover& all, const QList<int>& chosen) {
    WorkbookHandover handover = all;
    // Row 1 is the header, so n chosen records end at row n + 1.
    handover.lastRow = std::int32_t(chosen.size()) + 1;
    handover.documentNameSuffix = ReprintNameSuffix;
    if (!all.graduationMode)
        return handover;
    // Restarts from the zero-total leading entry that mergeBatches skips.
    handover.classBatchList = QStringList{QStringLiteral("000")};
    int total = 0;
    for (const MergeBatch& batch : mergeBatches(all.recordCount(), true, all.classBatchList)) {
        // Counts the chosen numbers inside this class: with chosen {3, 15} and classes 01 = 1–12
        // and 02 = 13–30, the list becomes 000, 011, 022.
        const auto inBatch = std::count_if(chosen.begin(), chosen.end(), [&](int number) {
            return number >= batch.firstRecord && number <= batch.lastRecord;
        });
        // A class with none chosen gets no entry and so no document.
        if (inBatch == 0)
            continue;
        total += int(inBatch);
        handover.classBatchList.append(batch.fileName.left(2) + QString::number(total));
    }
    return handover;
}

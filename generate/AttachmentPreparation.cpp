#include "generate/AttachmentPreparation.h"

#include "base/Failure.h"
#include "base/PendingFailure.h"
#include "generate/CellValues.h"
#include "generate/GraduateDetails.h"
#include "generate/NameSpacing.h"

#include <algorithm>

namespace graduation {
namespace {
using office::CellBlock;
using office::CellRange;
using office::CellValue;

// The derived columns must leave columns A to E (class, name, identity number, sort key) alone.
constexpr int SmallestHeader = RosterColumn::SecondSortKey + RosterColumn::Derived;

Failure layoutError(int lastCol) {
    return Failure(FailureNumber::ApplicationDefined,
                   QStringLiteral("附件(毕业证专用)的表头只有%1列：A至E列的记录之后还须有性别、"
                                  "出生年、月、日和年龄5列")
                       .arg(lastCol));
}

// Writes the rows of one column from the first to the last changed value, in one call.
void writeChangedRows(office::Worksheet& sheet, int firstRow, int column, const CellBlock& original,
                      const CellBlock& updated) {
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < updated.size(); ++i) {
        if (!sameCellValue(original[i].value(0), updated[i].value(0))) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return;
    sheet.SetValues(firstRow + int(first), column, updated.mid(first, last - first + 1));
}

bool isBlank(const CellValue& value) {
    return !value.isValid() || value.isNull() ||
           (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
}

// Makes the class numbers numeric. A row without a class belongs to no class: the sort puts it
// below the classes. Blank rows are passed over in silence; rows that hold data are named.
// Returns the number of rows without a class.
int makeClassesNumeric(office::Worksheet& sheet, int lastRow, int lastCol,
                       PendingFailure& failure) {
    CellBlock rows;
    if (!failure.step([&] { rows = sheet.Values({2, RosterColumn::Class, lastRow, lastCol}); }))
        return 0;
    CellBlock classes;
    for (const QList<CellValue>& row : rows)
        classes << QList<CellValue>{row.value(0)};
    CellBlock numeric = classes;
    QStringList classless;
    int withoutClass = 0;
    for (qsizetype i = 0; i < classes.size(); ++i) {
        const CellValue value = classes[i].value(0);
        if (isBlank(value)) {
            ++withoutClass;
            numeric[i] = {CellValue()};
            if (!std::all_of(rows[i].cbegin(), rows[i].cend(), isBlank))
                classless << QString::number(2 + i);
            continue;
        }
        if (const std::optional<double> number = classNumber(value))
            numeric[i] = {*number};
        else
            failure.record(Failure::because(
                FailureNumber::TypeMismatch,
                QStringLiteral("第%1行的班级“%2”不是数字").arg(2 + i).arg(cellText(value))));
    }
    failure.step([&] { writeChangedRows(sheet, 2, RosterColumn::Class, classes, numeric); });
    if (!classless.isEmpty())
        failure.record(FailureNumber::ApplicationDefined,
                       QStringLiteral("附件(毕业证专用)第%1行没有班级，未归入任何班级")
                           .arg(classless.join(QStringLiteral("、"))));
    return withoutClass;
}

void cutIdentityNumbers(office::Worksheet& sheet, int lastRow, PendingFailure& failure) {
    CellBlock identities;
    const CellRange column{2, RosterColumn::Identity, lastRow, RosterColumn::Identity};
    if (!failure.step([&] { identities = sheet.Values(column); }))
        return;
    CellBlock cut = identities;
    for (QList<CellValue>& row : cut) {
        // Texts only, blanks pasted around the number removed first: a trailing blank would
        // otherwise push a digit out.
        if (!row.isEmpty() && row[0].typeId() == QMetaType::QString)
            row[0] = row[0].toString().trimmed().right(18);
    }
    failure.step([&] { writeChangedRows(sheet, 2, RosterColumn::Identity, identities, cut); });
}
} // namespace

void InsertBrank(office::Worksheet& sheet, const CellRange& block) {
    const CellBlock names = sheet.Values(block);
    for (int c = 0; c < block.columnCount(); ++c) {
        CellBlock column;
        CellBlock spaced;
        for (const QList<CellValue>& row : names) {
            const CellValue value = row.value(c);
            column << QList<CellValue>{value};
            const std::optional<QString> name = spacedName(value);
            spaced << QList<CellValue>{name ? CellValue(*name) : value};
        }
        writeChangedRows(sheet, block.firstRow, block.firstColumn + c, column, spaced);
    }
}

void 中文小写数字(office::Worksheet& sheet, int lastRow, const NumeralTable& numerals,
                  int currentYear) {
    const int lastHeaderColumn = sheet.LastColumnInRow(1);
    if (lastHeaderColumn < SmallestHeader)
        throw layoutError(lastHeaderColumn);
    const int base = lastHeaderColumn - RosterColumn::Derived;
    if (lastRow < 2)
        return;
    const CellBlock identities =
        sheet.Values({2, RosterColumn::Identity, lastRow, RosterColumn::Identity});

    CellBlock derived;
    for (qsizetype i = 0; i < identities.size(); ++i) {
        const int row = 2 + int(i);
        const GraduateDetails details =
            GraduateDetails::fromIdentity(cellText(identities[i].value(0)), currentYear, numerals);
        const QList<CellValue> dateTexts{details.sex, details.year, details.month, details.day};
        if (details.outcome == GraduateDetails::Outcome::Complete) {
            derived << dateTexts + QList<CellValue>{details.age};
            continue;
        }
        // The rows above are written; of a row whose age has no numeral, the date texts too.
        if (!derived.isEmpty())
            sheet.SetValues(2, base + 1, derived);
        if (details.outcome == GraduateDetails::Outcome::AgeOutOfRange) {
            sheet.SetValues(row, base + 1, {dateTexts});
            throw Failure::because(FailureNumber::SubscriptOutOfRange,
                                   QStringLiteral("第%1行").arg(row) + details.fault);
        }
        throw Failure::because(FailureNumber::TypeMismatch,
                               QStringLiteral("第%1行").arg(row) + details.fault);
    }
    sheet.SetValues(2, base + 1, derived);
}

void AttachmentPreparation(office::Worksheet& sheet, int lastRow, int lastCol,
                           const NumeralTable& numerals, int currentYear, PendingFailure& failure) {
    if (lastRow <= 1)
        return;
    bool prepared = true;
    if (!failure.step([&] {
            if (lastCol < SmallestHeader)
                throw layoutError(lastCol);
            prepared = !cellText(sheet.Value(2, lastCol - RosterColumn::Derived + 1)).isEmpty();
        }))
        return;
    if (prepared)
        return;

    failure.step([&] { sheet.Unprotect(); });
    failure.step(
        [&] { sheet.SetColumnsNumberFormatGeneral(RosterColumn::Class, RosterColumn::Class); });
    const int withoutClass = makeClassesNumeric(sheet, lastRow, lastCol, failure);
    cutIdentityNumbers(sheet, lastRow, failure);
    // The sort takes whole rows, so values beyond G stay with their graduate.
    failure.step([&] {
        sheet.Sort({1, 1, lastRow, qMax(int(RosterColumn::LastSorted), lastCol)},
                   {{RosterColumn::Class, true}, {RosterColumn::SecondSortKey, true}}, true);
    });
    // Only the graduates of a class are spaced and derived; the sort put them above the rest.
    const int lastClassRow = lastRow - withoutClass;
    if (lastClassRow >= 2) {
        failure.step([&] {
            InsertBrank(sheet, {2, RosterColumn::Name, lastClassRow, RosterColumn::Name});
        });
        failure.step([&] { 中文小写数字(sheet, lastClassRow, numerals, currentYear); });
    }
    failure.step([&] { sheet.Protect(); });
}

} // namespace graduation

/*
 * Reads spreadsheet cell values for the graduation routines. It gives a cell's text, its class
 * number and whether two values are equal, and it splits a column into runs of equal values.
 * isNumber treats any valid non-text value that converts to double as a number, so booleans and
 * dates count too.
 */
#include "generate/CellValues.h"

#include <cmath>

namespace graduation {
namespace {
bool isNumber(const office::CellValue& v) {
    return v.isValid() && v.typeId() != QMetaType::QString && v.canConvert<double>();
}
} // namespace

QString cellText(const office::CellValue& value) {
    if (!value.isValid())
        return QString();
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    if (isNumber(value)) {
        const double d = value.toDouble();
        // Whole numbers below 1e18 print as integers, so 3.0 gives "3". Other numbers print with
        // 15 significant digits.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e18)
            return QString::number(static_cast<qlonglong>(d));
        return QString::number(d, 'g', 15);
    }
    return value.toString();
}

std::optional<double> classNumber(const office::CellValue& value) {
    if (!value.isValid())
        return 0.0;
    if (value.typeId() != QMetaType::QString) {
        if (isNumber(value))
            return value.toDouble();
        return std::nullopt;
    }
    bool ok = false;
    const double d = value.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

bool sameCellValue(const office::CellValue& a, const office::CellValue& b) {
    if (!a.isValid() || !b.isValid())
        return a.isValid() == b.isValid();
    const bool aText = a.typeId() == QMetaType::QString;
    const bool bText = b.typeId() == QMetaType::QString;
    if (aText != bText)
        return false;
    if (aText)
        return a.toString() == b.toString();
    return a.toDouble() == b.toDouble();
}

} // namespace graduation

namespace graduation {

QList<int> runStarts(const office::CellBlock& column, int firstRow) {
    // The first run always starts at firstRow. Each change of value starts another, and the row
    // after the last value closes the list. For [1, 1, 2] from row 2, the result is [2, 4, 5].
    QList<int> starts{firstRow};
    for (int i = 1; i < column.size(); ++i)
        if (!sameCellValue(column[i].value(0), column[i - 1].value(0)))
            starts << firstRow + i;
    if (!column.isEmpty())
        starts << firstRow + int(column.size());
    return starts;
}

} // namespace graduation

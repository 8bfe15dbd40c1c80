#pragma once

#include <QString>
#include <QStringList>

namespace graduation {

// The Chinese numerals 一 to 卅一 that certificates use for months, days and ages.
class NumeralTable {
public:
    static constexpr int Size = 31;

    NumeralTable();

    bool contains(int number) const { return number >= 1 && number <= Size; }
    // number 1..31; throws Failure 9 (subscript out of range) otherwise.
    const QString& at(int number) const;

private:
    QStringList m_numerals; // m_numerals[k - 1] is the numeral of k
};

} // namespace graduation

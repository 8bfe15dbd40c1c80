/*
 * Turns an 18-character identity number into a graduate's sex, birth date and age, with the date
 * parts and age written through the numeral table. Each failed check sets an outcome and a fault
 * text and returns at once, keeping whatever was already derived.
 */
#include "generate/GraduateDetails.h"

#include <QDate>

namespace graduation {
namespace {
bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Only the shape is tested: 17 ASCII digits, then a digit, X or x.
bool isWellFormed(const QString& identity) {
    if (identity.size() != 18)
        return false;
    for (int i = 0; i < 17; ++i)
        if (!isAsciiDigit(identity[i]))
            return false;
    const QChar check = identity[17];
    return isAsciiDigit(check) || check == QLatin1Char('X') || check == QLatin1Char('x');
}
} // namespace

QString GraduateDetails::yearInNumerals(const QString& fourDigits, const NumeralTable& numerals) {
    QString text;
    for (const QChar c : fourDigits) {
        // Callers pass digits only, so d lies in 0..9; 2005 gives 二, ○, ○, 五.
        const int d = c.unicode() - '0';
        text += d == 0 ? QStringLiteral("○") : numerals.at(d);
    }
    return text;
}

GraduateDetails GraduateDetails::fromIdentity(const QString& identity, int currentYear,
                                              const NumeralTable& numerals) {
    GraduateDetails details;
    if (!isWellFormed(identity)) {
        details.outcome = Outcome::MalformedIdentity;
        details.fault = QStringLiteral("身份证号不是18位（17位数字加1位数字或X）：") + identity;
        return details;
    }
    // Characters 7 to 14 are YYYYMMDD. A date such as 20050230 fails QDate and is reported as a
    // bad birth date.
    const QString birth = identity.mid(6, 8);
    const int year = birth.left(4).toInt();
    const int month = birth.mid(4, 2).toInt();
    const int day = birth.mid(6, 2).toInt();
    if (!QDate(year, month, day).isValid()) {
        details.outcome = Outcome::BadBirthDate;
        details.fault = QStringLiteral("身份证号中的出生日期无效：") + birth;
        return details;
    }
    details.sex = identity[16].digitValue() % 2 == 0 ? QStringLiteral("女") : QStringLiteral("男");
    details.year = yearInNumerals(birth.left(4), numerals);
    details.month = numerals.at(month);
    details.day = numerals.at(day);
    // The age counts birth years only, not birthdays: born 2005 with a run in 2024 gives 19. Sex
    // and the date texts are already set when the age has no numeral.
    const int age = currentYear - year;
    if (!numerals.contains(age)) {
        details.outcome = Outcome::AgeOutOfRange;
        details.fault =
            QStringLiteral("年龄 %1 超出可写的范围（1至%2）").arg(age).arg(NumeralTable::Size);
        return details;
    }
    details.age = numerals.at(age);
    return details;
}

} // namespace graduation

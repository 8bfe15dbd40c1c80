#pragma once

#include "generate/NumeralTable.h"

#include <QString>

namespace graduation {

// What a graduate's 18-character identity number gives the certificate: sex, birth date and age,
// the date and age in Chinese numerals.
struct GraduateDetails {
    enum class Outcome {
        Complete,
        MalformedIdentity, // not 17 digits followed by a digit or X: nothing derived
        BadBirthDate,      // characters 7 to 14 are no date of the calendar: nothing derived
        AgeOutOfRange,     // sex and the date texts derived; the age has no numeral (1..31)
    };

    Outcome outcome = Outcome::Complete;
    QString sex;   // 男 or 女
    QString year;  // digit by digit, 0 as ○ (U+25CB): 二○○五
    QString month; // 十二
    QString day;   // 廿五
    QString age;   // current year − birth year
    QString fault; // what is wrong, when the outcome is not Complete

    // The derivation for one identity number; currentYear is the calendar year of the run.
    static GraduateDetails fromIdentity(const QString& identity, int currentYear,
                                        const NumeralTable& numerals);
    // A four-digit year digit by digit; 0 is written ○.
    static QString yearInNumerals(const QString& fourDigits, const NumeralTable& numerals);
};

} // namespace graduation

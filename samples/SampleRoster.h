#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>

// The fictional graduates of the sample data workbook. Nothing here names a real person: the
// names are drawn from common surnames and given names, the identity numbers from real-looking
// region codes and plausible birth dates, with a correct check character.
namespace samples {

struct Graduate {
    int classNumber = 1;   // 班级
    QString studentNumber; // 学号: entry year, class and place in class, e.g. 20230107
    QString name;          // 姓名, two to four characters, not yet spaced
    QString identity;      // 身份证号码, 18 characters
    int sequence = 1;      // 序号: place in class, the second sort key
    QString major;         // 专业
    QString schooling;     // 学制
};

// The check character of a resident identity number from its first 17 digits
// (ISO 7064 MOD 11-2: weights 2^(17-i) mod 11, check value (12 - sum mod 11) mod 11, 10 as X).
QChar identityCheckCharacter(QStringView first17Digits);

// Four classes of 31, 29, 32 and 28 graduates (120 in all), class by class and in order of
// their 序号. The same roster at every call.
QList<Graduate> fictionalRoster();

} // namespace samples

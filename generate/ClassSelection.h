#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace graduation {

// One class to print: its position among the roster's classes (1..N) and its two-character code.
struct ClassPick {
    int classNumber = 0;
    QString code;
    bool operator==(const ClassPick&) const = default;
};

// The classes the user asked for, such as 1,3,7-10: items separated by commas, each a number
// of one or two digits or two such numbers joined by "-".
class ClassSelection {
public:
    // The typed text with every full-width comma read as ","; nothing when the text does not
    // follow the grammar (a blank, a semicolon, 1-2-3 and anything else).
    static std::optional<ClassSelection> parse(const QString& typed);

    const QString& text() const { return m_text; }

    // The classes named, among classes 1..classCount, in the order typed. A range counts up
    // whichever way it is typed (10-7 is 7-10) and stops at the last class; an item naming no
    // existing class (0, or above classCount) adds nothing. A single item keeps its own code
    // (3 and 03 both give 03); a range gives each class the code of its number.
    QList<ClassPick> picks(int classCount) const;

private:
    struct Item {
        QString text;
        int low = 0;
        int high = 0;
        bool isRange = false;
    };

    QString m_text;
    QList<Item> m_items;
};

// The code of a class number: two digits, 3 gives 03.
QString classCode(const QString& number);

} // namespace graduation

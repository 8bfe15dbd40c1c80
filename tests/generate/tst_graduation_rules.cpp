// The rules of graduation-certificate mode that need no office: numerals, identity numbers,
// name spacing, class selection, class batches and the print-sheet page split.
#include "base/Failure.h"
#include "base/ScriptedDialogs.h"
#include "generate/CellValues.h"
#include "generate/ClassBatchPlan.h"
#include "generate/ClassPrompt.h"
#include "generate/DialogsClassPrompt.h"
#include "generate/FixedClassPrompt.h"
#include "generate/GraduateDetails.h"
#include "generate/NameSpacing.h"
#include "generate/NumeralTable.h"
#include "generate/PageSplitPlan.h"

#include <QTest>

using namespace graduation;
using Outcome = GraduateDetails::Outcome;

Q_DECLARE_METATYPE(Outcome)

namespace {
// Class numbers of the picks, in pick order, for comparing with an expected list.
QList<int> classNumbers(const QList<ClassPick>& picks) {
    QList<int> numbers;
    for (const ClassPick& p : picks)
        numbers << p.classNumber;
    return numbers;
}

// Two-digit codes of the picks, in pick order. In classSelectionPicks the fetched codes column
// shadows this name, hence the :: prefix where it is called there.
QStringList codes(const QList<ClassPick>& picks) {
    QStringList list;
    for (const ClassPick& p : picks)
        list << p.code;
    return list;
}

// An identity number around a birth date (eight digits) and a sex digit.
QString identity(const QString& birth, QChar sexDigit) {
    // Six digits, the eight-digit birth date, "12", the sex digit and 'X' make 18 characters, with
    // the sex digit as the 17th. identity("20050312", '3') gives 110101, 20050312, 12, 3 and X run
    // together. In the rows below, an odd sex digit reads 男 and an even one 女.
    return QStringLiteral("110101") + birth + QStringLiteral("12") + sexDigit + QLatin1Char('X');
}
} // namespace

class GraduationRulesTest : public QObject {
    Q_OBJECT

private slots:
    // Positions 1 to NumeralTable::Size hold thirty-one numerals, using 廿 forms for 21 to 29 and 卅
    // for 31. Asking for 0 or 32 throws Failure, so at() has no fallback outside that range.
    void numeralTableHoldsOneToThirtyOne() {
        const NumeralTable numerals;
        const QStringList expected =
            QStringLiteral(
                "一 二 三 四 五 六 七 八 九 十 十一 十二 十三 十四 十五 十六 十七 十八 十九 二十 "
                "廿一 廿二 廿三 廿四 廿五 廿六 廿七 廿八 廿九 三十 卅一")
                .split(QLatin1Char(' '));
        QStringList actual;
        for (int k = 1; k <= NumeralTable::Size; ++k)
            actual << numerals.at(k);
        QCOMPARE(actual, expected);
        QVERIFY_THROWS_EXCEPTION(Failure, numerals.at(0));
        QVERIFY_THROWS_EXCEPTION(Failure, numerals.at(32));
    }

    // Age is the given year minus the birth year, whatever the month: born 1999-12-31, the age in
    // 2024 is 25, and born 2005-03-12 it is 19. Ages 30 and 31 are complete, while 0 (born in the
    // given year) and 32 are out of range. A malformed number or an impossible date, such as 30
    // February, leaves every text empty. An age out of range still fills sex and date and leaves
    // only the age empty.
    void graduateDetails_data() {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<int>("year");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QStringList>("texts"); // sex, year, month, day, age

        QTest::newRow("2005-03-12 male") << identity("20050312", '3') << 2024 << Outcome::Complete
                                         << QStringList{"男", "二○○五", "三", "十二", "十九"};
        QTest::newRow("1999-12-31 female") << identity("19991231", '8') << 2024 << Outcome::Complete
                                           << QStringList{"女", "一九九九", "十二", "卅一", "廿五"};
        QTest::newRow("2010 day 20") << identity("20101020", '1') << 2031 << Outcome::Complete
                                     << QStringList{"男", "二○一○", "十", "二十", "廿一"};
        QTest::newRow("day 21, age 30") << identity("20000921", '0') << 2030 << Outcome::Complete
                                        << QStringList{"女", "二○○○", "九", "廿一", "三十"};
        // The eighteenth character may be a digit as well as X. Here the sex digit is the 1 before
        // it, so the result is 男.
        QTest::newRow("digit check character")
            << QStringLiteral("110101200003300011") << 2031 << Outcome::Complete
            << QStringList{"男", "二○○○", "三", "三十", "卅一"};
        // The fifteen-digit form is refused outright, not converted.
        QTest::newRow("old 15-digit form")
            << QStringLiteral("110101050312123") << 2024 << Outcome::MalformedIdentity
            << QStringList{"", "", "", "", ""};
        QTest::newRow("letter in the date")
            << identity("2005O312", '3') << 2024 << Outcome::MalformedIdentity
            << QStringList{"", "", "", "", ""};
        QTest::newRow("empty") << QString() << 2024 << Outcome::MalformedIdentity
                               << QStringList{"", "", "", "", ""};
        QTest::newRow("month 00") << identity("20050012", '3') << 2024 << Outcome::BadBirthDate
                                  << QStringList{"", "", "", "", ""};
        QTest::newRow("month 13") << identity("20051312", '3') << 2024 << Outcome::BadBirthDate
                                  << QStringList{"", "", "", "", ""};
        QTest::newRow("day 32") << identity("20050132", '3') << 2024 << Outcome::BadBirthDate
                                << QStringList{"", "", "", "", ""};
        QTest::newRow("30 February") << identity("20050230", '3') << 2024 << Outcome::BadBirthDate
                                     << QStringList{"", "", "", "", ""};
        QTest::newRow("born this year")
            << identity("20240101", '2') << 2024 << Outcome::AgeOutOfRange
            << QStringList{"女", "二○二四", "一", "一", ""};
        QTest::newRow("age 32") << identity("19920101", '2') << 2024 << Outcome::AgeOutOfRange
                                << QStringList{"女", "一九九二", "一", "一", ""};
    }

    // fault is empty exactly when the outcome is Complete, so either can be tested.
    void graduateDetails() {
        QFETCH(QString, identity);
        QFETCH(int, year);
        QFETCH(Outcome, outcome);
        QFETCH(QStringList, texts);
        const GraduateDetails d = GraduateDetails::fromIdentity(identity, year, NumeralTable());
        QCOMPARE(d.outcome, outcome);
        QCOMPARE((QStringList{d.sex, d.year, d.month, d.day, d.age}), texts);
        QCOMPARE(d.fault.isEmpty(), outcome == Outcome::Complete);
        // The zero of a year is the white circle, not the ideographic zero.
        QVERIFY(!d.year.contains(QChar(0x3007)));
    }

    // Only a name of exactly two characters gets a space between them, the ideographic one. A
    // character outside the basic plane counts once, though it takes two UTF-16 units. Three- and
    // one-character names, an already spaced name, an empty cell and a number give nullopt,
    // meaning the cell stays as it is.
    void spacedName_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected"); // invalid: left as it is
        QTest::newRow("two characters") << QVariant("张三") << QVariant("张　三");
        QTest::newRow("already spaced") << QVariant("张　三") << QVariant();
        QTest::newRow("three characters") << QVariant("欧阳修") << QVariant();
        QTest::newRow("one character") << QVariant("张") << QVariant();
        QTest::newRow("empty cell") << QVariant() << QVariant();
        QTest::newRow("number") << QVariant(12.0) << QVariant();
        QTest::newRow("character beyond the basic plane")
            << QVariant(QStringLiteral("𠀾三")) << QVariant(QStringLiteral("𠀾　三"));
    }

    void spacedName() {
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        const std::optional<QString> spaced = graduation::spacedName(value);
        QCOMPARE(spaced.has_value(), expected.isValid());
        if (spaced) {
            QCOMPARE(*spaced, expected.toString());
            QVERIFY(!graduation::spacedName(*spaced)); // a second pass changes nothing
        }
    }

    // cellText drops the fraction of a whole number (3.0 gives "3") and keeps any other ("2.5").
    // classNumber trims blanks and reads an empty cell as class 0. Yet an empty text, or a text
    // such as "三班", gives nullopt.
    void cellValues() {
        QCOMPARE(cellText(QVariant()), QString());
        QCOMPARE(cellText(3.0), QStringLiteral("3"));
        QCOMPARE(cellText(2.5), QStringLiteral("2.5"));
        QCOMPARE(cellText(QStringLiteral("11010120050312123X")),
                 QStringLiteral("11010120050312123X"));
        QCOMPARE(classNumber(QStringLiteral(" 3 ")), std::optional<double>(3));
        QCOMPARE(classNumber(QVariant()), std::optional<double>(0));
        QCOMPARE(classNumber(7.0), std::optional<double>(7));
        QVERIFY(!classNumber(QStringLiteral("三班")));
        QVERIFY(!classNumber(QString()));
        // Runs of equal values: a number and its text differ, empty equals empty.
        const office::CellBlock column{{1.0},        {1.0},        {QStringLiteral("1")},
                                       {QVariant()}, {QVariant()}, {2.0}};
        // Starting at row 2, the column holds runs at rows 2-3 (1.0), 4 ("1"), 5-6 (empty) and 7
        // (2.0). The list ends with 8, one past the last row, so each run spans from its start to
        // the next entry minus one. An empty column gives only {2}.
        QCOMPARE(runStarts(column, 2), (QList<int>{2, 4, 5, 7, 8}));
        QCOMPARE(runStarts({}, 2), QList<int>{2});
    }

    // Accepted input is items of one or two ASCII digits and single ranges a-b, joined by an ASCII
    // or full-width comma with nothing else between. Spaces, semicolons, a trailing comma or line
    // feed, three digits, full-width digits and a second dash are refused. So is the empty text a
    // cancelled prompt gives.
    void classSelectionGrammar_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::newRow("items and a range") << "1,3,7-10" << true;
        QTest::newRow("full-width comma") << "1，3" << true;
        QTest::newRow("two-digit items") << "03,12-15" << true;
        QTest::newRow("space after the comma") << "1, 3" << false;
        QTest::newRow("semicolon") << "1;3" << false;
        QTest::newRow("cancelled") << "" << false;
        QTest::newRow("three digits") << "123" << false;
        QTest::newRow("trailing comma") << "1," << false;
        QTest::newRow("line feed after it") << "3\n" << false;
        QTest::newRow("full-width digit") << "３" << false;
        QTest::newRow("two dashes") << "1-2-3" << false;
    }

    void classSelectionGrammar() {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QCOMPARE(ClassSelection::parse(typed).has_value(), valid);
    }

    // picks(10) orders a range low to high (10-7 gives 7 to 10) and cuts it at class 10. It drops
    // whatever lies wholly above 10 and class 0, keeps the typed order and any repeats, and codes
    // each class in two digits.
    void classSelectionPicks_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("classes"); // with 10 classes
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("range typed downwards")
            << "10-7" << QList<int>{7, 8, 9, 10} << QStringList{"07", "08", "09", "10"};
        QTest::newRow("range cut at the last class")
            << "8-20" << QList<int>{8, 9, 10} << QStringList{"08", "09", "10"};
        QTest::newRow("item above the classes") << "12" << QList<int>{} << QStringList{};
        QTest::newRow("range above the classes") << "12-15" << QList<int>{} << QStringList{};
        QTest::newRow("order as typed") << "7,3" << QList<int>{7, 3} << QStringList{"07", "03"};
        QTest::newRow("class twice") << "3,3" << QList<int>{3, 3} << QStringList{"03", "03"};
        QTest::newRow("leading zero") << "03" << QList<int>{3} << QStringList{"03"};
        QTest::newRow("class 0 skipped") << "0,2" << QList<int>{2} << QStringList{"02"};
        QTest::newRow("range from 0") << "0-2" << QList<int>{1, 2} << QStringList{"01", "02"};
        QTest::newRow("full-width comma") << "1，3" << QList<int>{1, 3} << QStringList{"01", "03"};
    }

    void classSelectionPicks() {
        QFETCH(QString, typed);
        QFETCH(QList<int>, classes);
        QFETCH(QStringList, codes);
        const QList<ClassPick> picks = ClassSelection::parse(typed)->picks(10);
        QCOMPARE(classNumbers(picks), classes);
        QCOMPARE(::codes(picks), codes);
    }

    // Class starts {2, 32, 57, 97} end with one past the last row, so classes 1, 2 and 3 span rows
    // 2-31, 32-56 and 57-96, and classCount is three. After the leading "000", each batch entry is
    // the class code followed by the running total. Class 3 adds 40, giving "0340", and class 1
    // adds 30, giving "0170". Batches print one after another from row 2, so the second starts at
    // 2 + 40 = 42.
    void classBatchesOfTheWorkedExample() {
        // Classes of 30, 25 and 40 records; the user asks for 3,1.
        const QList<int> classStartRows{2, 32, 57, 97};
        QCOMPARE(ClassBatchPlan::classCount(classStartRows), 3);
        const ClassBatchPlan plan(classStartRows,
                                  ClassSelection::parse(QStringLiteral("3,1"))->picks(3));
        QCOMPARE(plan.batchList(), (QStringList{"000", "0340", "0170"}));
        QCOMPARE(plan.total(), 70);
        const ClassBatch& first = plan.batches()[0];
        const ClassBatch& second = plan.batches()[1];
        QCOMPARE((QList<int>{first.firstRosterRow, first.lastRosterRow, first.firstPrintRow()}),
                 (QList<int>{57, 96, 2}));
        QCOMPARE((QList<int>{second.firstRosterRow, second.lastRosterRow, second.firstPrintRow()}),
                 (QList<int>{2, 31, 42}));
        QCOMPARE(plan.statistics(), (office::CellBlock{{3.0, 40.0}, {1.0, 30.0}}));

        // read takes the first two characters as the code and the rest as the running total, so
        // "000" reads as code "00" with total 0. A plan with no picks has only that leading entry.
        QCOMPARE(BatchListEntry::read("0340").code, QStringLiteral("03"));
        QCOMPARE(BatchListEntry::read("0340").cumulative, 40);
        QCOMPARE(BatchListEntry::read("000").code, QStringLiteral("00"));
        QCOMPARE(BatchListEntry::read("000").cumulative, 0);
        QCOMPARE(ClassBatchPlan({2}, {}).batchList(), QStringList{"000"});
    }

    // Answers are taken in order. "1;3" breaks the grammar and "12" names no class out of three;
    // each brings a message before the prompt returns, and "1，3" is accepted. Prompts and messages
    // alternate, hence five dialogs with inputs at 0, 2 and 4. The prompt text lists each class
    // with the size given in the last argument.
    void windowPromptAsksUntilAClassIsNamed() {
        ScriptedDialogs dialogs;
        for (const char* answer : {"1;3", "12", "1，3"})
            dialogs.inputAnswers.enqueue(QString::fromUtf8(answer));
        DialogsClassPrompt prompt(dialogs);
        const QList<ClassPick> picks = chooseClasses(prompt, 3, {30, 25, 40});
        QCOMPARE(classNumbers(picks), (QList<int>{1, 3}));
        QCOMPARE(dialogs.shown.size(), 5);
        for (int i : {0, 2, 4}) {
            QCOMPARE(dialogs.shown[i].kind, ScriptedDialogs::Shown::Kind::Input);
            QCOMPARE(dialogs.shown[i].text,
                     QStringLiteral("指定打印班级（格式：1,3,7-10）\r\n"
                                    "共3个班级：1（30人），2（25人），3（40人）"));
        }
        // An entry it cannot read is explained, not just asked again.
        QCOMPARE(dialogs.messages(),
                 (QStringList{invalidClassSelectionText("1;3"), noSuchClassText("12", 3)}));
    }

    // Cancel (an empty text) or a blank answer ends the selection at once.
    void windowPromptCancelled_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("cancel") << QString();
        QTest::newRow("blank") << "  ";
    }

    // The only dialog is the one prompt; chooseClasses throws ClassSelectionCancelled instead of
    // returning an empty list.
    void windowPromptCancelled() {
        QFETCH(QString, answer);
        ScriptedDialogs dialogs;
        dialogs.inputAnswers.enqueue(answer);
        DialogsClassPrompt prompt(dialogs);
        QVERIFY_THROWS_EXCEPTION(ClassSelectionCancelled, chooseClasses(prompt, 10));
        QCOMPARE(dialogs.shown.size(), 1);
    }

    // With no classes no prompt appears: one message is shown, and an empty list is returned.
    void windowPromptWithoutClassesOnlyTellsSo() {
        ScriptedDialogs dialogs;
        DialogsClassPrompt prompt(dialogs);
        QVERIFY(chooseClasses(prompt, 0).isEmpty());
        QCOMPARE(dialogs.messages(), QStringList{noClassesText()});
        QCOMPARE(dialogs.shown.size(), 1);
    }

    // A FixedClassPrompt holds one selection. Where the dialog prompt would show a message and ask
    // again, it throws ClassSelectionRefused carrying that same text. An empty refusal marks the
    // one row expected to succeed, giving classes 2 and 3.
    void fixedPromptRefusesInsteadOfAskingAgain_data() {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<int>("classCount");
        QTest::addColumn<QString>("refusal"); // empty: accepted
        QTest::newRow("valid") << "2-3" << 3 << QString();
        QTest::newRow("invalid") << "1;3" << 3 << invalidClassSelectionText("1;3");
        QTest::newRow("no such class") << "5" << 3 << noSuchClassText("5", 3);
        QTest::newRow("empty roster") << "1" << 0 << noClassesText();
    }

    void fixedPromptRefusesInsteadOfAskingAgain() {
        QFETCH(QString, selection);
        QFETCH(int, classCount);
        QFETCH(QString, refusal);
        FixedClassPrompt prompt(selection);
        try {
            const QList<ClassPick> picks = chooseClasses(prompt, classCount);
            // If a refusal is expected but none is thrown, this check fails the row.
            QVERIFY(refusal.isEmpty());
            QCOMPARE(classNumbers(picks), (QList<int>{2, 3}));
        } catch (const ClassSelectionRefused& e) {
            QCOMPARE(e.message(), refusal);
        }
    }

    // Group starts end with one past the last row, and each height entry spans one group's rows. A
    // group that fits a page gets one row height and no break, as 30 rows at 15 shows. A longer
    // group is split into near-equal pages with taller rows: 40 rows at 22 break at 22, and 31
    // rows at 28 break at 18. Each group after the first also starts a page at its first row.
    // Smaller pages get taller rows, 409 for a single row.
    void pageSplit_data() {
        QTest::addColumn<QList<int>>("groupStarts");
        QTest::addColumn<QList<RowSpanHeight>>("heights");
        QTest::addColumn<QList<int>>("breakRows");
        QTest::newRow("40 and 25 rows")
            << QList<int>{2, 42, 67} << QList<RowSpanHeight>{{2, 41, 22}, {42, 66, 18}}
            << QList<int>{22, 42};
        QTest::newRow("30 rows") << QList<int>{2, 32} << QList<RowSpanHeight>{{2, 31, 15}}
                                 << QList<int>{};
        QTest::newRow("31 rows") << QList<int>{2, 33} << QList<RowSpanHeight>{{2, 32, 28}}
                                 << QList<int>{18};
        QTest::newRow("10 and 10 rows")
            << QList<int>{2, 12, 22} << QList<RowSpanHeight>{{2, 11, 46}, {12, 21, 46}}
            << QList<int>{12};
        QTest::newRow("header only") << QList<int>{2} << QList<RowSpanHeight>{} << QList<int>{};
        QTest::newRow("one row kept to the tallest row")
            << QList<int>{2, 3, 5} << QList<RowSpanHeight>{{2, 2, 409}, {3, 4, 230}}
            << QList<int>{3};
    }

    void pageSplit() {
        QFETCH(QList<int>, groupStarts);
        QFETCH(QList<RowSpanHeight>, heights);
        QFETCH(QList<int>, breakRows);
        const PageSplitPlan plan(groupStarts);
        QCOMPARE(plan.heights(), heights);
        QCOMPARE(plan.breakRows(), breakRows);
    }
};

QTEST_GUILESS_MAIN(GraduationRulesTest)
#include "tst_graduation_rules.moc"

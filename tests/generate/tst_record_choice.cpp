// The records a reprint merges: by number and by a value, and the class documents they go into.
#include "generate/MergeBatch.h"
#include "generate/RecordChoice.h"

#include <QTest>

class RecordChoiceTest : public QObject {
    Q_OBJECT
private slots:
    void numbers_data();
    void numbers();
    void chosen_data();
    void chosen();
    void classDocuments();
};

void RecordChoiceTest::numbers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("numbers"); // empty: refused
    QTest::newRow("list and range") << "2,4-7" << QList<int>{2, 4, 5, 6, 7};
    // Ranges may run downward, repeats are merged and a full-width comma separates like a plain
    // one; the result is ascending.
    QTest::newRow("downward, repeated, full-width comma") << "7-5，5, 1" << QList<int>{1, 5, 6, 7};
    QTest::newRow("one") << "12" << QList<int>{12};
    QTest::newRow("zero") << "0" << QList<int>{};
    // A zero anywhere, even as a range start, refuses the whole text.
    QTest::newRow("range from zero") << "0-2" << QList<int>{};
    QTest::newRow("letters") << "a" << QList<int>{};
    QTest::newRow("empty") << "" << QList<int>{};
    // An empty item, such as the one after a trailing comma, refuses the text rather than being
    // skipped.
    QTest::newRow("trailing comma") << "1," << QList<int>{};
    QTest::newRow("double range") << "1-2-3" << QList<int>{};
}

void RecordChoiceTest::numbers() {
    QFETCH(QString, text);
    QFETCH(QList<int>, numbers);
    const std::optional<QList<int>> parsed = RecordChoice::parseNumbers(text);
    // An empty expected list stands for refusal, so every accepted text in the table must yield at
    // least one number.
    QCOMPARE(parsed.has_value(), !numbers.isEmpty());
    if (parsed)
        QCOMPARE(*parsed, numbers);
}

void RecordChoiceTest::chosen_data() {
    QTest::addColumn<QString>("find");
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<QList<int>>("chosen");
    QTest::newRow("by number, beyond the end dropped")
        << "" << QList<int>{2, 4, 9} << QList<int>{2, 4};
    // Find matches whole values in any column: 0012 is the student number of records 1 and 3, and
    // results are 1-based record numbers.
    QTest::newRow("by student number, leading zeros") << "0012" << QList<int>{} << QList<int>{1, 3};
    // Values are compared as text, not as numbers, so 12 does not match 0012.
    QTest::newRow("not the number 12") << "12" << QList<int>{} << QList<int>{};
    // Record 1's name holds a full-width space between its characters; typed without it, the name
    // still matches.
    QTest::newRow("by name typed without the spacing") << "张三" << QList<int>{} << QList<int>{1};
    QTest::newRow("by identity number") << "110105200801011234" << QList<int>{} << QList<int>{4};
    QTest::newRow("part of a value is no match") << "1101" << QList<int>{} << QList<int>{};
    // With both set, a record must be listed and also match: the list {3,4} and the matches {1,3}
    // leave 3.
    QTest::newRow("value and number together") << "0012" << QList<int>{3, 4} << QList<int>{3};
}

void RecordChoiceTest::chosen() {
    QFETCH(QString, find);
    QFETCH(QList<int>, numbers);
    QFETCH(QList<int>, chosen);
    const QList<QStringList> records{
        {QStringLiteral("张　三"), QStringLiteral("0012"), QString()},
        {QStringLiteral("李四"), QStringLiteral("0013"), QString()},
        {QStringLiteral("王五"), QStringLiteral("0012"), QString()},
        {QStringLiteral("赵六"), QStringLiteral("0014"), QStringLiteral("110105200801011234")},
    };
    QCOMPARE((RecordChoice{find, numbers}.chosen(records)), chosen);
}

void RecordChoiceTest::classDocuments() {
    // Classes 03 (records 1-4), 01 (5-6) and 07 (7-9); records 2, 3 and 8 are reprinted.
    WorkbookHandover all;
    all.graduationMode = true;
    all.lastRow = 10;
    all.classBatchList = QStringList{"000", "034", "016", "079"};
    // Records 2 and 3 belong to class 03 and record 8 to class 07. The new list counts through the
    // three chosen records, so 03 ends at 2 and 07 at 3. Class 01 has no chosen record and is
    // dropped.
    const WorkbookHandover some = chosenHandover(all, {2, 3, 8});
    QCOMPARE(some.recordCount(), 3);
    QCOMPARE(some.classBatchList, (QStringList{"000", "032", "073"}));
    // Documents of a chosen handover carry the reprint mark before the .doc suffix.
    QCOMPARE(mergeBatches(some), (QList<MergeBatch>{{1, 2, QStringLiteral("03(补打).doc")},
                                                    {3, 3, QStringLiteral("07(补打).doc")}}));

    WorkbookHandover plain;
    plain.lastRow = 10;
    QCOMPARE(mergeBatches(chosenHandover(plain, {4})),
             (QList<MergeBatch>{{1, 1, QStringLiteral("套打文档(OK)(补打).doc")}}));
    // The whole run's documents keep their names.
    QCOMPARE(mergeBatches(all).first().fileName, QStringLiteral("03.doc"));
}

QTEST_GUILESS_MAIN(RecordChoiceTest)
#include "tst_record_choice.moc"

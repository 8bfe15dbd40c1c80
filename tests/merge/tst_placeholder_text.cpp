/*
 * Checks how PlaceholderText fills a text for one record. A placeholder is a name between 《 and 》
 * that matches one of the records' field names. Each data row gives a template text, whether it
 * holds at least one known field, and the text expected once record 2 is filled in. Record 2 is
 * the 李娜 row, with 姓名 李娜, 班级 03 and 编号 BY-0002. 备注 has no cell in either row.
 */
#include "merge/MergeRecords.h"
#include "merge/PlaceholderText.h"

#include <QTest>

using merge::MergeRecords;
using merge::PlaceholderText;

class PlaceholderTextTest : public QObject {
    Q_OBJECT

private slots:
    void filled_data();
    void filled();
};

void PlaceholderTextTest::filled_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hasFields");
    QTest::addColumn<QString>("expected"); // for record 2
    QTest::newRow("fixed words before")
        << QStringLiteral("证书编号：《编号》") << true << QStringLiteral("证书编号：BY-0002");
    QTest::newRow("two fields with brackets")
        << QStringLiteral("《姓名》（《班级》）") << true << QStringLiteral("李娜（03）");
    QTest::newRow("whole placeholder")
        << QStringLiteral("《姓名》") << true << QStringLiteral("李娜");
    // 学号 is not among the field names, so its marks and name are copied through unchanged while
    // 《姓名》 is still replaced.
    QTest::newRow("unknown stays literal")
        << QStringLiteral("《学号》：《姓名》") << true << QStringLiteral("《学号》：李娜");
    // An unknown name alone does not count as a field, so hasFields is false and the text comes
    // back as typed.
    QTest::newRow("only unknown") << QStringLiteral("编号《学号》") << false
                                  << QStringLiteral("编号《学号》");
    QTest::newRow("no placeholder")
        << QStringLiteral("毕业证书") << false << QStringLiteral("毕业证书");
    // 《》 names no field and stays, and matching carries on after it: 《》《姓名》 gives 《》李娜.
    QTest::newRow("empty name") << QStringLiteral("《》《姓名》") << true
                                << QStringLiteral("《》李娜");
    // A 《 with no closing 》 is left as plain text after the preceding field has been replaced.
    QTest::newRow("unclosed") << QStringLiteral("《姓名》《班级") << true
                              << QStringLiteral("李娜《班级");
    // Only the innermost 《姓名》 is a placeholder; the outer marks surround the value: 《李娜》.
    QTest::newRow("nested marks") << QStringLiteral("《《姓名》》") << true
                                  << QStringLiteral("《李娜》");
    QTest::newRow("same field twice")
        << QStringLiteral("《姓名》/《姓名》") << true << QStringLiteral("李娜/李娜");
    // 备注 is a field name, but record 2 has only three cells for four names, so it fills with an
    // empty value.
    QTest::newRow("empty value") << QStringLiteral("备注：《备注》") << true
                                 << QStringLiteral("备注：");
    QTest::newRow("line break kept")
        << QStringLiteral("《姓名》\n同学") << true << QStringLiteral("李娜\n同学");
}

void PlaceholderTextTest::filled() {
    QFETCH(QString, text);
    QFETCH(bool, hasFields);
    QFETCH(QString, expected);
    // The second row supplies three values for four field names, which leaves 备注 empty in both
    // records.
    const MergeRecords records = MergeRecords::fromRows(
        {QStringLiteral("姓名"), QStringLiteral("班级"), QStringLiteral("编号"),
         QStringLiteral("备注")},
        {{QStringLiteral("张伟"), QStringLiteral("01"), QStringLiteral("BY-0001")},
         {QStringLiteral("李娜"), QStringLiteral("03"), QStringLiteral("BY-0002")}});
    // The placeholders are found against the field names once, at construction, and hasFields
    // reflects that scan.
    const PlaceholderText placeholders(text, records.fieldNames());
    QCOMPARE(placeholders.hasFields(), hasFields);
    // Record numbers count from 1, so 2 selects the 李娜 row rather than a third row.
    QCOMPARE(placeholders.filled(records, 2), expected);
}

QTEST_APPLESS_MAIN(PlaceholderTextTest)
#include "tst_placeholder_text.moc"

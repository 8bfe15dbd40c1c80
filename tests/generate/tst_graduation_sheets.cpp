// Graduation-certificate mode on real worksheets: the roster preparation, its failures, and the
// whole preparation of the print and statistics sheets, run twice.
#include "base/Failure.h"
#include "base/PendingFailure.h"
#include "base/ScriptedDialogs.h"
#include "generate/AttachmentPreparation.h"
#include "generate/DialogsClassPrompt.h"
#include "generate/GraduationPreparation.h"
#include "office/OfficeHost.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QTest>

using namespace graduation;
using office::CellBlock;
using office::CellValue;

namespace {
// The year that ages are computed against, as in the rules test: a birth in 2005 gives 十九.
constexpr int Year = 2024;
// Twelve roster columns. record fills the first seven, and the five from 性别 on (columns 8 to 12)
// are derived by the preparation, which is why tests read them as row.mid(7).
const QStringList RosterHeader{"班级", "学号", "姓名",   "身份证号", "排序",   "专业",
                               "备注", "性别", "出生年", "出生月",   "出生日", "年龄"};

// An identity number born on birth (YYYYMMDD) whose sex digit is the last digit of serial.
QString identity(const QString& birth, int serial) {
    return QStringLiteral("110101") + birth +
           QStringLiteral("%1").arg(serial % 1000, 3, 10, QLatin1Char('0')) + QLatin1Char('X');
}

// A seven-cell roster row: class, a student number made of "S" and the identity's last six
// characters, name, identity, sort key, a fixed major and an empty remark.
QList<CellValue> record(const CellValue& klass, const QString& name, const QString& id,
                        const CellValue& sortKey) {
    return {klass,   QStringLiteral("S") + id.right(6), name,      id,
            sortKey, QStringLiteral("计算机"),          QVariant()};
}

QList<CellValue> header() {
    QList<CellValue> row;
    for (const QString& text : RosterHeader)
        row << text;
    return row;
}

// Text of each cell, an empty cell giving "", so derived columns compare as plain strings.
QStringList texts(const QList<CellValue>& row) {
    QStringList out;
    for (const CellValue& v : row)
        out << v.toString();
    return out;
}
} // namespace

class GraduationSheetsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<office::OfficeHost> m_host;
    std::unique_ptr<office::SpreadsheetApp> m_app;
    std::unique_ptr<office::Workbook> m_workbook;
    // The three sheets are fetched anew by init for each test's new workbook. cleanup releases
    // them before closing that workbook, while the app is shared across tests.
    std::shared_ptr<office::Worksheet> m_print;
    std::shared_ptr<office::Worksheet> m_roster;
    std::shared_ptr<office::Worksheet> m_stats;
    const NumeralTable m_numerals;

    // A roster sheet holding the header and these records from row 2.
    void writeRoster(const CellBlock& records) {
        m_roster->SetValues(1, 1, {header()});
        // With no records, only the header is written.
        if (!records.isEmpty())
            m_roster->SetValues(2, 1, records);
    }

    // Reads rows first to last over columns 1 to lastColumn, twelve by default so the derived
    // columns are included.
    CellBlock rosterRows(int first, int last, int lastColumn = 12) {
        return m_roster->Values({first, 1, last, lastColumn});
    }

private slots:
    void initTestCase() {
        m_host = office::createLibreOfficeHost();
        m_app = m_host->CreateSpreadsheetApp();
    }

    void init() {
        m_workbook = m_app->WorkbooksAdd();
        m_print = m_workbook->AddWorksheet(QStringLiteral("打印"));
        m_roster = m_workbook->AddWorksheet(QStringLiteral("附件(毕业证专用)"));
        m_stats = m_workbook->AddWorksheet(QStringLiteral("分班统计(毕业证专用)"));
    }

    void cleanup() {
        m_print.reset();
        m_roster.reset();
        m_stats.reset();
        m_workbook->Close(false);
        m_workbook.reset();
    }

    void cleanupTestCase() {
        m_app->Quit();
        m_app.reset();
    }

    // Classes are given as text "2", number 1, text " 1 " and "三班", and two identities carry
    // leading blanks or two extra leading digits. AttachmentPreparation gets last row 6 and twelve
    // columns and reports into failure, so the test goes on to inspect the sheet.
    void preparesTheRoster() {
        writeRoster({
            record(QStringLiteral("2"), "李娜", identity("19991231", 8), "李娜"),
            record(1.0, "张伟", identity("20050312", 3), "张伟"),
            record(QStringLiteral("三班"), "欧阳修", identity("20010101", 1), "欧阳修"),
            record(1.0, "安然", QStringLiteral("  ") + identity("20010615", 2), "安然"),
            record(QStringLiteral(" 1 "), "陈静", QStringLiteral("99") + identity("20020202", 5),
                   "陈静"),
        });
        PendingFailure failure;
        AttachmentPreparation(*m_roster, 6, 12, m_numerals, Year, failure);

        // Classes numeric and sorted, text classes last; within a class by pinyin of column E.
        const CellBlock rows = rosterRows(2, 6);
        QList<CellValue> classes;
        QStringList names;
        for (const auto& row : rows) {
            classes << row[0];
            names << row[2].toString();
        }
        QCOMPARE(classes, (QList<CellValue>{1.0, 1.0, 1.0, 2.0, QStringLiteral("三班")}));
        // In class 1, 安然, 陈静 and 张伟 come in pinyin order of their sort keys, and every
        // two-character name is spaced; 欧阳修 keeps its three characters.
        QCOMPARE(names, (QStringList{"安　然", "陈　静", "张　伟", "李　娜", "欧阳修"}));
        // Identity numbers cut to their last 18 characters, blanks around them gone.
        QCOMPARE(rows[0][3].toString(), identity("20010615", 2));
        QCOMPARE(rows[1][3].toString(), identity("20020202", 5));
        // After the sort, rows[2] is 张伟, rows[3] is 李娜 and rows[0] is 安然, so their derived texts
        // follow them.
        QCOMPARE(texts(rows[2].mid(7)), (QStringList{"男", "二○○五", "三", "十二", "十九"}));
        QCOMPARE(texts(rows[3].mid(7)), (QStringList{"女", "一九九九", "十二", "卅一", "廿五"}));
        QCOMPARE(texts(rows[0].mid(7)), (QStringList{"女", "二○○一", "六", "十五", "廿三"}));
        // The class that is not a number is the step that failed; the sheet is protected again.
        QCOMPARE(failure.number(), FailureNumber::TypeMismatch);
        QVERIFY(m_roster->ProtectContents());
    }

    // The first record already carries a numeric sort key and a sex text in column 8, and the
    // second a numeric key. The preparation changes no cell, leaves the sheet unprotected and
    // reports nothing.
    void preparedRosterIsLeftAlone() {
        QList<CellValue> prepared =
            record(QStringLiteral("2"), "李娜", identity("19991231", 8), 1.0);
        prepared << QStringLiteral("女");
        writeRoster({prepared, record(1.0, "张伟", identity("20050312", 3), 2.0) << QVariant()});
        const CellBlock before = rosterRows(1, 3);
        PendingFailure failure;
        AttachmentPreparation(*m_roster, 3, 12, m_numerals, Year, failure);
        QCOMPARE(rosterRows(1, 3), before);
        QVERIFY(!m_roster->ProtectContents());
        QVERIFY(failure.isEmpty());
    }

    void failingRowStopsTheDerivedColumns_data() {
        QTest::addColumn<QString>("badIdentity");
        QTest::addColumn<QStringList>("badRow"); // derived texts of the failing row
        QTest::addColumn<int>("failureNumber");
        QTest::newRow("month 13") << identity("20051312", 3) << QStringList{"", "", "", "", ""}
                                  << int(FailureNumber::TypeMismatch);
        QTest::newRow("not 18 characters")
            << QStringLiteral("110101050312123") << QStringList{"", "", "", "", ""}
            << int(FailureNumber::TypeMismatch);
        QTest::newRow("born this year")
            << identity("20240101", 3) << QStringList{"男", "二○二四", "一", "一", ""}
            << int(FailureNumber::SubscriptOutOfRange);
    }

    // Records sit in rows 2 to 4, with the bad identity in row 3. Row 2 is derived, row 3 gets
    // what GraduateDetails gives for its outcome, and row 4 gets no derived texts at all. A bad
    // date or a malformed number is reported as TypeMismatch, an age out of range as
    // SubscriptOutOfRange, and the description names row 3.
    void failingRowStopsTheDerivedColumns() {
        QFETCH(QString, badIdentity);
        QFETCH(QStringList, badRow);
        QFETCH(int, failureNumber);
        writeRoster({record(1.0, "张伟", identity("20050312", 3), 1.0),
                     record(1.0, "李娜", badIdentity, 2.0),
                     record(1.0, "王芳", identity("20030303", 4), 3.0)});
        PendingFailure failure;
        AttachmentPreparation(*m_roster, 4, 12, m_numerals, Year, failure);

        const CellBlock rows = rosterRows(2, 4);
        QCOMPARE(texts(rows[0].mid(7)), (QStringList{"男", "二○○五", "三", "十二", "十九"}));
        QCOMPARE(texts(rows[1].mid(7)), badRow);
        QCOMPARE(texts(rows[2].mid(7)), (QStringList{"", "", "", "", ""}));
        QCOMPARE(failure.number(), failureNumber);
        QVERIFY(failure.description().contains(QStringLiteral("第3行")));
        // The steps after the failing routine still ran.
        QCOMPARE(rows[2][2].toString(), QStringLiteral("王　芳"));
        QVERIFY(m_roster->ProtectContents());
    }

    // A blank row and one with data but no class, between the graduates or below them all; the
    // roster's last row is found over all its columns, as the run finds it.
    void rowsWithoutClassBelongToNoClass_data() {
        QTest::addColumn<CellBlock>("records");
        QTest::addColumn<int>("classlessRow");
        QTest::addColumn<int>("blankRow");
        const QList<CellValue> li = record(2.0, "李娜", identity("19991231", 8), "李娜");
        const QList<CellValue> wang = record(QVariant(), "王芳", identity("20030303", 4), "王芳");
        const QList<CellValue> zhang = record(1.0, "张伟", identity("20050312", 3), "张伟");
        QTest::newRow("between the classes")
            << CellBlock{li, QList<CellValue>(7), wang, zhang} << 4 << 3;
        QTest::newRow("below the last class")
            << CellBlock{li, zhang, QList<CellValue>(7), wang} << 5 << 4;
    }
    // The blank row is seven empty cells; the classless row has data but an empty class. The rows
    // expected in the failure text, 4 or 5, are those the records were written to.
    void rowsWithoutClassBelongToNoClass() {
        QFETCH(CellBlock, records);
        QFETCH(int, classlessRow);
        QFETCH(int, blankRow);
        writeRoster(records);
        ScriptedDialogs dialogs;
        dialogs.inputAnswers.enqueue(QStringLiteral("1-2"));
        DialogsClassPrompt prompt(dialogs);
        PendingFailure failure;
        const DataWorkbookSheets sheets{m_print, m_roster, m_stats};
        const QStringList batches = prepareGraduation(sheets, m_roster->LastUsedRow(), 12, prompt,
                                                      failure, m_numerals, Year);

        // Class 1 and class 2 keep their numbers; every graduate of a class is derived.
        QCOMPARE(batches, (QStringList{"000", "011", "022"}));
        const CellBlock rows = rosterRows(2, 5);
        QCOMPARE(rows[0][0], CellValue(1.0));
        QCOMPARE(texts(rows[0].mid(7)), (QStringList{"男", "二○○五", "三", "十二", "十九"}));
        QCOMPARE(rows[1][0], CellValue(2.0));
        QCOMPARE(texts(rows[1].mid(7)), (QStringList{"女", "一九九九", "十二", "卅一", "廿五"}));
        // Only the two classed graduates reach the print sheet, in rows 2 and 3, with their spaced
        // names in column 3. The statistics list each class with a count of one.
        QCOMPARE(m_print->LastRowInColumn(1), 3);
        QCOMPARE(m_print->Values({2, 3, 3, 3}),
                 (CellBlock{{QStringLiteral("张　伟")}, {QStringLiteral("李　娜")}}));
        QCOMPARE(m_stats->Values({2, 1, 3, 2}), (CellBlock{{1.0, 1.0}, {2.0, 1.0}}));
        // The row with data but no class is named; the blank row is not.
        QVERIFY2(failure.description().contains(QStringLiteral("第%1行没有班级").arg(classlessRow)),
                 qPrintable(failure.description()));
        QVERIFY(!failure.description().contains(QStringLiteral("第%1行").arg(blankRow)));
    }

    void workedExampleAndASecondRun() {
        // Classes of 30, 25 and 40 graduates, written unsorted with class numbers as text.
        CellBlock records;
        const int sizes[] = {30, 25, 40};
        // Classes are written in the order 3, 2, 1. Serials klass*100 + i keep every identity
        // distinct, for example 305 for the sixth graduate of class 3, and the sort keys are i.
        for (int klass = 3; klass >= 1; --klass)
            for (int i = 0; i < sizes[klass - 1]; ++i)
                records << record(QString::number(klass), QStringLiteral("学生%1").arg(i),
                                  identity("20030101", klass * 100 + i), double(i));
        writeRoster(records);

        ScriptedDialogs dialogs;
        for (const char* answer : {"3;1", "3，1"})
            dialogs.inputAnswers.enqueue(QString::fromUtf8(answer));
        DialogsClassPrompt prompt(dialogs);
        PendingFailure failure;
        const DataWorkbookSheets sheets{m_print, m_roster, m_stats};
        // 96 is the last roster row: the header plus 95 records.
        QStringList batches = prepareGraduation(sheets, 96, 12, prompt, failure, m_numerals, Year);
        QVERIFY2(failure.isEmpty(), qPrintable(failure.description()));
        QCOMPARE(batches, (QStringList{"000", "0340", "0170"}));
        // The entry it cannot read is explained before the prompt comes back.
        QCOMPARE(dialogs.shown.size(), 3);
        QCOMPARE(dialogs.messages(), QStringList{invalidClassSelectionText("3;1")});

        // Header, class 3 in rows 2 to 41, class 1 in rows 42 to 71, nothing below.
        QCOMPARE(m_print->Values({1, 1, 1, 12}).first(), header());
        // After sorting, class 3 is roster rows 57 to 96 and class 1 is rows 2 to 31. They are
        // copied whole to print rows 2 to 41 and 42 to 71.
        QCOMPARE(m_print->Values({2, 1, 41, 12}), rosterRows(57, 96));
        QCOMPARE(m_print->Values({42, 1, 71, 12}), rosterRows(2, 31));
        QCOMPARE(m_print->LastRowInColumn(1), 71);
        // The statistics end with a total row whose class cell is empty: 40 + 30 = 70.
        QCOMPARE(m_stats->Values({1, 1, 4, 2}),
                 (CellBlock{{QStringLiteral("班级"), QStringLiteral("人数")},
                            {3.0, 40.0},
                            {1.0, 30.0},
                            {QVariant(), 70.0}}));

        // One class per page: class 3 over two pages, class 1 on the third.
        QCOMPARE(m_print->ManualRowPageBreaks(), (QList<int>{22, 42}));
        // The header row is 20 high, class 3 rows 22 and class 1 rows 15, the same heights the
        // page split gives for 40 and 30 rows. Row 72, the first below the data, is 16.
        QCOMPARE(m_print->RowHeight(1), 20.0);
        QCOMPARE(m_print->RowHeight(2), 22.0);
        QCOMPARE(m_print->RowHeight(41), 22.0);
        QCOMPARE(m_print->RowHeight(42), 15.0);
        QCOMPARE(m_print->RowHeight(72), 16.0);
        const office::WorksheetPageSetup setup = m_print->PageSetup();
        // Margins are compared in hundredths of a point: left 2 cm and header 1 cm, at 72 points
        // per inch and 2.54 cm per inch.
        QCOMPARE(qRound(setup.leftMargin * 100), qRound(2 * 72 / 2.54 * 100));
        QCOMPARE(qRound(setup.headerMargin * 100), qRound(72 / 2.54 * 100));
        QVERIFY(setup.centerHorizontally);
        QVERIFY(m_print->ProtectContents());

        // The next run finds both sheets protected and the roster prepared.
        const CellBlock roster = rosterRows(1, 96);
        for (const char* answer : {"2"})
            dialogs.inputAnswers.enqueue(QString::fromUtf8(answer));
        // The same prompt and failure as the first run are used; the answer "2" picks class 2
        // alone.
        batches = prepareGraduation(sheets, 96, 12, prompt, failure, m_numerals, Year);
        QVERIFY2(failure.isEmpty(), qPrintable(failure.description()));
        QCOMPARE(batches, (QStringList{"000", "0225"}));
        // The prepared roster is not changed again.
        QCOMPARE(rosterRows(1, 96), roster);
        QCOMPARE(m_print->Values({2, 1, 26, 12}), rosterRows(32, 56));
        // Rows the first run printed below row 26 are gone, and the statistics' fourth row is
        // cleared. The 25 rows fit one page, so there is no break and the rows are 18 high.
        QCOMPARE(m_print->LastRowInColumn(1), 26);
        QCOMPARE(m_stats->Values({1, 1, 4, 2}),
                 (CellBlock{{QStringLiteral("班级"), QStringLiteral("人数")},
                            {2.0, 25.0},
                            {QVariant(), 25.0},
                            {QVariant(), QVariant()}}));
        QCOMPARE(m_print->ManualRowPageBreaks(), QList<int>{});
        QCOMPARE(m_print->RowHeight(2), 18.0);
    }
};

QTEST_GUILESS_MAIN(GraduationSheetsTest)
#include "tst_graduation_sheets.moc"

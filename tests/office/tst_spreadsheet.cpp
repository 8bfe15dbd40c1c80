// The spreadsheet application over Calc, against the real LibreOffice: one office for all.
#include "FailureOf.h"
#include "base/Failure.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using office::CellBlock;
using office::CellRange;
using office::Workbook;
using office::Worksheet;

namespace {

// Sheet names every test gets from init. All are non-ASCII and two hold parentheses, so each save
// and reopen also checks that such names survive the .xls format.
const QString kPrintSheet = QStringLiteral("打印");
const QString kAttachmentSheet = QStringLiteral("附件(毕业证专用)");
const QString kStatsSheet = QStringLiteral("分班统计(毕业证专用)");

} // namespace

// One office host and spreadsheet app serve the whole run: initTestCase makes them and
// cleanupTestCase quits them. For each test function, init makes a fresh workbook with the three
// sheets and points m_sheet at the print sheet, and cleanup closes it unsaved.
class SpreadsheetTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void chineseSheetsAndValuesSurviveXls();
    void lastRowAndColumn_data();
    void lastRowAndColumn();
    void blocksAndDisplayedTexts();
    void sortsChineseNamesByPinyin();
    void protectedSheetRefusesWrites();
    void rowHeightsPageBreaksAndPageSetupSurviveXls();
    void lookupAndFileFailures();

private:
    // Saves the workbook as .xls, closes it and opens the file again.
    void reopen();

    // Declared before m_app, so it is destroyed after it and the app never outlives its host.
    std::unique_ptr<office::OfficeHost> m_host;
    std::unique_ptr<office::SpreadsheetApp> m_app;
    QTemporaryDir m_dir;
    std::unique_ptr<Workbook> m_workbook;
    // Points into m_workbook. It is reset before the workbook is closed or replaced, and reopen
    // looks it up again by name.
    std::shared_ptr<Worksheet> m_sheet;
    // Set by init to a file in m_dir named after the running test function, so no two tests save
    // to the same file.
    QString m_path;
};

void SpreadsheetTest::initTestCase() {
    m_host = office::createLibreOfficeHost();
    m_app = m_host->CreateSpreadsheetApp();
    m_app->SetScreenUpdating(false);
    m_app->SetVisible(false);
}

// Drops the sheet and workbook before Quit, then checks that quitting left no office running.
void SpreadsheetTest::cleanupTestCase() {
    m_sheet.reset();
    m_workbook.reset();
    m_app->Quit();
    QVERIFY(!office::runningOffice());
}

void SpreadsheetTest::init() {
    // For the first test this gives chineseSheetsAndValuesSurviveXls-套打数据.xls, which also puts
    // non-ASCII text into the saved path.
    m_path = m_dir.filePath(QStringLiteral("%1-套打数据.xls").arg(QTest::currentTestFunction()));
    m_workbook = m_app->WorkbooksAdd();
    m_workbook->AddWorksheet(kPrintSheet);
    m_workbook->AddWorksheet(kAttachmentSheet);
    m_workbook->AddWorksheet(kStatsSheet);
    m_sheet = m_workbook->Worksheets(kPrintSheet);
}

// Resets the sheet first, since it belongs to the workbook. A test that already closed and reset
// the workbook leaves nothing to close; otherwise the changes are discarded.
void SpreadsheetTest::cleanup() {
    m_sheet.reset();
    if (m_workbook)
        m_workbook->Close(false);
    m_workbook.reset();
}

void SpreadsheetTest::reopen() {
    // Taken before the close, because m_sheet belongs to the workbook being closed; the reopened
    // workbook is searched by this name.
    const QString name = m_sheet->Name();
    m_workbook->SaveAs(m_path);
    QCOMPARE(m_workbook->FullName(), QDir::toNativeSeparators(m_path));
    m_workbook->Close(false);
    m_workbook = m_app->WorkbooksOpen(m_path);
    m_sheet = m_workbook->Worksheets(name);
}

void SpreadsheetTest::chineseSheetsAndValuesSurviveXls() {
    m_sheet->SetValue(1, 1, QStringLiteral("班级"));
    m_sheet->SetValue(1, 2, QStringLiteral("身份证号"));
    // An integer, a numeric-looking string, an 18-digit text and a fraction. After the reopen, the
    // integer reads back as the double 3.0, the string "3" stays a string, and the long text is
    // read through Text.
    m_sheet->SetValue(2, 1, 3);
    m_sheet->SetValue(2, 2, QStringLiteral("110101200503121234"));
    m_sheet->SetValue(3, 1, QStringLiteral("3"));
    m_sheet->SetValue(3, 2, 2.5);
    reopen();

    const QStringList names = m_workbook->WorksheetNames();
    QVERIFY(names.contains(kPrintSheet) && names.contains(kAttachmentSheet) &&
            names.contains(kStatsSheet));
    QCOMPARE(m_sheet->Value(1, 1), QVariant(QStringLiteral("班级")));
    QCOMPARE(m_sheet->Value(2, 1), QVariant(3.0));
    QCOMPARE(m_sheet->Value(3, 1), QVariant(QStringLiteral("3"))); // text stays text
    QCOMPARE(m_sheet->Text(2, 2), QStringLiteral("110101200503121234"));
    QCOMPARE(m_sheet->Value(3, 2), QVariant(2.5));
    // Row 4 was never written, so the empty cell gives an invalid QVariant and an empty Text.
    QVERIFY(!m_sheet->Value(4, 1).isValid());
    QCOMPARE(m_sheet->Text(4, 1), QString());

    // Close(true) writes the workbook back under its own name and leaves nothing beside it.
    m_sheet->SetValue(5, 1, QStringLiteral("补充"));
    // Owner read-write plus group read, set before Close(true) replaces the file.
    const auto permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(m_path, permissions));
    m_workbook->Close(true);
    // 0x7077 keeps Qt's owner, group and other bits and leaves out the user bits, which depend on
    // who runs the test.
    QCOMPARE(QFile::permissions(m_path) & 0x7077, permissions); // the replaced file keeps them
    m_workbook = m_app->WorkbooksOpen(m_path);
    QCOMPARE(m_workbook->Worksheets(kPrintSheet)->Value(5, 1), QVariant(QStringLiteral("补充")));
    // Hidden files are listed too, so a leftover whose name starts with .~stencilry is found.
    QCOMPARE(
        QDir(m_dir.path()).entryList({QStringLiteral(".~stencilry*")}, QDir::Files | QDir::Hidden),
        QStringList());
}

// Each QPoint is (column, row), so {200, 7} fills column 200 of row 7. An empty sheet answers 1
// for all three, and so does an empty row 1, as in the last two rows.
void SpreadsheetTest::lastRowAndColumn_data() {
    QTest::addColumn<QList<QPoint>>("filled"); // (column, row)
    QTest::addColumn<int>("lastRowOfA");
    QTest::addColumn<int>("lastColumnOfRow1");
    QTest::addColumn<int>("lastUsedRow");
    QTest::newRow("empty sheet") << QList<QPoint>{} << 1 << 1 << 1;
    QTest::newRow("header only") << QList<QPoint>{{1, 1}, {2, 1}, {3, 1}} << 1 << 3 << 1;
    QTest::newRow("gap in header") << QList<QPoint>{{1, 1}, {4, 1}} << 1 << 4 << 1;
    QTest::newRow("other column longer") << QList<QPoint>{{1, 1}, {1, 5}, {2, 9}} << 5 << 1 << 9;
    QTest::newRow("gap in column A") << QList<QPoint>{{1, 2}, {1, 40}} << 40 << 1 << 40;
    // LastRowInColumn(1) ignores column 200, while LastUsedRow takes the lowest filled row in any
    // column: 3 against 7 here.
    QTest::newRow("far column longer") << QList<QPoint>{{1, 3}, {200, 7}} << 3 << 1 << 7;
}

void SpreadsheetTest::lastRowAndColumn() {
    QFETCH(QList<QPoint>, filled);
    QFETCH(int, lastRowOfA);
    QFETCH(int, lastColumnOfRow1);
    QFETCH(int, lastUsedRow);
    // SetValue takes the row first, hence y before x.
    for (const QPoint& cell : filled)
        m_sheet->SetValue(cell.y(), cell.x(), QStringLiteral("x"));
    QCOMPARE(m_sheet->LastRowInColumn(1), lastRowOfA);
    QCOMPARE(m_sheet->LastColumnInRow(1), lastColumnOfRow1);
    QCOMPARE(m_sheet->LastUsedRow(), lastUsedRow);
    QVERIFY(m_sheet->RowsCount() >= 65536);
    QVERIFY(m_sheet->ColumnsCount() >= 256);
}

void SpreadsheetTest::blocksAndDisplayedTexts() {
    const CellBlock block = {
        {QStringLiteral("姓名"), QStringLiteral("班级"), QStringLiteral("分数")},
        {QStringLiteral("张三"), 1.0, 90.5},
        {QStringLiteral("李四"), QVariant(), 88.0},
    };
    // Ranges are (first row, first column, last row, last column). The 3-by-3 block written at (2,
    // 2) fills rows and columns 2 to 4, and cell (3, 3) holds its 1.0.
    m_sheet->SetValues(2, 2, block);
    QCOMPARE(m_sheet->Values({2, 2, 4, 4}), block);
    QCOMPARE(m_sheet->Value(3, 3), QVariant(1.0));
    // Texts gives the displayed form: 1.0 shows as "1", 88.0 as "88", and the empty cell as an
    // empty string.
    QCOMPARE(
        m_sheet->Texts({3, 2, 4, 4}),
        (QList<QStringList>{{QStringLiteral("张三"), QStringLiteral("1"), QStringLiteral("90.5")},
                            {QStringLiteral("李四"), QString(), QStringLiteral("88")}}));

    // Clears row 3 only, so column 2 still ends at row 4, where 李四 stands.
    m_sheet->ClearContents({3, 2, 3, 4});
    QCOMPARE(m_sheet->LastRowInColumn(2), 4);
    QVERIFY(!m_sheet->Value(3, 2).isValid());
    // Empty values empty the cells they are written over.
    m_sheet->SetValues(4, 2, {{QVariant(), QString()}});
    // The empty QVariant, the empty QString and this call empty all of row 4. Column 2 then ends
    // at its header in row 2, and row 4 answers 1.
    m_sheet->SetValue(4, 4, QString());
    QCOMPARE(m_sheet->LastRowInColumn(2), 2);
    QCOMPARE(m_sheet->LastColumnInRow(4), 1);

    // Class numbers typed as text become numbers once the column is General and +0 is applied.
    m_sheet->SetColumnsNumberFormatGeneral(1, 1);
    // The number is written after the column is set to General, and after the reopen it still
    // displays as "3".
    m_sheet->SetValue(2, 1, 3.0);
    reopen();
    QCOMPARE(m_sheet->Text(2, 1), QStringLiteral("3"));
    // 2.54 cm is one inch, which is 72 points, so the conversion must come out as 72.
    QCOMPARE(m_app->CentimetersToPoints(2.54), 72.0);
}

void SpreadsheetTest::sortsChineseNamesByPinyin() {
    // Column A: class; E: name; sorted by class, then by name in pinyin order.
    const QStringList names = {QStringLiteral("赵敏"), QStringLiteral("张伟"),
                               QStringLiteral("安然"), QStringLiteral("王芳"),
                               QStringLiteral("陈静"), QStringLiteral("白雪"),
                               QStringLiteral("刘洋"), QStringLiteral("曾毅")};
    const QList<double> classes = {2, 1, 2, 1, 1, 2, 1, 2};
    CellBlock block = {{QStringLiteral("班级"), QStringLiteral("B"), QStringLiteral("C"),
                        QStringLiteral("D"), QStringLiteral("姓名")}};
    // Each data row holds the class in A, its original position i + 1 in B, empty C and D, and the
    // name in E.
    for (int i = 0; i < names.size(); ++i)
        block << QList<QVariant>{classes[i], i + 1.0, QVariant(), QVariant(), names[i]};
    m_sheet->SetValues(1, 1, block);

    // Sorts rows 1 to 9 over columns 1 to 7, by class and then by name, both ascending. The last
    // argument true keeps row 1 in place.
    m_sheet->Sort({1, 1, 9, 7}, {{1, true}, {5, true}}, true);

    QStringList sorted;
    // Reads column E of rows 2 to 9: class 1's four names, then class 2's, each group in pinyin
    // order.
    for (const auto& row : m_sheet->Values({2, 5, 9, 5}))
        sorted << row[0].toString();
    QCOMPARE(sorted,
             (QStringList{QStringLiteral("陈静"), QStringLiteral("刘洋"), QStringLiteral("王芳"),
                          QStringLiteral("张伟"), QStringLiteral("安然"), QStringLiteral("白雪"),
                          QStringLiteral("曾毅"), QStringLiteral("赵敏")}));
    QCOMPARE(m_sheet->Value(1, 5), QVariant(QStringLiteral("姓名"))); // the header stays on top
    // 陈静 was the fifth name, so its original position 5 in column B moved up with it.
    QCOMPARE(m_sheet->Value(2, 2), QVariant(5.0));                    // rows move whole
    // Key column 5 lies outside the sorted columns 1 to 3, so the sort fails with 1004.
    QCOMPARE(failureOf([&] { m_sheet->Sort({1, 1, 9, 3}, {{5, true}}, true); }), 1004);
}

void SpreadsheetTest::protectedSheetRefusesWrites() {
    m_sheet->SetValue(1, 1, QStringLiteral("原值"));
    m_sheet->Protect();
    QVERIFY(m_sheet->ProtectContents());
    QVERIFY(!m_workbook->Worksheets(kStatsSheet)->ProtectContents());

    // Every kind of write below must fail with 1004 on the protected sheet and leave the original
    // value in place.
    QCOMPARE(failureOf([&] { m_sheet->SetValue(1, 1, QStringLiteral("新值")); }), 1004);
    QCOMPARE(failureOf([&] { m_sheet->SetValues(1, 1, {{1.0}}); }), 1004);
    QCOMPARE(failureOf([&] { m_sheet->ClearContents({1, 1, 1, 1}); }), 1004);
    QCOMPARE(failureOf([&] { m_sheet->Sort({1, 1, 2, 1}, {{1, true}}, false); }), 1004);
    QCOMPARE(failureOf([&] { m_sheet->SetRowHeight(1, 1, 30); }), 1004);
    QCOMPARE(failureOf([&] { m_sheet->SetAllRowsHeight(30); }), 1004);
    QCOMPARE(failureOf([&] { m_sheet->AddRowPageBreak(5); }), 1004);
    QCOMPARE(m_sheet->Value(1, 1), QVariant(QStringLiteral("原值")));

    reopen(); // protection is saved with the workbook
    QVERIFY(m_sheet->ProtectContents());
    QCOMPARE(failureOf([&] { m_sheet->SetValue(1, 1, QStringLiteral("新值")); }), 1004);
    m_sheet->Unprotect();
    QVERIFY(!m_sheet->ProtectContents());
    m_sheet->SetValue(1, 1, QStringLiteral("新值"));
    QCOMPARE(m_sheet->Value(1, 1), QVariant(QStringLiteral("新值")));
}

void SpreadsheetTest::rowHeightsPageBreaksAndPageSetupSurviveXls() {
    auto other = m_workbook->Worksheets(kStatsSheet);
    // Taken before any change, so the final checks can show that this sheet's page setup was not
    // touched.
    const office::WorksheetPageSetup otherBefore = other->PageSetup();

    m_sheet->SetAllRowsHeight(16);
    // All rows get 16 points, then row 1 gets 20 and rows 42 to 66 get 18. After the reopen, rows
    // 41 and 67 still read 16.
    m_sheet->SetRowHeight(1, 1, 20);
    m_sheet->SetRowHeight(42, 66, 18);
    QCOMPARE(failureOf([&] { m_sheet->SetRowHeight(2, 2, 460); }),
             1004); // above the 409-point limit
    // Breaks are cleared before two are added, so the saved list is exactly rows 22 and 42.
    m_sheet->ResetAllPageBreaks();
    m_sheet->AddRowPageBreak(22);
    m_sheet->AddRowPageBreak(42);
    // A new sheet's footer stands 2 cm from the edge, as far as the bottom margin set below.
    const double footerBefore = m_sheet->PageSetup().footerMargin;
    QVERIFY2(qAbs(footerBefore - m_app->CentimetersToPoints(2)) < 0.1,
             qPrintable(QString::number(footerBefore)));
    const double twoCm = m_app->CentimetersToPoints(2);
    // footerMargin is left at the struct's default. The checks after the reopen expect the footer
    // where it was before this setup.
    office::WorksheetPageSetup setup;
    setup.leftMargin = setup.rightMargin = setup.topMargin = setup.bottomMargin = twoCm;
    setup.headerMargin = m_app->CentimetersToPoints(1);
    setup.centerHorizontally = true;
    m_sheet->ApplyPageSetup(setup);
    m_sheet->SetPaperSizeA4();
    reopen();

    QCOMPARE(m_sheet->RowHeight(1), 20.0);
    QCOMPARE(m_sheet->RowHeight(2), 16.0);
    QCOMPARE(m_sheet->RowHeight(41), 16.0);
    QCOMPARE(m_sheet->RowHeight(42), 18.0);
    QCOMPARE(m_sheet->RowHeight(67), 16.0);
    QCOMPARE(m_sheet->ManualRowPageBreaks(), (QList<int>{22, 42}));
    const office::WorksheetPageSetup read = m_sheet->PageSetup();
    for (double margin : {read.leftMargin, read.rightMargin, read.topMargin, read.bottomMargin})
        QVERIFY2(qAbs(margin - twoCm) < 0.1, qPrintable(QString::number(margin)));
    QVERIFY2(qAbs(read.headerMargin - setup.headerMargin) < 0.1,
             qPrintable(QString::number(read.headerMargin)));
    QVERIFY2(qAbs(read.footerMargin - footerBefore) < 0.1,
             qPrintable(QString::number(read.footerMargin)));
    QVERIFY(read.centerHorizontally);
    // Page setup belongs to one sheet.
    QVERIFY(!m_workbook->Worksheets(kStatsSheet)->PageSetup().centerHorizontally);
    QCOMPARE(m_workbook->Worksheets(kStatsSheet)->PageSetup().leftMargin, otherBefore.leftMargin);

    m_sheet->ResetAllPageBreaks();
    QCOMPARE(m_sheet->ManualRowPageBreaks(), QList<int>());
}

void SpreadsheetTest::lookupAndFileFailures() {
    // A missing sheet name fails with 9. A lookup that differs only in case finds the sheet and
    // keeps its stored spelling.
    QCOMPARE(failureOf([&] { m_workbook->Worksheets(QStringLiteral("打印2")); }), 9);
    m_workbook->AddWorksheet(QStringLiteral("Roster"));
    QCOMPARE(m_workbook->Worksheets(QStringLiteral("roster"))->Name(), QStringLiteral("Roster"));
    // A missing file for WorkbooksOpen and a missing folder for SaveAs each fail with their own
    // number.
    QCOMPARE(failureOf(
                 [&] { m_app->WorkbooksOpen(m_dir.filePath(QStringLiteral("没有这个文件.xls"))); }),
             5174);
    QCOMPARE(failureOf([&] {
                 m_workbook->SaveAs(m_dir.filePath(QStringLiteral("没有的文件夹/套打数据.xls")));
             }),
             5152);
    // Adding a name that already exists fails with 1004, and so does row 0, since rows count from
    // 1.
    QCOMPARE(failureOf([&] { m_workbook->AddWorksheet(kPrintSheet); }), 1004);
    QCOMPARE(failureOf([&] { m_sheet->Value(0, 1); }), 1004);
    QCOMPARE(failureOf([&] { m_workbook->Close(true); }),
             1004); // never saved: no name to save under

    // Once the workbook is closed, its sheet fails with 462. The pointer is then reset so cleanup
    // finds nothing to close.
    m_workbook->Close(false);
    QCOMPARE(failureOf([&] { m_sheet->Value(1, 1); }), 462);
    m_workbook.reset();
}

QTEST_GUILESS_MAIN(SpreadsheetTest)
#include "tst_spreadsheet.moc"

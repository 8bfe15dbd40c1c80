// Which print-sheet records a graduation run did not write, and the copy of the workbook made
// before they are rewritten: its name beside the workbook, never over another file.
#include "base/Failure.h"
#include "generate/PrintSheetBackup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using graduation::backupPathFor;
using graduation::backUpWorkbook;
using graduation::recordsNotFromRoster;

Q_DECLARE_METATYPE(office::CellBlock)

namespace {
// One fixed time is used for every backup name, so the expected file names are known; its seconds
// never appear in them.
const QDateTime When(QDate(2026, 12, 14), QTime(10, 30, 59));

// Builds a CellBlock from rows given as lists of values, first row first.
office::CellBlock rows(const QList<QVariantList>& values) {
    office::CellBlock block;
    for (const QVariantList& row : values)
        block.append(row);
    return block;
}
} // namespace

class PrintSheetBackupTest : public QObject {
    Q_OBJECT

private slots:
    void recordsNotFromTheRoster_data();
    void recordsNotFromTheRoster();
    void copyBesideTheWorkbook();
    void copyNeverReplacesAFile();
    void unreadableWorkbookIsNoCopy();
};

void PrintSheetBackupTest::recordsNotFromTheRoster_data() {
    QTest::addColumn<office::CellBlock>("print");
    QTest::addColumn<int>("foreign");
    const QVariantList header{"班级", "学号", "姓名"};
    // Roster rows as a graduation run copies them: numbers stay numbers.
    const QVariantList zhang{3.0, "0301", "张　三"};
    const QVariantList li{1.0, "0101", "李　四"};
    QTest::newRow("empty sheet") << office::CellBlock{} << 0;
    QTest::newRow("header only") << rows({header}) << 0;
    // The roster holds these two rows in the other order, so matching does not depend on row
    // order; the trailing row of empty values is not counted.
    QTest::newRow("the last graduation run's records")
        << rows({header, zhang, li, {QVariant(), QVariant()}}) << 0;
    // A row missing from the roster counts once, whatever rows surround it.
    QTest::newRow("a record of the clerk's among them")
        << rows({header, zhang, {"", "0999", "王五"}, li}) << 1;
    // This row has the same class and number as a roster row but another name, so it counts as
    // foreign rather than matching by its number.
    QTest::newRow("a graduate whose record was changed by hand")
        << rows({header, {3.0, "0301", "张三丰"}}) << 1;
    // The first row is taken as the header whatever it says, so only the two rows under it are
    // counted.
    QTest::newRow("the clerk's own sheet, another header")
        << rows({{"姓名", "奖项"}, {"王五", "一等奖"}, {"赵六", "二等奖"}}) << 2;
}

void PrintSheetBackupTest::recordsNotFromTheRoster() {
    QFETCH(office::CellBlock, print);
    QFETCH(int, foreign);
    const office::CellBlock roster =
        rows({{"班级", "学号", "姓名"}, {1.0, "0101", "李　四"}, {3.0, "0301", "张　三"}});
    QCOMPARE(recordsNotFromRoster(print, roster), foreign);
}

void PrintSheetBackupTest::copyBesideTheWorkbook() {
    QTemporaryDir folder;
    const QString workbook = folder.filePath(QStringLiteral("套打数据.xls"));
    QFile file(workbook);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(QByteArray("\xD0\xCF\x11\xE0 the clerk's records", 25)) == 25);
    file.close();
    // backUpWorkbook returns the copy's path with native separators. The name is the workbook's
    // base name, a backup tag, When's date and time to the minute, then the original suffix.
    const QString copy = backUpWorkbook(workbook, When);
    QCOMPARE(copy, QDir::toNativeSeparators(
                       folder.filePath(QStringLiteral("套打数据-备份-20261214-1030.xls"))));
    QFile copied(copy);
    QVERIFY(copied.open(QIODevice::ReadOnly));
    QCOMPARE(copied.readAll(), QByteArray("\xD0\xCF\x11\xE0 the clerk's records", 25));
    // Nothing else is left beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{QStringLiteral("套打数据-备份-20261214-1030.xls"),
                          QStringLiteral("套打数据.xls")}));
}

void PrintSheetBackupTest::copyNeverReplacesAFile() {
    QTemporaryDir folder;
    const QDir dir(folder.path());
    const QString workbook = dir.filePath(QStringLiteral("套打数据.xls"));
    // Creating the plain name and the -2 name leaves -3 as the first free one.
    for (const QString& name : {QStringLiteral("套打数据-备份-20261214-1030.xls"),
                                QStringLiteral("套打数据-备份-20261214-1030-2.xls")}) {
        QFile taken(dir.filePath(name));
        QVERIFY(taken.open(QIODevice::WriteOnly));
    }
    // backupPathFor only picks the name: the workbook itself need not exist, and the path is
    // compared without native separators.
    QCOMPARE(backupPathFor(workbook, When),
             dir.filePath(QStringLiteral("套打数据-备份-20261214-1030-3.xls")));
}

void PrintSheetBackupTest::unreadableWorkbookIsNoCopy() {
    QTemporaryDir folder;
    bool thrown = false;
    try {
        // The workbook was never written, so reading it fails; the failure must arrive as a
        // Failure and leave no file behind.
        backUpWorkbook(folder.filePath(QStringLiteral("套打数据.xls")), When);
    } catch (const Failure&) {
        thrown = true;
    }
    QVERIFY(thrown);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

QTEST_GUILESS_MAIN(PrintSheetBackupTest)
#include "tst_print_sheet_backup.moc"

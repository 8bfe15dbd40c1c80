// The words of a failed run: the office's internals never reach the clerk, and a fault of the
// program keeps the run-time error report.
#include "ClerkMistakes.h"
#include "TestFiles.h"
#include "WordSixDocument.h"
#include "base/OfficeInternals.h"
#include "base/PendingFailure.h"
#include "generate/InputFileCheck.h"
#include "generate/RunFailure.h"

#include <QTemporaryDir>
#include <QTest>

class RunFailureTest : public QObject {
    Q_OBJECT
private slots:
    void withoutOfficeInternals_data();
    void withoutOfficeInternals();
    void programFaultKeepsTheReport();
    void everyCauseEndsWithItsNumber_data();
    void everyCauseEndsWithItsNumber();
    void oldFormatIsWhatTheOfficeCannotOpen_data();
    void oldFormatIsWhatTheOfficeCannotOpen();
};

void RunFailureTest::withoutOfficeInternals_data() {
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("shown");
    // Each row pairs a description with what the clerk is shown. Bracketed office internals, such
    // as source locations, exception names and I/O error codes, are cut along with their
    // full-width brackets.
    QTest::newRow("source location")
        << QStringLiteral("命令失败（at ./sw/source/core/unocore/unostyle.cxx:897）")
        << QStringLiteral("命令失败");
    QTest::newRow("exception name")
        << QStringLiteral("应用程序定义或对象定义错误（com.sun.star.uno.RuntimeException）")
        << QStringLiteral("应用程序定义或对象定义错误");
    QTest::newRow("I/O error code")
        << QStringLiteral("无法保存文件（SfxBaseModel::impl_store <file:///tmp/a.doc> failed: "
                          "0xc10(Error Area:Io Class:Write Code:16)）")
        << QStringLiteral("无法保存文件");
    // Every such bracket is cut, not only the last one.
    QTest::newRow("two brackets of internals")
        << QStringLiteral("命令失败（x.cxx:1）（at ./sc/source/a.cxx:2）")
        << QStringLiteral("命令失败");
    // A bracket holding a plain path is kept, so the clerk still sees which folder was refused.
    QTest::newRow("a path we name stays") << QStringLiteral("拒绝的权限（/home/clerk/输出）")
                                          << QStringLiteral("拒绝的权限（/home/clerk/输出）");
    QTest::newRow("our own words stay") << QStringLiteral("类型不匹配：第5行身份证号不是18位")
                                        << QStringLiteral("类型不匹配：第5行身份证号不是18位");
    // When the internals are all there is, a fixed message stands in rather than an empty text.
    QTest::newRow("nothing but internals")
        << QStringLiteral("at ./sw/source/x.cxx:1") << QStringLiteral("办公软件内部错误");
}

void RunFailureTest::withoutOfficeInternals() {
    QFETCH(QString, description);
    QFETCH(QString, shown);
    QCOMPARE(::withoutOfficeInternals(description), shown);
}

void RunFailureTest::programFaultKeepsTheReport() {
    // With no cause set, the failure counts as a program fault. Its text keeps the run-time error
    // number and the cleaned description, then asks the clerk to contact the author on a second
    // line after CRLF.
    RunFailure failure;
    failure.number = 4198;
    failure.description =
        QStringLiteral("命令失败（at ./sw/source/core/unocore/unostyle.cxx:897）");
    QCOMPARE(failure.text(), QStringLiteral("运行时错误：4198-命令失败\r\n请联系作者！"));
}

void RunFailureTest::everyCauseEndsWithItsNumber_data() {
    QTest::addColumn<int>("cause");
    // Each listed cause gets a row named by its numeric value; a cause left off this list is not
    // checked.
    for (const RunFailureCause cause :
         {RunFailureCause::MissingSheet, RunFailureCause::NoRecords,
          RunFailureCause::PasswordProtected, RunFailureCause::Damaged, RunFailureCause::OldFormat,
          RunFailureCause::Locked, RunFailureCause::OutputNotWritable,
          RunFailureCause::OutputDiskFull, RunFailureCause::OutputUnusable,
          RunFailureCause::WorkbookNotSaved, RunFailureCause::OfficeCannotStart,
          RunFailureCause::OfficeStopped})
        QTest::newRow(qPrintable(QString::number(int(cause)))) << int(cause);
}

// What went wrong, what to do, then the number: never the request to call the author.
void RunFailureTest::everyCauseEndsWithItsNumber() {
    QFETCH(int, cause);
    RunFailure failure;
    failure.cause = RunFailureCause(cause);
    failure.number = 424;
    // The description carries a source location, which the third check requires to be gone from
    // every cause's text.
    failure.description = QStringLiteral("缺少对象（at ./sc/source/ui/docshell/docsh.cxx:1）");
    failure.file = QStringLiteral("/home/clerk/套打数据.xls");
    failure.sheet = QStringLiteral("打印");
    const QString text = failure.text();
    // Every cause's message must close with a full stop and the error number in brackets.
    QVERIFY2(text.endsWith(QStringLiteral("。（错误 424）")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("请联系作者")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("docsh")), qPrintable(text));
}

// A template the merge failed on is called an old format only when the office cannot open that
// format at all: Word 2 is, Word 6.0 and Word 95 are not (their templates merge).
void RunFailureTest::oldFormatIsWhatTheOfficeCannotOpen_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("old");
    // Builds a minimal document in the format given by formatNumber, with one paragraph and one
    // framed placeholder, and returns its bytes.
    const auto wordSix = [](std::uint16_t formatNumber) {
        WordSixDocument document;
        document.formatNumber = formatNumber;
        document.paragraphs = {QStringLiteral("毕业证书")};
        document.framedText = QStringLiteral("《姓名》");
        return document.bytes();
    };
    // The first row's document must be judged old; the two built by wordSix, one per formatNumber,
    // must not.
    QTest::newRow("Word 2") << ClerkMistakes::word2Document() << true;
    QTest::newRow("Word 6.0") << wordSix(101) << false;
    QTest::newRow("Word 95") << wordSix(104) << false;
}

void RunFailureTest::oldFormatIsWhatTheOfficeCannotOpen() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, old);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("套打模板.doc"));
    // The check reads a file by path, so the bytes are written into a temporary folder first.
    QVERIFY(writeTestFile(path, bytes));
    QCOMPARE(InputFileCheck::isOldOfficeFormat(path), old);
}

QTEST_GUILESS_MAIN(RunFailureTest)
#include "tst_run_failure.moc"

/*
 * Pins the texts that Failure produces: each FailureNumber against its numbered Chinese
 * description, errno values mapped to write failures, detail appended in parentheses or after a
 * colon, and Failure used both as an exception and as a comparable value. Every text has the form
 * number, hyphen, description, the same form the startup test expects after its runtime-error
 * prefix.
 */
#include "base/Failure.h"

#include <QTest>

#include <cerrno>

// The failure a user reads: every standard description exactly as it has always read, the
// write failures an errno stands for, and the failure thrown, caught and compared as a value.
class FailureTest : public QObject {
    Q_OBJECT

private slots:
    void standardText_data();
    void standardText();
    void writeFailureOfErrno_data();
    void writeFailureOfErrno();
    void detailFollowsStandardDescription();
    void thrownAndReturnedAlike();
};

void FailureTest::standardText_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    const QList<std::pair<int, const char*>> rows{
        {FailureNumber::Overflow, "6-溢出"},
        {FailureNumber::OutOfMemory, "7-内存不足"},
        {FailureNumber::SubscriptOutOfRange, "9-下标越界"},
        {FailureNumber::TypeMismatch, "13-类型不匹配"},
        {FailureNumber::NoSuchFile, "53-文件未找到"},
        {FailureNumber::DiskFull, "61-磁盘已满"},
        {FailureNumber::InputPastEndOfFile, "62-输入超出文件尾"},
        {FailureNumber::PermissionDenied, "70-拒绝的权限"},
        {FailureNumber::PathFileAccess, "75-路径/文件访问错误"},
        {FailureNumber::PathNotFound, "76-路径未找到"},
        {FailureNumber::NoSuchControl, "340-控件数组元素不存在"},
        {FailureNumber::InvalidPropertyValue, "380-属性值无效"},
        {FailureNumber::ObjectRequired, "424-缺少对象"},
        {FailureNumber::CannotCreateObject, "429-ActiveX 部件不能创建对象"},
        {FailureNumber::ServerUnavailable, "462-远程服务器机器不存在或不可用"},
        {FailureNumber::ApplicationDefined, "1004-应用程序定义或对象定义错误"},
        {FailureNumber::NoCurrentRecord, "3021-无当前记录"},
        {FailureNumber::CommandFailed, "4198-命令失败"},
        {FailureNumber::CannotSave, "5152-无法保存文件"},
        {FailureNumber::FileNotFound, "5174-找不到该文件"},
        {FailureNumber::PasswordProtected, "5408-文档受密码保护"},
        {-2147467259, "-2147467259-自动化错误"}, // a number without a description of its own
    };
    // Each text also serves as the row's name, so a failing row names the description it expected.
    for (const auto& [number, text] : rows)
        QTest::newRow(text) << number << QString::fromUtf8(text);
}

void FailureTest::standardText() {
    QFETCH(int, number);
    QFETCH(QString, text);
    QCOMPARE(Failure::of(number).text(), text);
    // The number is kept as given, including the negative one that has only the generic
    // description.
    QCOMPARE(Failure::of(number).number(), number);
}

void FailureTest::writeFailureOfErrno_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("text");
    // Disk-full, quota and file-too-large all read as 61; access, not-permitted and read-only disk
    // as 70; a missing path or a non-folder within it as 76; the other listed errors fall to 75.
    QTest::newRow("no space") << ENOSPC << "61-磁盘已满";
    QTest::newRow("quota") << EDQUOT << "61-磁盘已满";
    QTest::newRow("file too large") << EFBIG << "61-磁盘已满";
    QTest::newRow("access") << EACCES << "70-拒绝的权限";
    QTest::newRow("not permitted") << EPERM << "70-拒绝的权限";
    QTest::newRow("read-only disk") << EROFS << "70-拒绝的权限";
    QTest::newRow("no such folder") << ENOENT << "76-路径未找到";
    QTest::newRow("not a folder") << ENOTDIR << "76-路径未找到";
    QTest::newRow("a folder in the way") << EISDIR << "75-路径/文件访问错误";
    QTest::newRow("name too long") << ENAMETOOLONG << "75-路径/文件访问错误";
    QTest::newRow("i/o error") << EIO << "75-路径/文件访问错误";
}

void FailureTest::writeFailureOfErrno() {
    QFETCH(int, error);
    QFETCH(QString, text);
    QCOMPARE(Failure::fromErrno(error).text(), text);
    // A path given to fromErrno is appended in full-width parentheses; for example ENOSPC with
    // /out/a.doc reads 61-磁盘已满（/out/a.doc）.
    QCOMPARE(Failure::fromErrno(error, QStringLiteral("/out/a.doc")).text(),
             text + QStringLiteral("（/out/a.doc）"));
}

void FailureTest::detailFollowsStandardDescription() {
    // of() with a detail wraps it in full-width parentheses after the description, while because()
    // joins it with a full-width colon.
    QCOMPARE(Failure::of(FailureNumber::CannotCreateObject, QStringLiteral("找不到 LibreOffice：x"))
                 .text(),
             QStringLiteral("429-ActiveX 部件不能创建对象（找不到 LibreOffice：x）"));
    QCOMPARE(Failure::because(FailureNumber::SubscriptOutOfRange, QStringLiteral("第3行")).text(),
             QStringLiteral("9-下标越界：第3行"));
}

void FailureTest::thrownAndReturnedAlike() {
    const Failure full = Failure::fromErrno(ENOSPC);
    try {
        throw full;
    } catch (const std::exception& e) {
        // what() gives the bare description, without number or path; for example 磁盘已满 for ENOSPC.
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("磁盘已满"));
    }
    try {
        // The constructor takes the description itself in place of the standard one, so the text
        // is 5152 followed by the given words.
        throw Failure(FailureNumber::CannotSave, QStringLiteral("无法保存“a.doc”"));
    } catch (const Failure& failure) {
        QCOMPARE(failure.number(), FailureNumber::CannotSave);
        QCOMPARE(failure.text(), QStringLiteral("5152-无法保存“a.doc”"));
    }
    Failure copy = Failure::of(FailureNumber::Overflow);
    QVERIFY(copy != full);
    copy = full;
    QVERIFY(copy == full);
    // of(DiskFull) equals fromErrno(ENOSPC), both reading 61-磁盘已满, while the same number built
    // with a path in its text does not.
    QVERIFY(Failure::of(FailureNumber::DiskFull) == full);
    QVERIFY(Failure(FailureNumber::DiskFull, QStringLiteral("磁盘已满（/out）")) != full);
}

QTEST_GUILESS_MAIN(FailureTest)
#include "tst_failure.moc"

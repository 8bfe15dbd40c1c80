/*
 * Tests the run-time error text and its one-time report through scripted dialogs, and the
 * single-instance lock across processes. The lock slots start a helper process through LockHolder,
 * read its first output line to learn whether it holds the lock or was refused, and then try the
 * lock from this process. Every slot uses the same lock file in one temporary folder kept by the
 * test object.
 */
#include "LockHolder.h"
#include "base/InstanceLock.h"
#include "base/PendingFailure.h"
#include "base/ScriptedDialogs.h"

#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdint>

class AppShellTest : public QObject {
    Q_OBJECT

private slots:
    void runTimeErrorText_data();
    void runTimeErrorText();
    void reportIsOnePlainMessage();

    void lockIsExclusiveAcrossProcesses();
    void lockIsFreeAfterHolderDies_data();
    void lockIsFreeAfterHolderDies();
    void lockInUnusableFolderFails();

private:
    QTemporaryDir m_dir;
    QString lockPath() const { return m_dir.filePath(QStringLiteral("instance.lock")); }
};

// The expected text is the error label, the number in decimal with its sign, '-', the description,
// CRLF and a fixed closing line. The INT32_MIN row requires -2147483648 to be printed exactly.
void AppShellTest::runTimeErrorText_data() {
    QTest::addColumn<std::int32_t>("number");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("expected");
    QTest::newRow("positive") << std::int32_t(1004) << QStringLiteral("应用程序定义错误")
                              << QStringLiteral(
                                     "运行时错误：1004-应用程序定义错误\r\n请联系作者！");
    QTest::newRow("negative keeps its minus sign")
        << std::int32_t(-2147467259) << QStringLiteral("自动化错误")
        << QStringLiteral("运行时错误：-2147467259-自动化错误\r\n请联系作者！");
    QTest::newRow("smallest 32-bit number")
        << std::int32_t(INT32_MIN) << QStringLiteral("x")
        << QStringLiteral("运行时错误：-2147483648-x\r\n请联系作者！");
}

void AppShellTest::runTimeErrorText() {
    QFETCH(std::int32_t, number);
    QFETCH(QString, description);
    QFETCH(QString, expected);
    QCOMPARE(::runTimeErrorText(number, description), expected);
}

void AppShellTest::reportIsOnePlainMessage() {
    ScriptedDialogs dialogs;
    // A fresh PendingFailure shows nothing. After record(-5, "a") exactly one plain message with
    // no icon appears, holding the same text that runTimeErrorText builds.
    PendingFailure failure;
    failure.reportIfAny(dialogs);
    QVERIFY(dialogs.shown.isEmpty());

    failure.record(-5, QStringLiteral("a"));
    failure.reportIfAny(dialogs);
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].kind, ScriptedDialogs::Shown::Kind::Message);
    QCOMPARE(dialogs.shown[0].icon, Dialogs::Icon::None);
    QCOMPARE(dialogs.shown[0].text, QStringLiteral("运行时错误：-5-a\r\n请联系作者！"));
}

// The inner block ends the first holder. Its destructor closes the helper's stdin, which ends the
// helper's read loop in hold mode, so the helper exits normally before this process tries the
// lock.
void AppShellTest::lockIsExclusiveAcrossProcesses() {
    {
        LockHolder first(lockPath(), QStringLiteral("hold"));
        QCOMPARE(first.firstLine(), QStringLiteral("held"));

        InstanceLock second(lockPath());
        QCOMPARE(second.tryAcquire(), InstanceLock::Result::HeldByAnother);
        QVERIFY(first.isRunning());
    }
    // The first copy has ended normally: the next start gets the lock and keeps it.
    InstanceLock next(lockPath());
    // This process now keeps the lock, so a helper started afterwards prints "refused".
    QCOMPARE(next.tryAcquire(), InstanceLock::Result::Acquired);
    LockHolder later(lockPath(), QStringLiteral("hold"));
    QCOMPARE(later.firstLine(), QStringLiteral("refused"));
}

void AppShellTest::lockIsFreeAfterHolderDies_data() {
    QTest::addColumn<QString>("mode");
    QTest::newRow("killed") << QStringLiteral("crash");
    // The holder's own child processes (the office it started) must not keep the lock.
    QTest::newRow("killed, child still running") << QStringLiteral("crash-with-child");
}

void AppShellTest::lockIsFreeAfterHolderDies() {
    QFETCH(QString, mode);
    // In crash-with-child mode the helper prints "held <pid>", and section(' ', 1) yields the pid.
    // In plain crash mode there is no second word, toLongLong gives 0, and nothing is killed.
    qint64 child = 0;
    {
        LockHolder holder(lockPath(), mode);
        const QString line = holder.firstLine();
        QVERIFY2(line.startsWith(QStringLiteral("held")), qPrintable(line));
        child = line.section(QLatin1Char(' '), 1).toLongLong();
        // The helper killed itself with SIGKILL; the lock must then be free even while its forked
        // child is still alive.
        QVERIFY(holder.waitUntilGone());
    }
    InstanceLock next(lockPath());
    const auto result = next.tryAcquire();
    // The child is killed only after the attempt, so it is alive while the lock is tried, and
    // before QCOMPARE, whose failure returns from the slot and would leave the child running.
    if (child > 0)
        ::kill(pid_t(child), SIGKILL);
    QCOMPARE(result, InstanceLock::Result::Acquired);
}

void AppShellTest::lockInUnusableFolderFails() {
    // The folder "missing" is never created, so the lock file cannot be opened, and the error text
    // must name the path.
    InstanceLock lock(m_dir.filePath(QStringLiteral("missing/instance.lock")));
    QCOMPARE(lock.tryAcquire(), InstanceLock::Result::Failed);
    QVERIFY(lock.errorText().contains(QStringLiteral("missing/instance.lock")));
}

QTEST_GUILESS_MAIN(AppShellTest)
#include "tst_app_shell.moc"

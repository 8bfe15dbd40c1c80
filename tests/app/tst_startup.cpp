/*
 * Runs MainModule::Main against a real LibreOffice host and scripted dialogs. The cases cover an
 * absent office, a cancel right after start, a second instance refused because another holder has
 * the lock, and a failing lock check that is reported once the window has closed. Each case points
 * the module at a lock path inside the test's temporary folder and uses whenShown to act on the
 * window from inside Main before it returns. officeChildren() counts the live soffice children of
 * this process through /proc, so the cases can require that the office is gone after Main.
 */
#include "LockHolder.h"
#include "app/MainModule.h"
#include "app/MainWindow.h"
#include "base/ScriptedDialogs.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {
// Office processes started by this test process and still alive.
int officeChildren() {
    int count = 0;
    // Entries whose stat cannot be opened, such as non-process entries or processes that ended in
    // the meantime, are skipped.
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The command name sits between the first '(' and the last ')' and may itself contain
        // spaces or parentheses, so the fields that follow are found from the last ')'.
        const int open = line.indexOf('('), close = line.lastIndexOf(')');
        if (open < 0 || close < 0)
            continue;
        const QByteArray name = line.mid(open + 1, close - open - 1);
        // After ") " come the state and then the parent pid; for example "S 1234 ..." gives
        // rest[0] = S and rest[1] = 1234.
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        // Zombies (state Z) are left out, because a child that has exited but not yet been reaped
        // no longer runs an office.
        if (rest.size() > 1 && rest[0] != "Z" && rest[1].toLongLong() == ::getpid() &&
            name.startsWith("soffice"))
            ++count;
    }
    return count;
}
} // namespace

// The start-up sequence against the real office host.
class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void noOfficeShowsOnlyTheInstallMessage();
    void cancelRightAfterStartShowsNothingAndQuitsTheOffice();
    void secondInstanceIsRefused();
    void failedStepIsReportedAfterTheWindowCloses();

private:
    QTemporaryDir m_dir;
    QString lockPath() const { return m_dir.filePath(QStringLiteral("instance.lock")); }
    // Runs the start-up sequence; true when it showed the main window (closed at once).
    bool runMainShowingWindow(ScriptedDialogs& dialogs);
};

bool StartupTest::runMainShowingWindow(ScriptedDialogs& dialogs) {
    const auto host = office::createLibreOfficeHost();
    MainModule module(*host, dialogs);
    module.instanceLockPath = lockPath();
    bool windowShown = false;
    // Closing the window from inside whenShown lets Main return without any user action.
    module.whenShown = [&](MainWindow& form) {
        windowShown = true;
        form.close();
    };
    module.Main();
    return windowShown;
}

void StartupTest::noOfficeShowsOnlyTheInstallMessage() {
    // Pointing the office path at a file that does not exist leads to the install message; the
    // variable is removed straight afterwards so that later cases use the real office.
    qputenv("STENCILRY_SOFFICE", "/nonexistent/soffice.bin");
    ScriptedDialogs dialogs;
    const bool windowShown = runMainShowingWindow(dialogs);
    qunsetenv("STENCILRY_SOFFICE");

    QVERIFY(!windowShown);
    QCOMPARE(dialogs.messages(), QStringList{MainModule::NoOfficeMessage});
    QCOMPARE(dialogs.shown[0].icon, Dialogs::Icon::None);
}

void StartupTest::cancelRightAfterStartShowsNothingAndQuitsTheOffice() {
    ScriptedDialogs dialogs;
    const auto host = office::createLibreOfficeHost();
    MainModule module(*host, dialogs);
    module.instanceLockPath = lockPath();
    int officesWhileShown = -1;
    bool hadSpreadsheet = false;
    module.whenShown = [&](MainWindow& form) {
        // Counted while Main is still running: exactly one office is up by the time the window
        // shows, and the window's context already holds a spreadsheet.
        officesWhileShown = officeChildren();
        hadSpreadsheet = form.context().spreadsheet != nullptr;
        form.cancelButton->click();
    };
    module.Main();

    QVERIFY(hadSpreadsheet);
    QCOMPARE(officesWhileShown, 1);
    QVERIFY(dialogs.shown.isEmpty());
    // QTRY_COMPARE keeps polling for a while, since the office process may take time to exit after
    // Main returns.
    QTRY_COMPARE(officeChildren(), 0);
}

void StartupTest::secondInstanceIsRefused() {
    // Main runs only after the holder has reported "held", so it always meets a lock that is
    // already taken.
    LockHolder first(lockPath(), QStringLiteral("hold"));
    QCOMPARE(first.firstLine(), QStringLiteral("held"));

    ScriptedDialogs dialogs;
    const bool windowShown = runMainShowingWindow(dialogs);

    QVERIFY(!windowShown);
    QCOMPARE(dialogs.messages(), QStringList{MainModule::AlreadyRunningMessage});
    QCOMPARE(dialogs.shown[0].icon, Dialogs::Icon::None);
    QVERIFY(first.isRunning());
    QTRY_COMPARE(officeChildren(), 0);
}

void StartupTest::failedStepIsReportedAfterTheWindowCloses() {
    // A lock file that cannot be made: the check fails, the program still runs.
    ScriptedDialogs dialogs;
    const auto host = office::createLibreOfficeHost();
    MainModule module(*host, dialogs);
    // The lock's parent folder is never created, so the lock file cannot be made.
    module.instanceLockPath = m_dir.filePath(QStringLiteral("missing/instance.lock"));
    int messagesWhileShown = -1;
    module.whenShown = [&](MainWindow& form) {
        messagesWhileShown = int(dialogs.shown.size());
        form.close(); // from the title bar
    };
    module.Main();

    // No message appears while the window is up; the failure is shown once, after the close, as a
    // runtime error 75 with the contact line, matching Failure's path/file access text.
    QCOMPARE(messagesWhileShown, 0);
    const QStringList messages = dialogs.messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].startsWith(QStringLiteral("运行时错误：75-")), qPrintable(messages[0]));
    QVERIFY(messages[0].endsWith(QStringLiteral("\r\n请联系作者！")));
    QTRY_COMPARE(officeChildren(), 0);
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"

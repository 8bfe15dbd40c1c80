// The office session against the real LibreOffice: where it runs, who shares it, and what
// becomes of a call when the office dies or hangs.
#include "FailureOf.h"
#include "base/Failure.h"
#include "office/libreoffice/LibreOfficeHost.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <thread>
#include <unistd.h>

namespace {

// True once the process has ended (gone, or a zombie nobody reaped yet).
bool processGone(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // With no /proc entry for the pid, the process is counted as ended.
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // The state letter follows the command name in parentheses, and the name may itself contain
    // ')'. So the last ')' is used, and the state sits two characters after it: in "1234
    // (soffice.bin) Z …", line[close + 2] is 'Z'.
    const int close = line.lastIndexOf(')');
    // 'Z' is a zombie and 'X' a dead task; a line too short to hold a state also counts as gone.
    return close < 0 || line.size() < close + 3 || line[close + 2] == 'Z' || line[close + 2] == 'X';
}

// Splits a NUL-separated /proc file such as cmdline or environ into strings, returning an empty
// list when the file cannot be opened.
QStringList procStrings(qint64 pid, const char* file) {
    QFile f(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList result;
    for (const QByteArray& part : f.readAll().split('\0'))
        result << QString::fromUtf8(part);
    return result;
}

// The office's pipe lives in /tmp under a name built from the user id and the pipe name; the tests
// check this file appears while the office runs and disappears after Quit.
QString pipeFile(const QString& pipeName) {
    return QStringLiteral("/tmp/OSL_PIPE_%1_%2").arg(::getuid()).arg(pipeName);
}

// Returns 0 when no office is running, so tests can compare pids without checking for null first.
qint64 officePid() {
    const auto office = office::runningOffice();
    return office ? office->processId : 0;
}

} // namespace

class OfficeSessionTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void missingOfficeIsFailure429();
    void startsOnPrivateProfileAndQuitEndsIt();
    void bothApplicationsShareOneOffice();
    void officeKilledDuringCallFailsThatCall();
    void hungOfficeIsStoppedAndSaveLeavesFileIntact();
    void killedClientTakesOfficeAlong();

private:
    // One host serves every test; each test starts its own applications from it and must leave no
    // office running.
    std::unique_ptr<office::OfficeHost> m_host = office::createLibreOfficeHost();
};

// Environment overrides from a previous test are cleared, and no office may still be running, so
// each test starts from the default program and call timeout.
void OfficeSessionTest::init() {
    qunsetenv("STENCILRY_SOFFICE");
    qunsetenv("STENCILRY_OFFICE_CALL_TIMEOUT");
    QVERIFY(!office::runningOffice());
}

void OfficeSessionTest::missingOfficeIsFailure429() {
    // Points the office program at a path that does not exist, so starting either kind of
    // application fails with 429 instead of launching anything.
    qputenv("STENCILRY_SOFFICE", "/nonexistent/program/soffice.bin");
    QCOMPARE(failureOf([&] { m_host->CreateSpreadsheetApp(); }), 429);
    QCOMPARE(failureOf([&] { m_host->CreateWordProcessorApp(); }), 429);
}

void OfficeSessionTest::startsOnPrivateProfileAndQuitEndsIt() {
    auto app = m_host->CreateSpreadsheetApp();
    const auto office = office::runningOffice();
    QVERIFY(office);
    const qint64 pid = office->processId;
    QVERIFY(!processGone(pid));

    // The command line must run soffice.bin headless, on the session's own profile and accepting
    // on the session's pipe.
    const QStringList arguments = procStrings(pid, "cmdline");
    QVERIFY2(arguments.value(0).endsWith(QLatin1String("soffice.bin")),
             qPrintable(arguments.join(' ')));
    QVERIFY(arguments.contains(QLatin1String("--headless")));
    QVERIFY(arguments.contains(QStringLiteral("-env:UserInstallation=file://") +
                               office->profileDirectory));
    QVERIFY(
        arguments.contains(QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ComponentContext")
                               .arg(office->pipeName)));
    // The profile is not the user's own office profile under ~/.config.
    QVERIFY(!office->profileDirectory.startsWith(QDir::homePath() + QStringLiteral("/.config")));
    // The office's temporary files go inside its profile, checked through the process environment.
    QVERIFY(procStrings(pid, "environ")
                .contains(QStringLiteral("TMPDIR=") + office->profileDirectory +
                          QStringLiteral("/tmp")));

    // The profile's settings file is written before the office starts, and these entries must be
    // among them.
    QFile settings(office->profileDirectory + QStringLiteral("/user/registrymodifications.xcu"));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    const QString seeded = QString::fromUtf8(settings.readAll());
    QVERIFY(seeded.contains(QLatin1String("ooSetupLastVersion")));
    QVERIFY(seeded.contains(QLatin1String("UseDocumentOOoLockFile")));
    QVERIFY(seeded.contains(QStringLiteral("楷体_GB2312")));
    QVERIFY(seeded.contains(QLatin1String("AR PL UKai CN")));
    QVERIFY(QFile::exists(pipeFile(office->pipeName)));

    // Quitting the only application stops the office process and removes its pipe.
    app->Quit();
    QVERIFY(!office::runningOffice());
    QVERIFY(processGone(pid));
    QVERIFY(!QFile::exists(pipeFile(office->pipeName)));
    // A quit application refuses further work instead of starting a new office.
    QCOMPARE(failureOf([&] { app->WorkbooksAdd(); }), 462);
}

void OfficeSessionTest::bothApplicationsShareOneOffice() {
    auto spreadsheet = m_host->CreateSpreadsheetApp();
    const qint64 pid = officePid();
    // The word-processor application attaches to the office the spreadsheet started; the pid stays
    // the same.
    auto word = m_host->CreateWordProcessorApp();
    QCOMPARE(officePid(), pid);

    // Quitting one application keeps the office for the other, which can still create and close a
    // workbook.
    word->Quit();
    QCOMPARE(officePid(), pid);
    spreadsheet->WorkbooksAdd()->Close(false);

    spreadsheet->Quit();
    QVERIFY(!office::runningOffice());
    QVERIFY(processGone(pid));
}

void OfficeSessionTest::officeKilledDuringCallFailsThatCall() {
    auto app = m_host->CreateSpreadsheetApp();
    auto workbook = app->WorkbooksAdd();
    auto sheet = workbook->Worksheets(workbook->WorksheetNames().value(0));
    const qint64 pid = officePid();

    // The office is killed 300 ms after the loop below starts writing cells, so the kill lands in
    // the middle of a call.
    std::thread killer([pid] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    });
    QElapsedTimer timer;
    timer.start();
    // Rows cycle through 1 to 100; the 30 s limit only ends the loop if the kill never takes
    // effect.
    const int failure = failureOf([&] {
        for (int i = 0; timer.elapsed() < 30000; ++i)
            sheet->SetValue(1 + i % 100, 1, double(i));
    });
    killer.join();
    // The interrupted call fails with 462, and well before the loop's own limit.
    QCOMPARE(failure, 462);
    QVERIFY(timer.elapsed() < 10000);

    // A write to the dead office's end of the bridge fails; it does not end our process.
    struct sigaction pipeSignal {};
    // Passing a null new action only reads the current SIGPIPE disposition, which must be ignore.
    QCOMPARE(::sigaction(SIGPIPE, nullptr, &pipeSignal), 0);
    QVERIFY(pipeSignal.sa_handler == SIG_IGN);

    // Everything of the dead office fails the same way; quitting it is quiet.
    QCOMPARE(failureOf([&] { sheet->Value(1, 1); }), 462);
    QCOMPARE(failureOf([&] { workbook->WorksheetNames(); }), 462);
    app->Quit();
    QVERIFY(processGone(pid));

    // The next application starts a fresh office.
    auto fresh = m_host->CreateSpreadsheetApp();
    QVERIFY(officePid() != 0 && officePid() != pid);
    fresh->WorkbooksAdd()->Close(false);
    fresh->Quit();
}

void OfficeSessionTest::hungOfficeIsStoppedAndSaveLeavesFileIntact() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("套打数据.xls"));
    auto app = m_host->CreateSpreadsheetApp();
    auto workbook = app->WorkbooksAdd();
    auto sheet = workbook->Worksheets(workbook->WorksheetNames().value(0));
    sheet->SetValue(1, 1, QStringLiteral("姓名"));
    // The first save gives the bytes the file must still hold after the failed close.
    workbook->SaveAs(path);
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray before = saved.readAll();
    saved.close();

    sheet->SetValue(1, 1, QStringLiteral("改过"));
    const qint64 pid = officePid();
    // A short call timeout, then SIGSTOP, freezes the office so that Close(true) has to wait for
    // it.
    qputenv("STENCILRY_OFFICE_CALL_TIMEOUT", "2");
    ::kill(static_cast<pid_t>(pid), SIGSTOP);
    QElapsedTimer timer;
    timer.start();
    // The hung save fails with 462 within 20 s, and the stopped office is then ended.
    QCOMPARE(failureOf([&] { workbook->Close(true); }), 462);
    QVERIFY(timer.elapsed() < 20000);
    QTRY_VERIFY(processGone(pid));

    // The file keeps the bytes of the first save, and no other file, hidden ones included, is left
    // beside it.
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("套打数据.xls")});
    app->Quit();
}

void OfficeSessionTest::killedClientTakesOfficeAlong() {
    QProcess holder;
    // The helper starts an office as the application does and prints "office <pid>"; its output is
    // read until a newline, for at most 120 s or until the helper exits.
    holder.start(QStringLiteral(OFFICE_HOLDER), QStringList());
    QVERIFY(holder.waitForStarted());
    QByteArray line;
    QElapsedTimer timer;
    timer.start();
    while (!line.contains('\n') && timer.elapsed() < 120000 &&
           holder.state() == QProcess::Running) {
        holder.waitForReadyRead(1000);
        line += holder.readAllStandardOutput();
    }
    QVERIFY2(line.startsWith("office "), line.constData());
    // mid(7) skips "office "; the helper prints 0 when no office is running, which fails the next
    // check.
    const qint64 pid = line.mid(7).trimmed().toLongLong();
    QVERIFY(pid > 0);
    QVERIFY(!processGone(pid));

    ::kill(static_cast<pid_t>(holder.processId()), SIGKILL);
    QVERIFY(holder.waitForFinished());
    QTRY_VERIFY_WITH_TIMEOUT(processGone(pid), 10000);
}

QTEST_GUILESS_MAIN(OfficeSessionTest)
#include "tst_office_session.moc"

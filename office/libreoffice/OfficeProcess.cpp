#include "office/libreoffice/OfficeProcess.h"

#include "base/Failure.h"
#include "base/InterruptCleanup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace office::lo {
namespace {

std::atomic<int> g_pipeCounter{0};

QString uniquePipeName() {
    return QStringLiteral("stencilry_%1_%2_%3")
        .arg(::getpid())
        .arg(g_pipeCounter.fetch_add(1))
        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

std::vector<char*> pointers(std::vector<QByteArray>& strings) {
    std::vector<char*> result;
    for (QByteArray& s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// Pipes of offices that were killed with an earlier Stencilry process stay in /tmp; their
// names carry that process's id.
void removeStalePipes() {
    const QString prefix = QStringLiteral("OSL_PIPE_%1_stencilry_").arg(::getuid());
    const QDir tmp(QStringLiteral("/tmp"));
    for (const QString& name :
         tmp.entryList({prefix + QLatin1Char('*')}, QDir::System | QDir::Files)) {
        const qint64 owner = name.mid(prefix.size()).section(QLatin1Char('_'), 0, 0).toLongLong();
        if (owner > 0 && owner != ::getpid() &&
            !QFile::exists(QStringLiteral("/proc/%1").arg(owner)))
            QFile::remove(tmp.filePath(name));
    }
}

} // namespace

QString OfficeProcess::binaryPath() {
    const QByteArray overridden = qgetenv("STENCILRY_SOFFICE");
    if (!overridden.isEmpty())
        return QFile::decodeName(overridden);
    return QStringLiteral(LO_PROGRAM_DIR "/soffice.bin");
}

OfficeProcess::OfficeProcess() {
    static std::once_flag staleCheck;
    std::call_once(staleCheck, removeStalePipes);
    spawn();
}

OfficeProcess::~OfficeProcess() {
    InterruptCleanup::remove(m_interruptCleanup);
    kill();
    {
        std::lock_guard lock(m_mutex);
        if (m_running)
            reapLocked(true);
    }
    removePipeFile();
}

// The office removes its pipe on a clean exit; a killed one leaves it behind.
void OfficeProcess::removePipeFile() {
    if (!m_pipeName.isEmpty())
        QFile::remove(QStringLiteral("/tmp/OSL_PIPE_%1_%2").arg(::getuid()).arg(m_pipeName));
}

void OfficeProcess::spawn() {
    const QString binary = binaryPath();
    const QByteArray binaryName = QFile::encodeName(binary);
    if (::access(binaryName.constData(), X_OK) != 0)
        throw Failure::of(FailureNumber::CannotCreateObject,
                          QStringLiteral("找不到 LibreOffice：%1").arg(binary));

    removePipeFile();
    m_pipeName = uniquePipeName();
    std::vector<QByteArray> args = {
        binaryName,
        "--headless",
        "--invisible",
        "--nologo",
        "--nodefault",
        "--norestore",
        "--nolockcheck",
        "--nofirststartwizard",
        "-env:UserInstallation=" + m_profile.url().toUtf8(),
        "--accept=pipe,name=" + m_pipeName.toUtf8() + ";urp;StarOffice.ComponentContext",
    };
    std::vector<QByteArray> env;
    for (char** e = environ; *e; ++e) {
        const QByteArray entry(*e);
        if (!entry.startsWith("TMPDIR=") && !entry.startsWith("URE_BOOTSTRAP="))
            env.push_back(entry);
    }
    env.push_back("TMPDIR=" + QFile::encodeName(m_profile.tempDirectory()));
    // The office answers each call on a thread of its own pool; with a malloc arena per thread,
    // memory freed by one large document is not reused by the next and the office grows run
    // after run (330, 480, 500 MB after three 2,000-page merges). One arena keeps it flat, at no
    // cost in speed: the office works under one lock anyway.
    if (!qEnvironmentVariableIsSet("MALLOC_ARENA_MAX"))
        env.push_back("MALLOC_ARENA_MAX=1");
    std::vector<char*> argv = pointers(args);
    std::vector<char*> envp = pointers(env);

    const int logFd = ::open(QFile::encodeName(m_profile.logFile()).constData(),
                             O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const int nullFd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const int lockFd = m_profile.lockDescriptor();
    const pid_t parent = ::getpid();

    std::lock_guard lock(m_mutex);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Child: only async-signal-safe calls from here on.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
        ::setpgid(0, 0); // a terminal's Ctrl+C reaches us, and we take the office down ourselves
        if (nullFd >= 0)
            ::dup2(nullFd, 0);
        if (logFd >= 0) {
            ::dup2(logFd, 1);
            ::dup2(logFd, 2);
        }
        if (lockFd >= 0)
            ::fcntl(lockFd, F_SETFD, 0); // the office holds the profile lock while it runs
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::signal(SIGPIPE, SIG_DFL); // ignored only in our own process (see LibreOfficeSession)
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    const int forkError = errno;
    if (logFd >= 0)
        ::close(logFd);
    if (nullFd >= 0)
        ::close(nullFd);
    if (pid < 0)
        throw Failure::of(FailureNumber::CannotCreateObject,
                          QStringLiteral("无法启动 LibreOffice：%1")
                              .arg(QString::fromLocal8Bit(strerror(forkError))));
    m_pid = pid;
    m_running = true;
    m_exitStatus = 0;
    // An interrupted Stencilry ends its office at once. By process id only: the clean-up runs
    // on its own thread while ours may be waiting on the office under the lock.
    InterruptCleanup::remove(m_interruptCleanup);
    const QByteArray pipeFile =
        QFile::encodeName(QStringLiteral("/tmp/OSL_PIPE_%1_%2").arg(::getuid()).arg(m_pipeName));
    m_interruptCleanup = InterruptCleanup::add([pid, pipeFile] {
        ::kill(pid, SIGKILL);
        ::unlink(pipeFile.constData());
    });
}

bool OfficeProcess::reapLocked(bool block) {
    int status = 0;
    const pid_t result = ::waitpid(m_pid, &status, block ? 0 : WNOHANG);
    if (result == m_pid || (result < 0 && errno == ECHILD)) {
        m_running = false;
        m_exitStatus = result == m_pid ? status : 0;
        return true;
    }
    return false;
}

bool OfficeProcess::isRunning() {
    std::lock_guard lock(m_mutex);
    if (m_running)
        reapLocked(false);
    return m_running;
}

int OfficeProcess::exitCode() {
    std::lock_guard lock(m_mutex);
    if (m_running || !WIFEXITED(m_exitStatus))
        return -1;
    return WEXITSTATUS(m_exitStatus);
}

bool OfficeProcess::waitForExit(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (isRunning()) {
        if (timer.elapsed() >= milliseconds)
            return false;
        QThread::msleep(10);
    }
    return true;
}

void OfficeProcess::kill() {
    std::lock_guard lock(m_mutex);
    if (m_running && !reapLocked(false))
        ::kill(m_pid, SIGKILL);
}

QString OfficeProcess::logTail() const {
    QFile log(m_profile.logFile());
    if (!log.open(QIODevice::ReadOnly))
        return {};
    if (log.size() > 2000)
        log.seek(log.size() - 2000);
    return QString::fromLocal8Bit(log.readAll()).trimmed();
}

} // namespace office::lo

#include "office/libreoffice/LibreOfficeSession.h"

#include "base/Failure.h"
#include "base/InterruptCleanup.h"
#include "base/SafeFileWriter.h"
#include "office/libreoffice/OfficeCallWatchdog.h"
#include "office/libreoffice/OfficeProcess.h"
#include "office/libreoffice/UnoExceptionTranslation.h"
#include "office/libreoffice/UnoProperty.h"
#include "office/libreoffice/UnoStrings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/document/MacroExecMode.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/DisposedException.hpp>
#include <cppuhelper/bootstrap.hxx>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace office::lo {

using namespace css;

namespace {

std::recursive_mutex g_sessionMutex;
// Not a UNO reference: the session itself goes when its last holder lets go.
std::weak_ptr<LibreOfficeSession> g_currentSession;

std::chrono::milliseconds limitFromEnvironment(const char* name,
                                               std::chrono::milliseconds fallback) {
    bool ok = false;
    const double seconds = qEnvironmentVariable(name).toDouble(&ok);
    if (!ok || seconds <= 0)
        return fallback;
    return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000));
}

std::chrono::milliseconds startLimit() {
    return limitFromEnvironment("STENCILRY_OFFICE_START_TIMEOUT", std::chrono::seconds(60));
}

bool isUrl(const QString& text) {
    return text.startsWith(QLatin1String("private:")) || text.startsWith(QLatin1String("file:")) ||
           text.startsWith(QLatin1String("vnd.sun.star."));
}

} // namespace

std::chrono::milliseconds officeCallLimit() {
    return limitFromEnvironment("STENCILRY_OFFICE_CALL_TIMEOUT", std::chrono::seconds(120));
}

std::chrono::milliseconds officeCallLimitFor(qint64 items) {
    // A document of 24,000 frames took up to two minutes to load here; ten times that pace.
    return officeCallLimit() + std::chrono::milliseconds(50 * std::max<qint64>(items, 0));
}

std::chrono::milliseconds officeStallLimit() {
    return limitFromEnvironment("STENCILRY_OFFICE_STALL_TIMEOUT", std::chrono::seconds(60));
}

OfficeCallScope::OfficeCallScope() {
    OfficeCallWatchdog::enterCall(officeCallLimit());
}

OfficeCallScope::OfficeCallScope(std::chrono::milliseconds limit) {
    OfficeCallWatchdog::enterCall(limit);
}

OfficeCallScope::~OfficeCallScope() {
    OfficeCallWatchdog::leaveCall();
}

std::shared_ptr<LibreOfficeSession> LibreOfficeSession::acquire() {
    std::lock_guard lock(g_sessionMutex);
    if (auto session = g_currentSession.lock(); session && session->isAlive())
        return session;
    std::shared_ptr<LibreOfficeSession> session(new LibreOfficeSession());
    g_currentSession = session;
    return session;
}

std::shared_ptr<LibreOfficeSession> LibreOfficeSession::current() {
    std::lock_guard lock(g_sessionMutex);
    return g_currentSession.lock();
}

LibreOfficeSession::LibreOfficeSession() {
    // The office can close its end of the bridge first: when it ends at our terminate() while a
    // last release is on its way, or when it dies. A write to that end must fail, and come back
    // as the office's failure, rather than kill the whole program with SIGPIPE.
    static const bool pipeSignalIgnored = [] {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        return ::sigaction(SIGPIPE, &ignore, nullptr) == 0;
    }();
    Q_UNUSED(pipeSignalIgnored);
    // Our own end of the bridge needs the office's type libraries. Set before any thread of ours
    // or of the bridge starts: changing the environment while another thread reads it (the
    // watchdog reads its limits at once) can crash in the C library. Qt's own setter takes the
    // lock its readers take.
    static const bool bootstrapSet = [] {
        if (!qEnvironmentVariableIsSet("URE_BOOTSTRAP"))
            qputenv("URE_BOOTSTRAP", "vnd.sun.star.pathname:" LO_PROGRAM_DIR "/fundamentalrc");
        return true;
    }();
    Q_UNUSED(bootstrapSet);
    m_process = std::make_unique<OfficeProcess>();
    m_watchdog = std::make_unique<OfficeCallWatchdog>(*m_process);
    connect();
}

void LibreOfficeSession::connect() {
    try {
        m_localContext = cppu::defaultBootstrap_InitialComponentContext();
    } catch (const uno::Exception& e) {
        throw Failure::of(FailureNumber::CannotCreateObject, toQString(e.Message));
    }

    const auto limit = startLimit();
    QElapsedTimer timer;
    timer.start();
    int restarts = 0;
    uno::Reference<uno::XInterface> remote;
    try {
        auto resolver = bridge::UnoUrlResolver::create(m_localContext);
        while (!remote.is()) {
            const rtl::OUString url =
                toOUString(QStringLiteral("uno:pipe,name=%1;urp;StarOffice.ComponentContext")
                               .arg(m_process->pipeName()));
            try {
                OfficeCallScope call(limit);
                remote = resolver->resolve(url);
                break;
            } catch (const connection::NoConnectException&) {
            }
            if (!m_process->isRunning()) {
                // A new profile makes the office exit once with 81, asking to be started again.
                if (m_process->exitCode() == 81 && restarts++ < 3) {
                    m_process->spawn();
                    continue;
                }
                throw Failure::of(
                    FailureNumber::CannotCreateObject,
                    QStringLiteral("LibreOffice 启动失败，退出码 %1").arg(m_process->exitCode()));
            }
            if (timer.elapsed() > limit.count()) {
                m_process->kill();
                throw Failure::of(
                    FailureNumber::CannotCreateObject,
                    QStringLiteral("LibreOffice 未在 %1 秒内响应").arg(limit.count() / 1000));
            }
            QThread::msleep(50);
        }
        OfficeCallScope call(limit);
        m_remoteContext.set(remote, uno::UNO_QUERY_THROW);
        m_desktop = frame::Desktop::create(m_remoteContext);
    } catch (const Failure&) {
        throw;
    } catch (const uno::Exception& e) {
        m_process->kill();
        throw Failure::of(FailureNumber::CannotCreateObject, toQString(e.Message));
    }
}

LibreOfficeSession::~LibreOfficeSession() {
    bool terminated = false;
    if (m_desktop.is() && m_process->isRunning()) {
        try {
            OfficeCallScope call(std::chrono::seconds(30));
            terminated = m_desktop->terminate();
        } catch (const lang::DisposedException&) {
            terminated = true; // the office went away while answering: that is the normal end
        } catch (...) {
        }
    }
    m_desktop.clear();
    m_remoteContext.clear();
    if (uno::Reference<lang::XComponent> local{m_localContext, uno::UNO_QUERY}; local.is()) {
        try {
            local->dispose();
        } catch (...) {
        }
    }
    m_localContext.clear();
    if (!m_process->waitForExit(terminated ? 10000 : 1000))
        m_process->kill();
    m_watchdog.reset();
    m_process.reset();
}

uno::Reference<uno::XComponentContext> LibreOfficeSession::context() const {
    return m_remoteContext;
}

uno::Reference<lang::XMultiComponentFactory> LibreOfficeSession::serviceManager() const {
    return guarded(FailureNumber::ServerUnavailable,
                   [&] { return m_remoteContext->getServiceManager(); });
}

uno::Reference<frame::XDesktop2> LibreOfficeSession::desktop() const {
    return m_desktop;
}

uno::Reference<uno::XInterface>
LibreOfficeSession::createInstance(const QString& serviceName) const {
    return guarded(FailureNumber::CannotCreateObject, [&] {
        return m_remoteContext->getServiceManager()->createInstanceWithContext(
            toOUString(serviceName), m_remoteContext);
    });
}

bool LibreOfficeSession::isAlive() const {
    return m_process && m_process->isRunning();
}

pid_t LibreOfficeSession::pid() const {
    return m_process->pid();
}

QString LibreOfficeSession::pipeName() const {
    return m_process->pipeName();
}

QString LibreOfficeSession::profileDirectory() const {
    return m_process->profile().directory();
}

uno::Reference<lang::XComponent> LibreOfficeSession::load(const QString& pathOrPrivateUrl,
                                                          const QString& filterName) {
    const bool local = !isUrl(pathOrPrivateUrl);
    if (local && !QFileInfo(pathOrPrivateUrl).isFile())
        throw Failure(FailureNumber::FileNotFound,
                      QStringLiteral("找不到文件“%1”。请检查文件名的拼写，并检查文件位置是否正确。")
                          .arg(QDir::toNativeSeparators(pathOrPrivateUrl)));
    return guarded(FailureNumber::FileNotFound, [&] {
        uno::Sequence<beans::PropertyValue> props(filterName.isEmpty() ? 2 : 3);
        props[0] = property("Hidden", uno::Any(true));
        props[1] = property("MacroExecutionMode", uno::Any(document::MacroExecMode::NEVER_EXECUTE));
        if (!filterName.isEmpty())
            props[2] = property("FilterName", uno::Any(toOUString(filterName)));
        uno::Reference<frame::XComponentLoader> loader(m_desktop, uno::UNO_QUERY_THROW);
        auto component =
            loader->loadComponentFromURL(fileUrl(pathOrPrivateUrl), "_blank", 0, props);
        if (!component.is())
            throw Failure(FailureNumber::FileNotFound,
                          QStringLiteral("无法打开文件“%1”。")
                              .arg(QDir::toNativeSeparators(pathOrPrivateUrl)));
        return component;
    });
}

void LibreOfficeSession::store(const uno::Reference<lang::XComponent>& document,
                               const QString& path, const QString& filterName) {
    // Saving through a link replaces the file it points to, not the link.
    const QFileInfo given(path);
    const QFileInfo target(given.isSymLink() ? given.symLinkTarget() : given.absoluteFilePath());
    const QString nativePath = QDir::toNativeSeparators(target.absoluteFilePath());
    if (target.fileName().isEmpty() || !target.absoluteDir().exists())
        throw Failure(FailureNumber::CannotSave,
                      QStringLiteral("无法保存“%1”：文件名或文件夹无效。").arg(nativePath));
    if (target.isDir())
        throw Failure(FailureNumber::CannotSave,
                      QStringLiteral("无法保存“%1”：同名文件夹已存在。").arg(nativePath));
    // Written beside the target and renamed over it, so the target is never half-written.
    const QString temporary = SafeFileWriter::temporaryPathBeside(target.absoluteFilePath());
    const QByteArray temporaryName = QFile::encodeName(temporary);
    // Made by us first: a folder that takes no file is told at once (the office's own store
    // into such a folder spins until the watchdog ends it).
    if (const int fd =
            ::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        fd >= 0) {
        ::close(fd);
    } else {
        throw Failure::fromErrno(errno, target.absoluteFilePath());
    }
    const InterruptCleanup::RemovedFile removedOnInterrupt(temporaryName);
    try {
        guarded(FailureNumber::CannotSave, [&] {
            uno::Reference<frame::XStorable> storable(document, uno::UNO_QUERY_THROW);
            uno::Sequence<beans::PropertyValue> props(2);
            props[0] = property("FilterName", uno::Any(toOUString(filterName)));
            props[1] = property("Overwrite", uno::Any(true));
            storable->storeToURL(fileUrl(temporary), props);
        });
        // The copy must be whole on the disk before it replaces anything.
        struct stat written {};
        int error = 0;
        if (const int fd = ::open(temporaryName.constData(), O_RDONLY | O_CLOEXEC); fd >= 0) {
            if (::fsync(fd) != 0 || ::fstat(fd, &written) != 0)
                error = errno;
            if (::close(fd) != 0 && error == 0)
                error = errno;
        } else {
            error = errno;
        }
        if (error != 0) {
            throw Failure::fromErrno(error, target.absoluteFilePath());
        }
        if (written.st_size == 0)
            throw Failure(FailureNumber::CannotSave,
                          QStringLiteral("无法保存“%1”：写出的文件是空的。").arg(nativePath));
        if (target.exists()) // the new file keeps the permissions of the one it replaces
            QFile::setPermissions(temporary, QFile::permissions(target.absoluteFilePath()));
        if (::rename(temporaryName.constData(),
                     QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
            throw Failure(FailureNumber::CannotSave,
                          QStringLiteral("无法保存“%1”：%2")
                              .arg(nativePath, QString::fromLocal8Bit(strerror(errno))));
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
}

} // namespace office::lo

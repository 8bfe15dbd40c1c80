#include "office/libreoffice/OfficeCallWatchdog.h"

#include "office/libreoffice/LibreOfficeSession.h"
#include "office/libreoffice/OfficeProcess.h"

#include <QFile>
#include <QList>
#include <QtGlobal>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace office::lo {
namespace {

using Clock = std::chrono::steady_clock;

// Deadline of the outermost call in flight, in steady-clock ticks; 0 when no call is in flight.
std::atomic<std::int64_t> g_deadline{0};
// When the outermost call in flight began; 0 when none is in flight.
std::atomic<std::int64_t> g_callStart{0};
thread_local int t_depth = 0;

std::mutex g_reportMutex;
std::function<void(std::chrono::seconds)> g_waitReport;

std::int64_t ticks(Clock::time_point t) {
    return t.time_since_epoch().count();
}

// The processor time the office has used so far (user + system, in clock ticks); -1 unknown.
long long processorTicks(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The command name may hold spaces; the fields after it are fixed.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return fields.at(11).toLongLong() + fields.at(12).toLongLong(); // utime, stime
}

} // namespace

OfficeCallWatchdog::OfficeCallWatchdog(OfficeProcess& process)
    : m_process(process), m_thread([this] { watch(); }) {}

OfficeCallWatchdog::~OfficeCallWatchdog() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void OfficeCallWatchdog::enterCall(std::chrono::milliseconds limit) {
    const std::int64_t deadline = ticks(Clock::now() + limit);
    if (t_depth++ == 0) {
        g_deadline = deadline;
        g_callStart = ticks(Clock::now());
        return;
    }
    // A nested call with a longer limit (a long merge inside a guarded block) extends it.
    std::int64_t current = g_deadline.load();
    while (current != 0 && current < deadline &&
           !g_deadline.compare_exchange_weak(current, deadline)) {
    }
}

void OfficeCallWatchdog::leaveCall() {
    if (--t_depth == 0) {
        g_deadline = 0;
        g_callStart = 0;
    }
}

void OfficeCallWatchdog::setWaitReport(std::function<void(std::chrono::seconds)> report) {
    std::lock_guard lock(g_reportMutex);
    g_waitReport = std::move(report);
}

void OfficeCallWatchdog::watch() {
    const auto stallLimit = officeStallLimit();
    std::int64_t watchedStart = 0;
    long long lastTicks = -1;
    Clock::time_point lastProgress = Clock::now();
    std::chrono::seconds reported{0};

    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, std::chrono::milliseconds(200), [this] { return m_stop; })) {
        const Clock::time_point now = Clock::now();
        const std::int64_t deadline = g_deadline.load();
        if (deadline != 0 && ticks(now) > deadline && m_process.isRunning()) {
            qWarning("Stencilry: the office did not answer within the call limit; stopping it");
            m_process.kill();
            continue;
        }
        const std::int64_t start = g_callStart.load();
        if (start == 0) {
            watchedStart = 0;
            continue;
        }
        if (start != watchedStart) {
            watchedStart = start;
            lastTicks = processorTicks(m_process.pid());
            lastProgress = now;
            reported = std::chrono::seconds(0);
        }
        // An office that uses no processor time while we wait on it is stopped or stuck: it is
        // ended long before the call limit.
        const long long used = processorTicks(m_process.pid());
        if (used != lastTicks) {
            lastTicks = used;
            lastProgress = now;
        } else if (now - lastProgress > stallLimit && m_process.isRunning()) {
            qWarning("Stencilry: the office made no progress; stopping it");
            m_process.kill();
            continue;
        }
        // The user sees that the run waits.
        const auto waited = std::chrono::duration_cast<std::chrono::seconds>(
            now - Clock::time_point(Clock::duration(start)));
        if (waited >= reported + std::chrono::seconds(10)) {
            reported = waited - waited % std::chrono::seconds(10);
            std::lock_guard reportLock(g_reportMutex);
            if (g_waitReport)
                g_waitReport(reported);
        }
    }
}

} // namespace office::lo

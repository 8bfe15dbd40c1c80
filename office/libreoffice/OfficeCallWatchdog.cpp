#include "office/libreoffice/OfficeCallWatchdog.h"

#include "office/libreoffice/OfficeProcess.h"

#include <QtGlobal>

#include <atomic>
#include <cstdint>

namespace office::lo {
namespace {

using Clock = std::chrono::steady_clock;

// Deadline of the outermost call in flight, in steady-clock ticks; 0 when no call is in flight.
std::atomic<std::int64_t> g_deadline{0};
thread_local int t_depth = 0;

std::int64_t ticks(Clock::time_point t) {
    return t.time_since_epoch().count();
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
        return;
    }
    // A nested call with a longer limit (a long merge inside a guarded block) extends it.
    std::int64_t current = g_deadline.load();
    while (current != 0 && current < deadline &&
           !g_deadline.compare_exchange_weak(current, deadline)) {
    }
}

void OfficeCallWatchdog::leaveCall() {
    if (--t_depth == 0)
        g_deadline = 0;
}

void OfficeCallWatchdog::watch() {
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, std::chrono::milliseconds(200), [this] { return m_stop; })) {
        const std::int64_t deadline = g_deadline.load();
        if (deadline != 0 && ticks(Clock::now()) > deadline && m_process.isRunning()) {
            qWarning("Stencilry: the office did not answer within the call limit; stopping it");
            m_process.kill();
        }
    }
}

} // namespace office::lo

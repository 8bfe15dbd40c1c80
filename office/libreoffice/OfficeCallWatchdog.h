#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace office::lo {

class OfficeProcess;

// Watches the office call in flight (marked by OfficeCallScope) and kills the office when the
// call outlives its limit: the blocked call then fails at once instead of hanging Stencilry.
class OfficeCallWatchdog {
public:
    explicit OfficeCallWatchdog(OfficeProcess& process);
    ~OfficeCallWatchdog();
    OfficeCallWatchdog(const OfficeCallWatchdog&) = delete;
    OfficeCallWatchdog& operator=(const OfficeCallWatchdog&) = delete;

    // Deadline bookkeeping used by OfficeCallScope.
    static void enterCall(std::chrono::milliseconds limit);
    static void leaveCall();

private:
    void watch();

    OfficeProcess& m_process;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace office::lo

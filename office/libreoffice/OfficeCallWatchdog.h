#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace office::lo {

class OfficeProcess;

// Watches the office call in flight (marked by OfficeCallScope) and kills the office when the
// call outlives its limit, or sooner when the office uses no processor time for a while (it was
// stopped or is stuck): the blocked call then fails at once instead of hanging Stencilry.
class OfficeCallWatchdog {
public:
    explicit OfficeCallWatchdog(OfficeProcess& process);
    ~OfficeCallWatchdog();
    OfficeCallWatchdog(const OfficeCallWatchdog&) = delete;
    OfficeCallWatchdog& operator=(const OfficeCallWatchdog&) = delete;

    // Deadline bookkeeping used by OfficeCallScope.
    static void enterCall(std::chrono::milliseconds limit);
    static void leaveCall();
    // Told every ten seconds that a call is still in flight, with how long it has waited; runs on
    // the watchdog's thread.
    static void setWaitReport(std::function<void(std::chrono::seconds)> report);

private:
    void watch();

    OfficeProcess& m_process;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace office::lo

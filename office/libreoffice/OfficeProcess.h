#pragma once

#include "office/libreoffice/OfficeProfile.h"

#include <QFileInfo>
#include <QString>

#include <mutex>
#include <sys/types.h>

namespace office::lo {

// The soffice.bin child process: started headless on a private profile, listening on a pipe of
// its own, and dying with our process (PR_SET_PDEATHSIG). Reaping and killing go through one
// lock, so a kill never reaches a recycled process id.
class OfficeProcess {
public:
    // Starts the office; throws Failure 429 when the binary is missing or cannot be run.
    OfficeProcess();
    ~OfficeProcess(); // kills the office if it still runs, reaps it, removes its pipe file
    OfficeProcess(const OfficeProcess&) = delete;
    OfficeProcess& operator=(const OfficeProcess&) = delete;

    // Default /usr/lib/libreoffice/program/soffice.bin, or STENCILRY_SOFFICE.
    static QString binaryPath();

    pid_t pid() const { return m_pid; }
    QString pipeName() const { return m_pipeName; }
    const OfficeProfile& profile() const { return m_profile; }

    // Starts the office (again, after it asked for a restart), on a new pipe name.
    void spawn();
    // True while the process runs; reaps it once it has ended.
    bool isRunning();
    // Exit code once ended (-1 when it ended by a signal or still runs).
    int exitCode();
    bool waitForExit(int milliseconds);
    void kill();
    // The last lines the office wrote to its log, for failure descriptions.
    QString logTail() const;

private:
    bool reapLocked(bool block);
    void removePipeFile();

    OfficeProfile m_profile{QFileInfo(binaryPath()).absolutePath()};
    QString m_pipeName;
    pid_t m_pid = -1;
    int m_interruptCleanup = 0;
    bool m_running = false;
    int m_exitStatus = 0;
    std::mutex m_mutex;
};

} // namespace office::lo

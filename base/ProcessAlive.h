#pragma once

#include <QtGlobal>

#include <cerrno>
#include <signal.h>
#include <sys/types.h>

// Whether a process with this id is running: signal 0 checks without sending anything, and a
// process of another user answers EPERM, which still means it runs.
inline bool processRuns(qint64 pid) {
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

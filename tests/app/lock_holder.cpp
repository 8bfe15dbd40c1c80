// Takes the single-instance lock in a process of its own.
// Usage: app_lock_holder <lock file> hold|crash|crash-with-child
#include "base/InstanceLock.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char* argv[]) {
    if (argc != 3)
        return 2;
    InstanceLock lock(QString::fromLocal8Bit(argv[1]));
    if (lock.tryAcquire() != InstanceLock::Result::Acquired) {
        std::puts("refused");
        return 1;
    }
    const char* mode = argv[2];
    if (std::strcmp(mode, "crash-with-child") == 0) {
        // The pipe's write end closes when the child has replaced itself with the program.
        int started[2];
        if (::pipe2(started, O_CLOEXEC) != 0)
            return 4;
        const pid_t child = ::fork();
        if (child == 0) {
            ::execlp("sleep", "sleep", "60", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(started[1]);
        char byte;
        while (::read(started[0], &byte, 1) > 0) {
        }
        std::printf("held %d\n", int(child));
    } else {
        std::puts("held");
    }
    std::fflush(stdout);
    if (std::strcmp(mode, "hold") == 0) {
        char buffer[64];
        while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
        }
        return 0;
    }
    std::raise(SIGKILL);
    return 3;
}

/*
 * Routes SIGINT, SIGTERM and SIGHUP to one detached thread that waits for them with sigwait. The
 * clean-ups live in an id-keyed map guarded by a mutex; add and remove may be called from any
 * thread. The signal thread copies the map under the lock and then runs the clean-ups without it,
 * so a clean-up that calls add or remove cannot deadlock. It then removes the private folder and
 * ends the process.
 */
#include "base/InterruptCleanup.h"

#include "base/PrivateTempFolder.h"

#include <map>
#include <mutex>
#include <pthread.h>
#include <signal.h>
#include <thread>
#include <unistd.h>

namespace {

std::mutex g_cleanupsMutex;
std::map<int, std::function<void()>> g_cleanups;
int g_nextId = 1;

sigset_t interruptSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

[[noreturn]] void takeSignals() {
    const sigset_t set = interruptSignals();
    int signal = 0;
    // sigwait can fail and return an error number; the loop simply waits again until a signal is
    // taken.
    while (sigwait(&set, &signal) != 0) {
    }
    std::map<int, std::function<void()>> cleanups;
    {
        std::lock_guard lock(g_cleanupsMutex);
        cleanups = g_cleanups;
    }
    // Ids only grow, so walking backwards runs the newest clean-up first.
    for (auto it = cleanups.rbegin(); it != cleanups.rend(); ++it) {
        // An exception from one clean-up is swallowed so that the remaining clean-ups still run.
        try {
            it->second();
        } catch (...) {
        }
    }
    PrivateTempFolder::remove();
    static const char note[] = "\nstencilry: interrupted\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, note, sizeof note - 1);
    ::_exit(128 + signal);
}

} // namespace

void InterruptCleanup::install() {
    const sigset_t set = interruptSignals();
    // Threads inherit the signal mask of the thread that creates them, so blocking here before
    // other threads start keeps the signals pending for the sigwait thread.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread(takeSignals).detach();
}

int InterruptCleanup::add(std::function<void()> cleanup) {
    std::lock_guard lock(g_cleanupsMutex);
    const int id = g_nextId++;
    g_cleanups.emplace(id, std::move(cleanup));
    return id;
}

void InterruptCleanup::remove(int id) {
    std::lock_guard lock(g_cleanupsMutex);
    g_cleanups.erase(id);
}

InterruptCleanup::RemovedFile::RemovedFile(const QByteArray& path)
    : m_id(add([path] { ::unlink(path.constData()); })) {}

InterruptCleanup::RemovedFile::~RemovedFile() {
    remove(m_id);
}

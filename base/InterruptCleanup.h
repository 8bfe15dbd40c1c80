#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// What the program does when it is interrupted (SIGINT, SIGTERM, SIGHUP): a thread of its own
// takes the signal, runs the registered clean-ups (the office is ended, temporary files
// removed), removes the private temporary folder and ends the process with 128 + the signal's
// number, within moments even while the main thread waits on the office.
class InterruptCleanup {
public:
    // Call first thing in main, before any other thread starts: the signals are blocked in
    // every thread and taken only by the clean-up thread.
    static void install();

    // A clean-up to run on interruption; returns its id for remove().
    static int add(std::function<void()> cleanup);
    static void remove(int id);

    // While it lives, an interruption removes the file (a temporary file being written).
    class RemovedFile {
    public:
        explicit RemovedFile(const QByteArray& path);
        ~RemovedFile();
        RemovedFile(const RemovedFile&) = delete;
        RemovedFile& operator=(const RemovedFile&) = delete;

    private:
        int m_id;
    };
};

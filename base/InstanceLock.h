#pragma once

#include <QString>

// Tells whether another copy of the program runs. The first copy holds an exclusive lock on a
// file in the user's runtime folder for as long as it lives; the kernel drops the lock when the
// process ends, however it ends, so a crashed copy never blocks the next start.
class InstanceLock {
public:
    enum class Result { Acquired, HeldByAnother, Failed };

    explicit InstanceLock(const QString& path = defaultPath());
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Acquired: this is the only copy and holds the lock until destruction.
    // HeldByAnother: another copy runs. Failed: the lock file cannot be used (see errorText()).
    Result tryAcquire();
    QString errorText() const { return m_error; }
    QString path() const { return m_path; }

    // The per-user lock file: the runtime folder, or a per-user name in the temporary folder.
    static QString defaultPath();

private:
    QString m_path;
    QString m_error;
    int m_fd = -1;
};

#pragma once

#include <QString>

// Keeps two runs off one program folder: a run holds an exclusive lock on the folder itself for
// its whole length, and a second run is refused at once. The kernel drops the lock when the
// holder ends, however it ends, so a crashed run never blocks the next one; no lock file is
// left in the folder.
class FolderRunLock {
public:
    enum class Result { Acquired, HeldByAnother, Failed };

    explicit FolderRunLock(const QString& folder);
    ~FolderRunLock();
    FolderRunLock(const FolderRunLock&) = delete;
    FolderRunLock& operator=(const FolderRunLock&) = delete;

    Result tryAcquire();
    bool held() const { return m_fd >= 0; }

    // "另一个套打任务正在使用“<folder>”，请等它结束后再试。"
    static QString heldByAnotherText(const QString& folder);

private:
    QString m_folder;
    int m_fd = -1;
};

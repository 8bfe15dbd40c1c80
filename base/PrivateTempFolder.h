#pragma once

#include <QString>

// The process's own folder for temporary files that hold personal data (names, birth dates,
// identity numbers): <system temp>/stencilry-<pid>-XXXXXX, mode 0700. Made on first use and
// removed at normal exit and on SIGINT/SIGTERM (see InterruptCleanup); a folder left by a
// process that was killed is swept by the next process that makes one.
class PrivateTempFolder {
public:
    // The folder, made on first use; empty when it cannot be made.
    static QString path();
    // Removes the folder and everything in it now (the next path() makes a new one).
    static void remove();
    // Removes the temporary folders of ours whose process has ended.
    static void sweepAbandoned();

    // The name prefix of the folders, and the pid a folder name carries (0 when none).
    static QString prefix(); // "stencilry-"
    static qint64 ownerOf(const QString& folderName);
};

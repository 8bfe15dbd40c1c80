#pragma once

#include "base/Failure.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Writes files so that a failure never costs the user the old one: the bytes go to a temporary
// file beside the target, every write, the flush to disk and the close are checked, and only a
// complete file is renamed over the target. On failure the temporary file is removed and the
// target is as it was.
//
// Temporary names are ".~stencilry-<pid>-<random>-<name>", so a copy left by a killed process
// can be recognised and removed later (see sweepAbandoned).
class SafeFileWriter {
public:
    // The failure names no path: the caller says which file it was.
    static std::optional<Failure> write(const QString& path, const QByteArray& bytes);

    // Whether a file can be written in the folder: a small temporary file is created, written,
    // flushed and removed. Tells a missing, read-only or full folder at once, before long work;
    // the failure names the folder.
    static std::optional<Failure> checkWritableFolder(const QString& folder);

    // A new temporary name beside the target, for writers that produce the file themselves.
    static QString temporaryPathBeside(const QString& targetPath);
    // Removes the temporary files in the folder left by processes of ours that have ended.
    static void sweepAbandoned(const QString& folder);
};

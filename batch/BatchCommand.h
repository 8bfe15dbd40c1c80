#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QTextStream;

// One command of stencilry-batch: `stencilry-batch <name> [options]`.
class BatchCommand {
public:
    virtual ~BatchCommand() = default;

    virtual QString name() const = 0;
    // The options line of the usage text, e.g. "[--app-folder DIR] [--settings FILE]".
    virtual QString synopsis() const = 0;
    // Runs the command with the arguments after its name. Messages go to `out`, usage errors to
    // `err`. Returns the process's exit code: 0 done, 1 a failure was reported, 2 bad usage.
    virtual int run(const QStringList& arguments, QTextStream& out, QTextStream& err) = 0;
};

// The commands stencilry-batch offers, in the order its usage text lists them.
std::vector<std::unique_ptr<BatchCommand>> batchCommands();

// Exit codes shared by the commands.
inline constexpr int ExitDone = 0;
inline constexpr int ExitFailureReported = 1;
inline constexpr int ExitUsage = 2;

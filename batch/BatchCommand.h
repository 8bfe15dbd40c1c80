#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QCommandLineParser;
class QTextStream;

// One command of stencilry-batch: `stencilry-batch <name> [options]`.
class BatchCommand {
public:
    virtual ~BatchCommand() = default;

    virtual QString name() const = 0;
    // The options line of the usage text, e.g. "[--app-folder DIR] [--settings FILE]".
    virtual QString synopsis() const = 0;
    // One line on what the command does, for the tool's help.
    virtual QString summary() const = 0;
    // What the command's help says after its option list (may be empty).
    virtual QString details() const { return QString(); }
    // The command's options (its help option is added by the tool).
    virtual QList<QCommandLineOption> options() const = 0;
    // Whether the command takes file arguments after its options; others refuse them.
    virtual bool takesFiles() const { return false; }
    // Runs the command on the parsed arguments. Messages go to `out`, usage errors to `err`.
    // Returns the process's exit code: 0 done, 1 a failure was reported, 2 bad usage, 3 printed
    // to a stopped printer (the jobs wait in its queue).
    virtual int run(const QCommandLineParser& parser, QTextStream& out, QTextStream& err) = 0;
};

// The commands stencilry-batch offers, in the order its usage text lists them.
std::vector<std::unique_ptr<BatchCommand>> batchCommands();

// Exit codes shared by the commands.
inline constexpr int ExitDone = 0;
inline constexpr int ExitFailureReported = 1;
inline constexpr int ExitUsage = 2;
// Every job was sent, but a printer was stopped and holds them: nothing has printed yet.
inline constexpr int ExitPrinterStopped = 3;

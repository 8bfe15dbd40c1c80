/*
 * Starts the built tool, waits for it and collects its exit code and both output streams as UTF-8.
 */
#include "BatchRun.h"

#include <QProcess>

BatchRun runBatch(const QStringList& arguments, const QProcessEnvironment& environment,
                  int timeoutMs) {
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral(STENCILRY_BIN_DIR "/stencilry-batch"), arguments);
    BatchRun result;
    // On time-out the result stays at exit code -1 with no output, and the QProcess going out of
    // scope kills the tool.
    if (!tool.waitForFinished(timeoutMs))
        return result;
    result.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    result.output = QString::fromUtf8(tool.readAllStandardOutput());
    result.errors = QString::fromUtf8(tool.readAllStandardError());
    return result;
}

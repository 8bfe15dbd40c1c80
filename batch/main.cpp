#include "base/InterruptCleanup.h"
#include "base/PrivateTempFolder.h"
#include "batch/BatchCommand.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

void printUsage(QTextStream& err, const std::vector<std::unique_ptr<BatchCommand>>& commands) {
    err << "usage:" << Qt::endl;
    for (const auto& command : commands)
        err << "  stencilry-batch " << command->name() << ' ' << command->synopsis() << Qt::endl;
}

} // namespace

int main(int argc, char* argv[]) {
    // Before any thread starts: an interrupted run ends its office and removes its temporary
    // files; those of a run that was killed are swept here.
    InterruptCleanup::install();
    PrivateTempFolder::sweepAbandoned();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    const std::vector<std::unique_ptr<BatchCommand>> commands = batchCommands();
    QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        printUsage(err, commands);
        return ExitUsage;
    }
    const QString name = arguments.takeFirst();
    for (const auto& command : commands)
        if (command->name() == name)
            return command->run(arguments, out, err);

    err << "unknown command: " << name << Qt::endl;
    printUsage(err, commands);
    return ExitUsage;
}

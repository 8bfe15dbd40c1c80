#include "batch/ApplyCommand.h"
#include "batch/BatchCommand.h"
#include "batch/CreateCommand.h"
#include "batch/PrintCommand.h"

std::vector<std::unique_ptr<BatchCommand>> batchCommands() {
    std::vector<std::unique_ptr<BatchCommand>> commands;
    commands.push_back(std::make_unique<ApplyCommand>());
    commands.push_back(std::make_unique<CreateCommand>());
    commands.push_back(std::make_unique<PrintCommand>());
    return commands;
}

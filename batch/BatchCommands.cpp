/*
 * Lists every command stencilry-batch offers, each newly made and owned by the caller.
 */
#include "batch/ApplyCommand.h"
#include "batch/BatchCommand.h"
#include "batch/BlanksCommand.h"
#include "batch/CreateCommand.h"
#include "batch/PlaceCommand.h"
#include "batch/PrintCommand.h"
#include "batch/StraightenCommand.h"

// The push order is the order the usage text lists the commands in.
std::vector<std::unique_ptr<BatchCommand>> batchCommands() {
    std::vector<std::unique_ptr<BatchCommand>> commands;
    commands.push_back(std::make_unique<ApplyCommand>());
    commands.push_back(std::make_unique<CreateCommand>());
    commands.push_back(std::make_unique<PrintCommand>());
    commands.push_back(std::make_unique<BlanksCommand>());
    commands.push_back(std::make_unique<StraightenCommand>());
    commands.push_back(std::make_unique<PlaceCommand>());
    return commands;
}

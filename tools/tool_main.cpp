#include <iostream>

#include "platform/temporary_files.h"
#include "platform/this_machine.h"
#include "tools/tool_commands.h"

int main(int argc, char** argv)
{
    // A write cut short by Ctrl+C or a kill leaves no temporary file beside its target.
    Platform::RemoveTemporaryFilesOnSignals();
    Platform::UseUtf8Console();
    Platform::MachineFileSystem files;
    std::vector<std::string> args = Platform::ProgramArguments(argc, argv);
    if (!args.empty()) // the program's own name
        args.erase(args.begin());
    return Tool::RunTool(args, std::cout, std::cerr, files);
}

#include <iostream>

#include "platform/posix_file_system.h"
#include "platform/temporary_files.h"
#include "tools/tool_commands.h"

int main(int argc, char** argv)
{
    // A write cut short by Ctrl+C or a kill leaves no temporary file beside its target.
    Platform::RemoveTemporaryFilesOnSignals();
    Platform::PosixFileSystem files;
    return Tool::RunTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr,
                         files);
}

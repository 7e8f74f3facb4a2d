#include <iostream>

#include "platform/drive_map.h"
#include "platform/posix_file_system.h"
#include "tools/tool_commands.h"

int main(int argc, char** argv)
{
    Platform::FixedDriveMap drives;
    Platform::PosixFileSystem files(drives);
    return Tool::RunTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr,
                         files);
}

#include "platform/temporary_files.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace Platform {

namespace {

// Runs on a thread of its own when the console is interrupted or closed. The files were opened
// shared for deletion, so they go when the process ends.
BOOL WINAPI RemoveOnInterrupt(DWORD)
{
    RemoveNotedTemporaryFiles([](const char* path) { ::DeleteFileW(SystemPathOf(path).c_str()); });
    return FALSE; // the default handler then ends the program
}

} // namespace

void RemoveTemporaryFilesOnSignals()
{
    ::SetConsoleCtrlHandler(RemoveOnInterrupt, TRUE);
}

} // namespace Platform

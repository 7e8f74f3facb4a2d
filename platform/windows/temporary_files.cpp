#include "platform/temporary_files.h"

#include <windows.h>

#include "platform/windows/console.h"
#include "platform/windows/wide_text.h"

namespace Platform {

namespace {

// Runs on a thread of its own when the console is interrupted or closed. The files were opened
// shared for deletion, so they go when the process ends.
BOOL WINAPI RemoveOnInterrupt(DWORD event)
{
    RemoveNotedTemporaryFiles([](const char* path) { ::DeleteFileW(SystemPathOf(path).c_str()); },
                              true);
    // Ends as Windows' own handler does, with the status that says "interrupted" (Wine's own
    // would say 0, success).
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        RestoreConsole();
        ::ExitProcess(STATUS_CONTROL_C_EXIT);
    }
    return FALSE; // closing, logging off: the system ends the program
}

} // namespace

void RemoveTemporaryFilesOnSignals()
{
    ::SetConsoleCtrlHandler(RemoveOnInterrupt, TRUE);
}

// The console's handler runs on a thread of its own and waits there; a thread has no signals to
// hold.
SignalsHeldOff::SignalsHeldOff()
{
    NotePlacing(true);
}

SignalsHeldOff::~SignalsHeldOff()
{
    NotePlacing(false);
}

} // namespace Platform

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/registry.h"

// The real services of the machine the program is built for. The build takes one platform's
// folder (platform/posix or platform/windows); this header is the one place that names both.
#ifdef _WIN32
#include "platform/windows/windows_file_system.h"
namespace Platform {
using MachineFileSystem = WindowsFileSystem;
}
#else
#include "platform/posix/posix_file_system.h"
namespace Platform {
using MachineFileSystem = PosixFileSystem;
}
#endif

namespace Platform {

// The system's registry: Windows' own, read only; on Linux one that finds no key.
std::unique_ptr<Registry> MachineRegistry();

// Starts programs as the system does: CreateProcess on Windows, fork and exec on Linux.
std::unique_ptr<ProgramStarter> MachineProgramStarter();

// The folder of the running program's files (the splash pictures, readMe.txt): the folder of the
// executable when they lie beside it (a build, a Windows installation), else ../share/quorvant
// from it (an installation that keeps programs in bin/ and their files in share/, as Debian's
// packages do).
std::string ProgramFolder();

// The program's arguments in UTF-8, the program's own name first: on Windows read again as the
// system's UTF-16 command line, which argv may have lost letters of.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Lets UTF-8 written to standard output and error show as such on the console.
void UseUtf8Console();

// For a window program, which Windows starts without a console: standard output and error go to
// the console of the program that started it (--help and --version from a command prompt).
// Nothing elsewhere.
void AnswerOnParentConsole();

} // namespace Platform

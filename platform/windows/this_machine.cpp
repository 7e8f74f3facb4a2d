/*
 * Answers the program's questions about the Windows machine it runs on: how host paths join and
 * split, where its own files lie, what its arguments were and how its console shows text. Text
 * from the system arrives as UTF-16 and leaves as UTF-8. The console functions share one saved
 * code page, which UseUtf8Console stores before switching and RestoreConsole puts back, at exit or
 * from the interrupt handler.
 */
#include "platform/this_machine.h"

#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/host_path.h"
#include "platform/windows/console.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/windows_registry.h"

namespace Platform {

std::string JoinHostPath(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    return folder.back() == '\\' || folder.back() == '/' ? folder + name : folder + "\\" + name;
}

std::size_t FileNameStart(const std::string& path)
{
    const std::size_t separator = path.find_last_of("\\/");
    // A drive prefix ends like a separator: "C:a.bmp" has no slash, so its name starts at 2, while
    // "C:\a.bmp" gives max(2 + 1, 2) = 3.
    const std::size_t drive = path.size() >= 2 && path[1] == ':' ? 2 : 0; // C:a.bmp
    return separator == std::string::npos ? drive : std::max(separator + 1, drive);
}

std::unique_ptr<Registry> MachineRegistry()
{
    return std::make_unique<WindowsRegistry>();
}

std::unique_ptr<ProgramStarter> MachineProgramStarter()
{
    return std::make_unique<WindowsProgramStarter>();
}

std::string ProgramFolder()
{
    std::wstring program(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
        if (length == 0)
            return ".";
        // A path that doesn't fit returns the whole buffer size, so only a smaller length proves
        // that nothing was cut. Otherwise the buffer doubles, from 260 to 520 and on.
        if (length < program.size()) {
            program.resize(length);
            break;
        }
        program.resize(program.size() * 2); // cut short: a longer path
    }
    const std::string path = Utf8Of(program);
    const std::size_t cut = path.find_last_of("\\/");
    const std::string folder = cut == std::string::npos ? "." : path.substr(0, cut);
    const std::string shared = folder + "\\..\\share\\quorvant";
    const auto there = [](const std::string& file) {
        return ::GetFileAttributesW(SystemPathOf(file).c_str()) != INVALID_FILE_ATTRIBUTES;
    };
    // The shared folder is chosen only if readMe.txt is missing beside the program and present
    // there; with neither, the program's own folder is the answer.
    return !there(folder + "\\readMe.txt") && there(shared + "\\readMe.txt") ? shared : folder;
}

std::vector<std::string> ProgramArguments(int argc, char** argv)
{
    int count = 0;
    // The narrow argv can lose characters outside the process's code page, so the wide command
    // line is split again and argv serves only as the fallback.
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide)
        return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(Utf8Of(wide[i], std::wcslen(wide[i])));
    ::LocalFree(wide);
    return arguments;
}

namespace {

// The console's own code page, given back when the program ends: the console outlives it.
UINT consolePage = 0;

} // namespace

void RestoreConsole()
{
    // Zero means the page was never switched, so there is nothing to give back.
    if (consolePage != 0)
        ::SetConsoleOutputCP(consolePage);
}

void UseUtf8Console()
{
    const UINT page = ::GetConsoleOutputCP();
    if (page == 0 || page == CP_UTF8) // no console, or one in UTF-8 already
        return;
    consolePage = page;
    ::SetConsoleOutputCP(CP_UTF8);
    std::atexit(RestoreConsole);
}

void AnswerOnParentConsole()
{
    // Output sent to a file or a pipe already has somewhere to go.
    const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (out != nullptr && out != INVALID_HANDLE_VALUE && ::GetFileType(out) != FILE_TYPE_UNKNOWN)
        return;
    if (!::AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    std::FILE* ignored = nullptr;
    ::freopen_s(&ignored, "CONOUT$", "w", stdout);
    ::freopen_s(&ignored, "CONOUT$", "w", stderr);
    // This has to follow the attaching: without a console the page reads as 0 and nothing would be
    // switched.
    UseUtf8Console();
}

} // namespace Platform

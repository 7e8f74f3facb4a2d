/*
 * Builds the version lines, picks the splash picture from a drawn number, and finds and starts the
 * system-information program through the platform interfaces handed in.
 */
#include "app/commands/start_up.h"

#include "platform/program_info.h"

namespace Commands {

namespace {

std::string VersionNumber(int major, int minor, int revision)
{
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(revision);
}

} // namespace

std::string SplashVersionText(int major, int minor, int revision)
{
    return "Version: " + VersionNumber(major, minor, revision);
}

std::string AboutVersionText(int major, int minor, int revision)
{
    return "Version " + VersionNumber(major, minor, revision);
}

const char* SplashPictureName(float drawn)
{
    if (drawn < 0.1f)
        return "\\zombie.gif";
    if (drawn <= 0.2f)
        return "\\morvane2.jpg";
    return "\\book.gif";
}

void StartSysInfo(Platform::Registry& registry, Platform::ProgramStarter& starter,
                  Platform::FileSystem& files, Platform::UserInterface& ui)
{
    using Root = Platform::Registry::Root;
    std::string path;
    bool started = false;
    // The first value is started as it stands, as a whole path; the second, asked for when the
    // first cannot be read, is a folder that still needs the program's name. A first path that
    // fails to start does not lead on to the second.
    if (Platform::GetKeyValue(registry, Root::LocalMachine,
                              "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", path)) {
        started = starter.Start(path);
    } else if (Platform::GetKeyValue(registry, Root::LocalMachine,
                                     "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO",
                                     path)) {
        const std::string program = path + "\\MSINFO32.EXE";
        started = files.Exists(program) && starter.Start(program);
    }
    // One message covers the three ways to get here: neither value read, no program in the folder,
    // or a start that failed.
    if (!started)
        ui.ShowMessage("System Information Is Unavailable At This Time",
                       Platform::ProgramInfo::Title, Platform::Buttons::Ok, Platform::Icon::None);
}

} // namespace Commands

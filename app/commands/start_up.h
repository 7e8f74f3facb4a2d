#pragma once

#include <string>

#include "platform/file_system.h"
#include "platform/registry.h"
#include "platform/user_interface.h"

// The rules of the start-up and information windows, apart from the windows themselves.
namespace Commands {

// "Version: 0.2.1" for the splash and the Notes window, "Version 0.2.1" for the About window.
std::string SplashVersionText(int major, int minor, int revision);
std::string AboutVersionText(int major, int minor, int revision);

// The splash picture for a number drawn in [0, 1): below 0.1 "\zombie.gif", from 0.1 to 0.2
// (both included) "\morvane2.jpg", else "\book.gif".
const char* SplashPictureName(float drawn);

// Starts the system-information program the registry names, or says it is unavailable.
void StartSysInfo(Platform::Registry& registry, Platform::ProgramStarter& starter,
                  Platform::FileSystem& files, Platform::UserInterface& ui);

} // namespace Commands

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/drive_map.h"

namespace Platform {

// True when `path` starts with a drive letter and a colon (C:\Games, c:).
bool HasDriveLetter(const std::string& path);

// Turns a program path into a host path without touching the disk: a drive-letter prefix becomes
// that drive's root folder and every "\" becomes "/". Host paths pass unchanged but for "\".
// Nothing when the drive letter is not in the map.
std::optional<std::string> MapProgramPath(const std::string& path, const DriveMap& drives);

// Matches each name of a host path against the real entries of its folder without regard to
// case, an exact match first, so paths typed or stored on Windows find their files. From the
// first name that matches nothing, the rest stays as given.
std::string MatchNameCase(const std::string& hostPath);

// Case-blind equality of two names (ASCII letters fold; other bytes compare as they are).
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

} // namespace Platform

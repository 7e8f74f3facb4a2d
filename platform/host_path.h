#pragma once

#include <string>
#include <string_view>

namespace Platform {

// Host paths are this machine's own paths and are used exactly as given: no drive letters, no
// "\" translation and no case-blind matching touch them (a Linux file name may hold "\" and ":").
// Program paths (C:\Games\a.bmp) are built by the tree from the names as the disk spells them,
// with the host path beside them, so nothing ever has to turn one back into the other.

// On Windows host paths are the system's own (C:\Games\a.bmp), in UTF-8, and the drive map is
// the identity.

// `folder` and `name` joined by the host's separator ("/" on Linux, "\" on Windows).
std::string JoinHostPath(const std::string& folder, const std::string& name);

// Where the last name of `path` starts: after the last separator ("/" on Linux; "\", "/" or a
// drive's colon on Windows), or 0 when there is none. What comes before it are folders.
std::size_t FileNameStart(const std::string& path);

// The folder `path` names its file in, without the separator before the name but with a root's
// ("/", "C:\\"); empty when the path names no folder.
std::string FolderOfHostPath(const std::string& path);

// Case-blind equality of two names (ASCII letters fold; other bytes compare as they are): only
// for listing, where "*.bmp" matches a.BMP as users moving files from Windows expect.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

} // namespace Platform

#pragma once

#include <string>

namespace Platform {

// The program's strings are UTF-8; Windows' own calls take UTF-16.
std::wstring WideOf(const std::string& utf8);
std::string Utf8Of(const std::wstring& wide);
std::string Utf8Of(const wchar_t* wide, std::size_t length);

// A host path as the UTF-16 calls take it: one whose whole path is too long for the classic
// limit becomes a "\\?\" path (made whole first, since such a path is taken literally), which
// reaches past MAX_PATH where the system allows it. "name::$DATA", NTFS's spelling of the file's
// own data, is the file `name` itself.
std::wstring SystemPathOf(const std::string& utf8Path);

// Whether the path's last name is a device that Windows finds in every folder: CON, PRN, AUX,
// NUL, COM0-9 or LPT0-9, in any case, with any extension or trailing spaces (con.bmp, "LPT1 ").
bool NamesADevice(const std::string& path);

// The system's own words for an error number.
std::string SystemMessage(unsigned long error);

} // namespace Platform

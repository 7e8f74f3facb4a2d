#pragma once

#include <string>

namespace Platform {

// The program's strings are UTF-8; Windows' own calls take UTF-16.
std::wstring WideOf(const std::string& utf8);
std::string Utf8Of(const std::wstring& wide);
std::string Utf8Of(const wchar_t* wide, std::size_t length);

// A host path as the UTF-16 calls take it: one whose whole path is too long for the classic
// limit becomes a "\\?\" path (made whole first, since such a path is taken literally), which
// reaches past MAX_PATH where the system allows it.
std::wstring SystemPathOf(const std::string& utf8Path);

// The system's own words for an error number.
std::string SystemMessage(unsigned long error);

} // namespace Platform

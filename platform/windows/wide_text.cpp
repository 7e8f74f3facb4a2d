/*
 * Converts text between UTF-8 and UTF-16 and puts paths into the form that Windows' file calls
 * take. Each conversion runs twice, first to learn the size and then to fill a string of that
 * size. SystemPathOf builds on WideOf and leaves short paths relative, while SystemMessage passes
 * the system's text through Utf8Of and trims its end.
 */
#include "platform/windows/wide_text.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <string_view>

namespace Platform {

std::wstring WideOf(const std::string& utf8)
{
    // The system call treats a zero length as an error, so empty text is answered before it.
    if (utf8.empty())
        return {};
    const int length =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                          length);
    return wide;
}

std::string Utf8Of(const wchar_t* wide, std::size_t length)
{
    if (length == 0)
        return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), nullptr, 0,
                                           nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), utf8.data(), size, nullptr,
                          nullptr);
    return utf8;
}

std::string Utf8Of(const std::wstring& wide)
{
    return Utf8Of(wide.data(), wide.size());
}

bool NamesADevice(const std::string& path)
{
    // In "C:\pics\con.bmp" the last separator is at 7, so the name starts at 8 and stops at the
    // dot at 11, leaving "con". Without a dot or colon, substr runs to the end.
    const std::size_t start = path.find_last_of("\\/:") + 1; // npos + 1 is 0
    std::string name = path.substr(start, path.find_first_of(".:", start) - start);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    if (name == "CON" || name == "PRN" || name == "AUX" || name == "NUL")
        return true;
    // The length test keeps longer names out: "COM1" is a device, "COM10" is not.
    return name.size() == 4 && (name.starts_with("COM") || name.starts_with("LPT")) &&
           name[3] >= '0' && name[3] <= '9';
}

std::wstring SystemPathOf(const std::string& utf8Path)
{
    std::wstring wide = WideOf(utf8Path);
    // The unnamed data stream is the file: the name without it reaches the same file on NTFS
    // and names it at all elsewhere.
    constexpr std::wstring_view kDataStream = L"::$DATA";
    // The suffix is 7 units, so "a.bmp::$DATA" shrinks from 12 to 5. A path that is nothing but
    // the suffix stays whole, since cutting it would leave an empty name.
    if (wide.size() > kDataStream.size() &&
        std::equal(kDataStream.begin(), kDataStream.end(), wide.end() - kDataStream.size(),
                   [](wchar_t a, wchar_t b) { return std::towupper(a) == std::towupper(b); }))
        wide.resize(wide.size() - kDataStream.size());
    // "\\?\" and "\\.\" paths go to the system as they are.
    if (wide.starts_with(L"\\\\?\\") || wide.starts_with(L"\\\\.\\"))
        return wide;
    // The length that counts is the whole path's: a short name in a deep folder is long too.
    const DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    // Folders are limited to MAX_PATH - 12 characters: the room of an 8.3 name.
    if (size == 0 || size < MAX_PATH - 12)
        return wide;
    std::wstring full(size, L'\0');
    // The size asked for first counts the closing null, but the second call returns the length
    // without it, so this resize drops the null.
    full.resize(::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr));
    // A network path trades its two leading backslashes for the prefix: "\\server\share\a" becomes
    // "\\?\UNC\server\share\a".
    if (full.starts_with(L"\\\\"))
        return L"\\\\?\\UNC\\" + full.substr(2);
    if (full.size() >= 3 && full[1] == L':')
        return L"\\\\?\\" + full;
    return wide;
}

std::string SystemMessage(unsigned long error)
{
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // Without a system text the number itself is given, as in "Error 12345"; the buffer pointer is
    // then still null, which LocalFree accepts.
    std::string message = length ? Utf8Of(text, length) : "Error " + std::to_string(error);
    ::LocalFree(text);
    // System texts end in a full stop and a line break, cut here so that the message can stand
    // inside a longer line.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.'))
        message.pop_back();
    return message;
}

} // namespace Platform

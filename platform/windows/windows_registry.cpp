#include "platform/windows/windows_registry.h"

#include <windows.h>

#include <cwchar>
#include <memory>

#include "platform/windows/wide_text.h"

namespace Platform {

namespace {

HKEY RootKey(Registry::Root)
{
    return HKEY_LOCAL_MACHINE;
}

// Owns an open key.
struct KeyCloser
{
    void operator()(HKEY key) const { ::RegCloseKey(key); }
};
using OpenKey = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

OpenKey OpenToRead(Registry::Root root, const std::string& key)
{
    HKEY opened = nullptr;
    if (::RegOpenKeyExW(RootKey(root), WideOf(key).c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return nullptr;
    return OpenKey(opened);
}

} // namespace

bool WindowsRegistry::OpenForReading(Root root, const std::string& key)
{
    return OpenToRead(root, key) != nullptr;
}

std::optional<Registry::Value> WindowsRegistry::ReadValue(Root root, const std::string& key,
                                                          const std::string& valueName,
                                                          std::size_t bufferSize)
{
    const OpenKey opened = OpenToRead(root, key);
    if (!opened)
        return std::nullopt;
    const std::wstring name = WideOf(valueName);
    DWORD type = 0;
    DWORD size = 0;
    if (::RegQueryValueExW(opened.get(), name.c_str(), nullptr, &type, nullptr, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    const bool text = type == REG_SZ || type == REG_EXPAND_SZ;
    // A text takes at least one UTF-8 byte for each two of its UTF-16 ones.
    if (size > (text ? 2 * bufferSize : bufferSize))
        return std::nullopt;
    std::vector<std::uint8_t> data(size);
    // ERROR_MORE_DATA: the value grew since its size was asked; it is too big all the same.
    if (::RegQueryValueExW(opened.get(), name.c_str(), nullptr, &type, data.data(), &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    data.resize(size);
    if (!text)
        return Value{static_cast<int>(type), std::move(data)};
    // The text up to its first zero, in UTF-8 with its own zero: the bytes the ANSI call gives.
    const auto* wide = reinterpret_cast<const wchar_t*>(data.data());
    std::size_t length = 0;
    while (length < size / sizeof(wchar_t) && wide[length] != L'\0')
        ++length;
    const std::string utf8 = Utf8Of(wide, length);
    if (utf8.size() + 1 > bufferSize)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(utf8.begin(), utf8.end());
    bytes.push_back(0);
    return Value{static_cast<int>(type), std::move(bytes)};
}

bool WindowsProgramStarter::Start(const std::string& path)
{
    if (path.empty())
        return false;
    const std::wstring program = WideOf(path);
    // The command line is the program's own name, quoted for the spaces a path may hold.
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process = {};
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          nullptr, &startup, &process))
        return false;
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return true;
}

} // namespace Platform

#include "platform/drives.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace Platform {

TableDrives ThisMachinesDrives()
{
    // An empty CD drive or a card reader without a card answers "not ready" instead of asking
    // the user to insert a disk.
    const UINT previous = ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    TableDrives drives;
    const DWORD letters = ::GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if (!(letters & (DWORD(1) << i)))
            continue;
        const char letter = static_cast<char>('A' + i);
        const std::string root = std::string(1, letter) + ":\\";
        const std::wstring wideRoot = WideOf(root);
        const UINT type = ::GetDriveTypeW(wideRoot.c_str());
        const DriveKind kind = type <= static_cast<UINT>(DriveKind::RamDisk)
                                   ? static_cast<DriveKind>(type)
                                   : DriveKind::Unknown;
        wchar_t label[MAX_PATH + 1] = {};
        std::string labelText;
        if (::GetVolumeInformationW(wideRoot.c_str(), label, MAX_PATH + 1, nullptr, nullptr,
                                    nullptr, nullptr, 0))
            labelText = Utf8Of(label, std::char_traits<wchar_t>::length(label));
        drives.Set(letter, {root, kind, labelText});
    }
    ::SetErrorMode(previous);
    return drives;
}

} // namespace Platform

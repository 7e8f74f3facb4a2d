/*
 * Finds the folder part of a host path and compares names case-blind.
 */
#include "platform/host_path.h"

#include <algorithm>
#include <cctype>

namespace Platform {

std::string FolderOfHostPath(const std::string& path)
{
    std::string folder = path.substr(0, FileNameStart(path));
    // "/home/a.bmp" leaves "/home/", cut to "/home"; "/a.bmp" leaves "/", kept whole.
    if (folder.size() > 1 && folder[folder.size() - 2] != ':')
        folder.pop_back();
    return folder;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // tolower is undefined for negative values, which a plain char may hold.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace Platform

#include "platform/host_path.h"

#include <algorithm>
#include <cctype>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace Platform {

namespace {

bool Exists(const std::string& hostPath)
{
    struct stat st;
    return ::lstat(hostPath.c_str(), &st) == 0;
}

// The entry of `folder` whose name equals `name` but for case; the first by byte order wins so
// the choice does not depend on the folder's listing order.
std::optional<std::string> FindIgnoringCase(const std::string& folder, const std::string& name)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* entry = ::readdir(dir)) {
        std::string candidate = entry->d_name;
        if (SameNameIgnoringCase(candidate, name) && (!best || candidate < *best))
            best = std::move(candidate);
    }
    ::closedir(dir);
    return best;
}

} // namespace

bool HasDriveLetter(const std::string& path)
{
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

std::optional<std::string> MapProgramPath(const std::string& path, const DriveMap& drives)
{
    if (!HasDriveLetter(path) && path.find('\\') == std::string::npos)
        return path; // a host path already
    std::string host;
    std::string rest = path;
    if (HasDriveLetter(path)) {
        std::optional<std::string> root = drives.RootOf(path[0]);
        if (!root)
            return std::nullopt;
        host = *root;
        rest = path.substr(2);
        if (!rest.empty() && rest[0] != '\\' && rest[0] != '/')
            rest.insert(rest.begin(), '/');
        // Joining "/" and "/Games" must not give "//Games".
        while (!host.empty() && host.back() == '/' && !rest.empty())
            host.pop_back();
        if (host.empty() && rest.empty())
            return std::string(1, '/');
    }
    std::replace(rest.begin(), rest.end(), '\\', '/');
    return host + rest;
}

std::string MatchNameCase(const std::string& hostPath)
{
    std::string result = hostPath.starts_with('/') ? "/" : "";
    std::size_t pos = 0;
    while (pos < hostPath.size()) {
        std::size_t end = hostPath.find('/', pos);
        if (end == std::string::npos)
            end = hostPath.size();
        std::string name = hostPath.substr(pos, end - pos);
        pos = end + 1;
        if (name.empty())
            continue;
        std::string folder = result;
        if (!result.empty() && result.back() != '/')
            result += '/';
        if (name == "." || name == ".." || Exists(result + name)) {
            result += name;
            continue;
        }
        std::optional<std::string> match = FindIgnoringCase(folder, name);
        if (!match) {
            result += hostPath.substr(pos - name.size() - 1);
            return result;
        }
        result += *match;
    }
    return result;
}

} // namespace Platform

#pragma once

#include <filesystem>
#include <string>

namespace TestSupport {

// A path from a UTF-8 host path, and back: std::filesystem's own narrow strings are the ANSI
// code page on Windows, while the program's host paths are UTF-8 everywhere.
std::filesystem::path PathOf(const std::string& utf8);
std::string Utf8Of(const std::filesystem::path& path);

// Makes a file or folder hidden as the system counts it: on Windows the attribute (a leading
// dot, which names it hidden elsewhere, is an ordinary name there).
void MakeHidden(const std::filesystem::path& path);

// A fresh folder for one test, removed with everything in it when the test ends.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The host path of `name` (UTF-8, its parts split by "/") inside the folder, with the
    // system's own separators, as the program builds its paths.
    std::string operator/(const std::string& name) const
    {
        return Utf8Of((path_ / PathOf(name)).make_preferred());
    }

private:
    std::filesystem::path path_;
};

} // namespace TestSupport

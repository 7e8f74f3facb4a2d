#pragma once

#include <filesystem>
#include <string>

namespace TestSupport {

// A path from a UTF-8 host path, and back: std::filesystem's own narrow strings are the ANSI
// code page on Windows, while the program's host paths are UTF-8 everywhere.
std::filesystem::path PathOf(const std::string& utf8);
std::string Utf8Of(const std::filesystem::path& path);

// A fresh folder for one test, removed with everything in it when the test ends.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The host path of `name` (UTF-8) inside the folder.
    std::string operator/(const std::string& name) const { return Utf8Of(path_ / PathOf(name)); }

private:
    std::filesystem::path path_;
};

} // namespace TestSupport

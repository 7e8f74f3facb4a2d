/*
 * Converts host paths between UTF-8 strings and std::filesystem paths, and gives a test its own
 * randomly named folder under the system's temporary directory, which the destructor removes.
 */
#include "tests/support/temp_folder.h"

#include <random>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#endif

namespace TestSupport {

std::filesystem::path PathOf(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

void MakeHidden([[maybe_unused]] const std::filesystem::path& path)
{
#ifdef _WIN32
    ::SetFileAttributesW(path.c_str(), ::GetFileAttributesW(path.c_str()) | FILE_ATTRIBUTE_HIDDEN);
#endif
}

TempFolder::TempFolder()
{
    // One generator serves the whole process, so each new folder goes on with the same random
    // sequence.
    static std::mt19937 random{std::random_device{}()};
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        path_ = base / ("quorvant-test-" + std::to_string(random()));
        // create_directory is false when the name is taken: try another.
        if (std::filesystem::create_directory(path_))
            return;
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempFolder::~TempFolder()
{
    // Errors go to a code, as a destructor must not throw; the owner's rights come back first,
    // since a folder without them cannot be emptied.
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

} // namespace TestSupport

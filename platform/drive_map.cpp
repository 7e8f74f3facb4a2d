/*
 * Keeps a table from drive letter to root folder, folding the letter's case on every store and
 * lookup.
 */
#include "platform/drive_map.h"

#include <cctype>

namespace Platform {

namespace {
char Upper(char letter)
{
    // toupper is undefined for negative values other than EOF, which a signed char could give.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}
} // namespace

FixedDriveMap::FixedDriveMap() : FixedDriveMap(std::map<char, std::string>{{'C', "/"}}) {}

FixedDriveMap::FixedDriveMap(std::map<char, std::string> roots)
{
    for (auto& [letter, root] : roots)
        roots_[Upper(letter)] = std::move(root);
}

std::optional<std::string> FixedDriveMap::RootOf(char letter) const
{
    auto it = roots_.find(Upper(letter));
    if (it == roots_.end())
        return std::nullopt;
    return it->second;
}

void FixedDriveMap::SetRoot(char letter, std::string root)
{
    // Replaces the root of a letter already there, in either case.
    roots_[Upper(letter)] = std::move(root);
}

} // namespace Platform

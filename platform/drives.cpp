/*
 * Answers questions about drives from a table keyed by upper-case letter. Lookups use find, so
 * asking about an unknown letter adds no entry.
 */
#include "platform/drives.h"

#include <cctype>

namespace Platform {

namespace {

char Upper(char letter)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}

} // namespace

TableDrives::TableDrives(std::map<char, DriveEntry> drives)
{
    // Should both 'C' and 'c' be given, they share one key and the later in map order wins: 'c' in
    // ASCII.
    for (auto& [letter, entry] : drives)
        drives_[Upper(letter)] = std::move(entry);
}

std::optional<std::string> TableDrives::RootOf(char letter) const
{
    auto it = drives_.find(Upper(letter));
    if (it == drives_.end())
        return std::nullopt;
    return it->second.Root;
}

DriveKind TableDrives::KindOf(char letter) const
{
    auto it = drives_.find(Upper(letter));
    return it == drives_.end() ? DriveKind::NoRootFolder : it->second.Kind;
}

std::string TableDrives::LabelOf(char letter) const
{
    auto it = drives_.find(Upper(letter));
    return it == drives_.end() ? std::string() : it->second.Label;
}

void TableDrives::Set(char letter, DriveEntry entry)
{
    // In a MachineDrives an entry set here lasts only until Refresh, which assigns a whole new
    // table.
    drives_[Upper(letter)] = std::move(entry);
}

} // namespace Platform

/*
 * Implements the FileSystem interface for opening, replacing, probing and listing files. The class
 * adds no fields, so calls share no state through it; an opened or created file lives on in the
 * returned object, which the caller owns.
 */
#pragma once

#include "platform/file_system.h"

namespace Platform {

// The real file layer on POSIX: host paths exactly as given, host error codes through the one
// mapping table.
class PosixFileSystem : public FileSystem
{
public:
    std::unique_ptr<InputFile> OpenForReading(const std::string& path) override;
    // A default argument follows the static type at the call: through a FileSystem pointer or
    // reference the base's default applies, not this one, so keep the two equal.
    std::unique_ptr<OutputFile>
    CreateReplacing(const std::string& path, Durability durability = Durability::Synced) override;
    void CheckReplaceable(const std::string& path) override;
    void PlaceTogether(const std::vector<OutputFile*>& held) override;
    void RemoveLeftovers(const std::vector<std::string>& targets) override;
    std::optional<FileIdentity> IdentityOf(const std::string& path) override;
    std::size_t ReadStartOf(const std::string& path, void* into, std::size_t count) override;
    void ReadStartsOf(
        const std::string& folder, const std::vector<std::string>& names, std::size_t count,
        const std::function<void(std::size_t, const std::uint8_t*, std::size_t)>& each) override;
    bool Exists(const std::string& path) override;
    void Delete(const std::string& path) override;
    std::vector<FolderEntry> ListFolder(const std::string& path) override;
};

} // namespace Platform

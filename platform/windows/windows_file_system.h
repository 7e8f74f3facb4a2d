#pragma once

#include "platform/file_system.h"

namespace Platform {

// The real file layer on Windows: host paths in UTF-8 handed to the UTF-16 calls, long paths
// where the system allows them, GetLastError() through the one mapping table.
class WindowsFileSystem : public FileSystem
{
public:
    std::unique_ptr<InputFile> OpenForReading(const std::string& path) override;
    std::unique_ptr<OutputFile>
    CreateReplacing(const std::string& path, Durability durability = Durability::Synced) override;
    void CheckReplaceable(const std::string& path) override;
    void PlaceTogether(const std::vector<OutputFile*>& held) override;
    void RemoveLeftovers(const std::vector<std::string>& targets) override;
    std::optional<FileIdentity> IdentityOf(const std::string& path) override;
    bool Exists(const std::string& path) override;
    void Delete(const std::string& path) override;
    std::vector<FolderEntry> ListFolder(const std::string& path) override;
};

} // namespace Platform

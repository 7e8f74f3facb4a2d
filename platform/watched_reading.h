#pragma once

#include <atomic>

#include "platform/file_system.h"
#include "platform/progress.h"

namespace Platform {

// Reads through another file system, telling `progress` how far a read has come (its maximum the
// file's size, its value the bytes read) and failing with a Cancelled failure at the next piece
// once `cancel` holds: a long read of a large picture can be watched and stopped. Large reads go in
// pieces so that both happen often. Everything but reading passes straight through.
class WatchedReading : public FileSystem
{
public:
    WatchedReading(FileSystem& inner, Progress& progress, const std::atomic<bool>& cancel)
        : inner_(inner), progress_(progress), cancel_(cancel)
    {}

    std::unique_ptr<InputFile> OpenForReading(const std::string& path) override;
    std::unique_ptr<OutputFile> CreateReplacing(const std::string& path,
                                                Durability durability) override
    {
        return inner_.CreateReplacing(path, durability);
    }
    void CheckReplaceable(const std::string& path) override { inner_.CheckReplaceable(path); }
    void PlaceTogether(const std::vector<OutputFile*>& held) override
    {
        inner_.PlaceTogether(held);
    }
    void RemoveLeftovers(const std::vector<std::string>& targets) override
    {
        inner_.RemoveLeftovers(targets);
    }
    std::optional<FileIdentity> IdentityOf(const std::string& path) override
    {
        return inner_.IdentityOf(path);
    }
    bool Exists(const std::string& path) override { return inner_.Exists(path); }
    void Delete(const std::string& path) override { inner_.Delete(path); }
    std::vector<FolderEntry> ListFolder(const std::string& path) override
    {
        return inner_.ListFolder(path);
    }

private:
    FileSystem& inner_;
    Progress& progress_;
    const std::atomic<bool>& cancel_;
};

} // namespace Platform

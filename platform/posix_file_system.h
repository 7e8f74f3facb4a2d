#pragma once

#include "platform/drive_map.h"
#include "platform/file_system.h"

namespace Platform {

// The real file layer on POSIX: program paths go through the drive map and the case-blind name
// match before they touch the disk, and host error codes through the one mapping table.
class PosixFileSystem : public FileSystem
{
public:
    // `drives` must outlive this object.
    explicit PosixFileSystem(const DriveMap& drives);

    std::unique_ptr<InputFile> OpenForReading(const std::string& path) override;
    std::unique_ptr<OutputFile> CreateReplacing(const std::string& path) override;
    std::size_t ReadStartOf(const std::string& path, void* into, std::size_t count) override;
    void ReadStartsOf(
        const std::string& folder, const std::vector<std::string>& names, std::size_t count,
        const std::function<void(std::size_t, const std::uint8_t*, std::size_t)>& each) override;
    bool Exists(const std::string& path) override;
    void Delete(const std::string& path) override;
    std::vector<FolderEntry> ListFolder(const std::string& path) override;

    // The host path that `path` stands for, names matched without regard to case; throws
    // failure 68 for a drive letter the map does not hold.
    std::string HostPath(const std::string& path) const;

private:
    std::string MappedPath(const std::string& path) const;

    const DriveMap& drives_;
};

} // namespace Platform

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace Fakes {

// Files held in memory under their paths as given, for crafted bytes and the fuzzer. A file can
// claim a size other than its bytes, to play a file that shrinks after it was opened.
class MemoryFileSystem : public Platform::FileSystem
{
public:
    void Put(const std::string& path, std::vector<std::uint8_t> bytes);
    const std::vector<std::uint8_t>& Bytes(const std::string& path) const;
    void ClaimSize(const std::string& path, std::uint64_t size);

    std::unique_ptr<Platform::InputFile> OpenForReading(const std::string& path) override;
    std::unique_ptr<Platform::OutputFile>
    CreateReplacing(const std::string& path,
                    Platform::Durability durability = Platform::Durability::Synced) override;
    std::optional<Platform::FileIdentity> IdentityOf(const std::string& path) override;
    bool Exists(const std::string& path) override;
    void Delete(const std::string& path) override;
    std::vector<Platform::FolderEntry> ListFolder(const std::string& path) override;
    void PlaceTogether(const std::vector<Platform::OutputFile*>& held) override;

    // The files created to be synced one by one, and the files placed together, in order.
    std::vector<std::string> SyncedOneByOne;
    std::vector<std::vector<std::string>> PlacedTogether;

    // The longest list of blocks or pieces that one scattered read or gathered write was given:
    // what the lists cost in memory, whatever the picture's height.
    std::size_t MostPlacesInOneCall = 0;

private:
    std::map<std::string, std::vector<std::uint8_t>> files_;
    std::map<std::string, std::uint64_t> claimedSizes_;
};

} // namespace Fakes

/*
 * Keeps whole files as byte vectors in a map and serves them through the platform's file
 * interfaces without touching a disk. Paths go through Key on entry, so that lookups agree on one
 * spelling. A reader works on its own copy of the bytes, while a writer gathers its output
 * privately until TakeName hands it to Put. Claimed sizes sit in a second map under the same keys
 * and change what Size reports, not what reads return. Open files refer back to the file system,
 * which must outlive them.
 */
#include "tests/fakes/memory_file_system.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>

#include "platform/file_error.h"

namespace Fakes {

namespace {

using Platform::FileError;
using Platform::DiskError::FileNotFound;

class MemoryInputFile : public Platform::InputFile
{
public:
    MemoryInputFile(MemoryFileSystem& owner, std::string name,
                    const std::vector<std::uint8_t>& bytes, std::uint64_t size)
        : owner_(owner), name_(std::move(name)), bytes_(bytes), size_(size)
    {}
    const std::string& Name() const override { return name_; }
    std::uint64_t Size() const override { return size_; }
    std::size_t ReadUpTo(std::uint64_t offset, void* into, std::size_t count) override
    {
        // Bounded by the real bytes, not by size_: with 10 bytes and a claimed size of 100, a read
        // at offset 10 returns 0, and 8 bytes asked for at offset 6 give 4. Leaving early also
        // keeps the subtraction below from wrapping round.
        if (offset >= bytes_.size() || count == 0)
            return 0;
        const std::size_t n = std::min<std::uint64_t>(count, bytes_.size() - offset);
        std::memcpy(into, bytes_.data() + offset, n);
        return n;
    }
    std::size_t ReadBlocksUpTo(std::uint64_t offset, const std::vector<Block>& blocks) override
    {
        owner_.MostPlacesInOneCall = std::max(owner_.MostPlacesInOneCall, blocks.size());
        return InputFile::ReadBlocksUpTo(offset, blocks);
    }
    void Close() override {}

private:
    MemoryFileSystem& owner_;
    std::string name_;
    // A copy taken at opening, so a later Put or Delete under the same name does not disturb a
    // file that is being read.
    std::vector<std::uint8_t> bytes_;
    std::uint64_t size_;
};

class MemoryOutputFile : public Platform::OutputFile
{
public:
    MemoryOutputFile(MemoryFileSystem& owner, std::string path, bool held)
        : owner_(owner), path_(path), held_(held)
    {}
    void Write(const void* from, std::size_t count) override
    {
        const auto* bytes = static_cast<const std::uint8_t*>(from);
        data_.insert(data_.end(), bytes, bytes + count);
    }
    void WritePieces(const std::vector<Piece>& pieces) override
    {
        // The same high mark as in ReadBlocksUpTo, so it holds the longest list of either
        // direction.
        owner_.MostPlacesInOneCall = std::max(owner_.MostPlacesInOneCall, pieces.size());
        OutputFile::WritePieces(pieces);
    }
    void Commit() override
    {
        // A held file stays invisible after Commit until TakeName is called; with any other
        // durability Commit takes the name at once. A file that is destroyed before either leaves
        // the map as it was.
        if (!held_)
            TakeName();
    }
    // Moves the gathered bytes out, so a file is to take its name once. Put replaces whatever
    // stood under the path.
    void TakeName() override { owner_.Put(path_, std::move(data_)); }
    const std::string& Path() const { return path_; }

private:
    MemoryFileSystem& owner_;
    std::string path_;
    bool held_;
    std::vector<std::uint8_t> data_;
};

// A path as the files are kept: on Windows "\" and "/" both part names, as the system's own
// calls take either, and the program joins its paths with "\".
std::string Key(const std::string& path)
{
#ifdef _WIN32
    std::string key = path;
    std::replace(key.begin(), key.end(), '\\', '/');
    return key;
#else
    return path;
#endif
}

} // namespace

void MemoryFileSystem::Put(const std::string& given, std::vector<std::uint8_t> bytes)
{
    const std::string path = Key(given);
    files_[path] = std::move(bytes);
    // New content drops an older claim, so ClaimSize has to come after Put to have an effect.
    claimedSizes_.erase(path);
}

const std::vector<std::uint8_t>& MemoryFileSystem::Bytes(const std::string& given) const
{
    const std::string path = Key(given);
    auto it = files_.find(path);
    if (it == files_.end())
        throw FileError(FileNotFound, "File not found", path);
    // A reference into the map: it ends with the file's deletion, and a later Put under the same
    // path changes what it shows.
    return it->second;
}

void MemoryFileSystem::ClaimSize(const std::string& given, std::uint64_t size)
{
    const std::string path = Key(given);
    claimedSizes_[path] = size;
}

std::unique_ptr<Platform::InputFile> MemoryFileSystem::OpenForReading(const std::string& given)
{
    const std::string path = Key(given);
    // Bytes applies Key again, which changes nothing the second time. It throws for a missing
    // file, so a claimed size alone does not make a path readable.
    const auto& bytes = Bytes(path);
    auto claimed = claimedSizes_.find(path);
    std::uint64_t size = claimed == claimedSizes_.end() ? bytes.size() : claimed->second;
    return std::make_unique<MemoryInputFile>(*this, path, bytes, size);
}

std::unique_ptr<Platform::OutputFile>
MemoryFileSystem::CreateReplacing(const std::string& given, Platform::Durability durability)
{
    const std::string path = Key(given);
    // Noted at creation, not at Commit, so a file that is never committed is listed as well.
    if (durability == Platform::Durability::Synced)
        SyncedOneByOne.push_back(path);
    return std::make_unique<MemoryOutputFile>(*this, path,
                                              durability == Platform::Durability::Held);
}

void MemoryFileSystem::PlaceTogether(const std::vector<Platform::OutputFile*>& held)
{
    std::vector<std::string> paths;
    for (Platform::OutputFile* file : held)
        paths.push_back(dynamic_cast<MemoryOutputFile&>(*file).Path());
    // Recorded before the base class does the placing, so the group is noted even if that throws.
    PlacedTogether.push_back(paths);
    FileSystem::PlaceTogether(held);
}

std::optional<Platform::FileIdentity> MemoryFileSystem::IdentityOf(const std::string& given)
{
    const std::string path = Key(given);
    // Paths are names here: one file per name.
    if (!files_.contains(path))
        return std::nullopt;
    // Within one run equal keys hash alike, so two spellings that Key unites give the same
    // identity.
    return Platform::FileIdentity{0, std::hash<std::string>{}(path)};
}

bool MemoryFileSystem::Exists(const std::string& given)
{
    const std::string path = Key(given);
    return files_.contains(path);
}

void MemoryFileSystem::Delete(const std::string& given)
{
    const std::string path = Key(given);
    if (files_.erase(path) == 0)
        throw FileError(FileNotFound, "File not found", path);
}

std::vector<Platform::FolderEntry> MemoryFileSystem::ListFolder(const std::string& given)
{
    const std::string path = Key(given);
    if (files_.contains(path))
        throw FileError(Platform::DiskError::PathNotFound, "Not a folder", path);
    std::vector<Platform::FolderEntry> entries;
    // The closing slash keeps siblings apart: listing "pics" matches "pics/a.bmp" but not
    // "pics2/a.bmp". Folders exist only as parts of file paths, so an unknown one gives an empty
    // list, not an error.
    const std::string prefix = path + "/";
    std::set<std::string> folders; // those the files' paths pass through
    for (const auto& [name, bytes] : files_) {
        if (!name.starts_with(prefix))
            continue;
        // A further slash means the file lies deeper, and only the next folder name is listed. For
        // "pics/old/b.bmp" the prefix has 5 characters and the slash is at 8, which gives "old";
        // insert reports true only the first time, so "pics/old/c.bmp" adds no second entry.
        const std::size_t slash = name.find('/', prefix.size());
        if (slash == std::string::npos)
            entries.push_back({name.substr(prefix.size()), false, false});
        else if (folders.insert(name.substr(prefix.size(), slash - prefix.size())).second)
            entries.push_back({name.substr(prefix.size(), slash - prefix.size()), true, false});
    }
    return entries;
}

} // namespace Fakes

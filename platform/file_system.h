#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {

// A file open for reading. Every failure is thrown as a Platform::FileError.
class InputFile
{
public:
    virtual ~InputFile() = default;

    // The path the file was opened by, for messages.
    virtual const std::string& Name() const = 0;

    // The file's size in bytes when it was opened.
    virtual std::uint64_t Size() const = 0;

    // Reads up to `count` bytes from `offset` into `into`; returns how many were read (fewer only
    // at the end of the file).
    virtual std::size_t ReadUpTo(std::uint64_t offset, void* into, std::size_t count) = 0;

    // A place in memory to read into.
    struct Block
    {
        void* Data;
        std::size_t Size;
    };

    // Reads consecutive bytes from `offset` into `blocks`, filling each in turn; returns how many
    // bytes were read in all. Lets a reader scatter rows to their places in one call.
    virtual std::size_t ReadBlocksUpTo(std::uint64_t offset, const std::vector<Block>& blocks);

    // Closes the file; a second call does nothing.
    virtual void Close() = 0;

    // Reads exactly `count` bytes from `offset`; throws failure 62 when fewer are there.
    void ReadExactly(std::uint64_t offset, void* into, std::size_t count);

    // Fills every block from `offset` on; throws failure 62 when the file ends first.
    void ReadBlocksExactly(std::uint64_t offset, const std::vector<Block>& blocks);
};

// Whether a new file reaches the disk before it takes its name. A synced file is flushed before
// the rename (and on Linux its folder after it), so a power cut leaves the old file or the whole
// new one. An unsynced one skips the cost. A held one is closed under its temporary name by
// Commit and takes its name only when FileSystem::PlaceTogether gives it, with the others of its
// job (the tiles of a rip): all of them, or, should the job stop before, none.
enum class Durability { Synced, Unsynced, Held };

// Which file a path names, whatever the path's spelling or the links on the way.
struct FileIdentity
{
    std::uint64_t Device = 0;
    std::uint64_t Node = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// A new file that replaces the file at its path only when Commit() succeeds, so a failed write
// never costs the user the file it was meant to replace. Dropping it uncommitted removes every
// trace of it.
class OutputFile
{
public:
    virtual ~OutputFile() = default;

    // Appends `count` bytes.
    virtual void Write(const void* from, std::size_t count) = 0;

    // A piece of memory to write.
    struct Piece
    {
        const void* Data;
        std::size_t Size;
    };

    // Appends the pieces one after the other: lets a writer gather rows from their places.
    virtual void WritePieces(const std::vector<Piece>& pieces);

    // Closes the file and puts it in place of any file of its name; a held file is only closed.
    virtual void Commit() = 0;

    // Puts a held file, committed, in place of any file of its name. For FileSystem::PlaceTogether.
    virtual void TakeName() = 0;
};

struct FolderEntry
{
    std::string Name;
    bool IsFolder = false;
    bool IsHidden = false;
};

// The files and folders of the platform. Paths are host paths, used exactly as given. Every
// failure is thrown as a Platform::FileError that carries its number of the disk-error table.
class FileSystem
{
public:
    virtual ~FileSystem() = default;

    virtual std::unique_ptr<InputFile> OpenForReading(const std::string& path) = 0;

    // Reads up to `count` bytes from the start of each of the files `names` of `folder` and
    // hands them to `each` with the file's index (no bytes for a file that cannot be read): the
    // header probe of a whole folder, which may find the folder once rather than per file.
    virtual void
    ReadStartsOf(const std::string& folder, const std::vector<std::string>& names,
                 std::size_t count,
                 const std::function<void(std::size_t, const std::uint8_t*, std::size_t)>& each);

    // Reads up to `count` bytes from the start of a file into `into` and returns how many were
    // read: the quick look a header probe takes, for every file of a folder.
    virtual std::size_t ReadStartOf(const std::string& path, void* into, std::size_t count);

    // A new file for `path`. A regular file there is replaced (keeping its permissions, or on
    // Windows its access rights and attributes; a read-only one is refused there), a link
    // to a regular file has its target replaced and stays a link; a name that ends in a
    // separator, a folder, a device, a pipe, a socket or a link to nothing or to any of those
    // is refused before anything is written.
    virtual std::unique_ptr<OutputFile>
    CreateReplacing(const std::string& path, Durability durability = Durability::Synced) = 0;

    // Throws the FileError CreateReplacing would throw for `path` before it writes anything,
    // without creating anything: for a job of many files that must look at every one before it
    // writes the first. A file system that finds no fault before writing checks nothing.
    virtual void CheckReplaceable(const std::string& path);

    // Puts files written Held and committed in place of the files of their names, together:
    // their bytes brought to the disk first, the cheapest way the system has for all of them,
    // then each given its name with the signals that would end the program held off until the
    // last has it, then their folders brought to the disk. A failure stops at the file that
    // failed; the ones before it have their names.
    virtual void PlaceTogether(const std::vector<OutputFile*>& held);

    // Removes what writes of `targets` cut short by a kill left beside them: our temporary files
    // for those names whose writer is gone (its process ended, or, for a name of an earlier kind
    // without its writer, a day old), never another program's file. A file written Synced on its
    // own sweeps for itself; a job of many files calls this once. A file system that keeps
    // nothing on a disk does nothing.
    virtual void RemoveLeftovers(const std::vector<std::string>& targets);

    // The file `path` names, following links; nothing when there is none.
    virtual std::optional<FileIdentity> IdentityOf(const std::string& path) = 0;

    virtual bool Exists(const std::string& path) = 0;
    virtual void Delete(const std::string& path) = 0;

    // The entries of a folder, unsorted, without "." and "..".
    virtual std::vector<FolderEntry> ListFolder(const std::string& path) = 0;
};

// The bytes of the small file `path` (a palette, a recipe), read whole; nothing when it holds
// more than `largest`, which is not read. Throws the file layer's FileError.
std::optional<std::vector<std::uint8_t>> ReadSmallFile(FileSystem& files, const std::string& path,
                                                       std::uint64_t largest);

} // namespace Platform

/*
 * Supplies the behaviour a file system or file gets when it does not override it, built from the
 * calls each platform must provide. Header probes go from ReadStartsOf through ReadStartOf to
 * OpenForReading, and the exact reads check the counts that the "up to" reads return. Failures
 * travel as FileError, except in ReadStartsOf, which turns them into zero bytes.
 */
#include "platform/file_system.h"

#include "platform/step_runner.h"

#include "platform/file_error.h"
#include "platform/host_path.h"
#include "platform/temporary_files.h"

namespace Platform {

void FileSystem::CheckReplaceable(const std::string&) {}

void FileSystem::PlaceTogether(const std::vector<OutputFile*>& held)
{
    const SignalsHeldOff holding;
    for (OutputFile* file : held)
        file->TakeName();
}

void FileSystem::RemoveLeftovers(const std::vector<std::string>&) {}

std::size_t FileSystem::ReadStartOf(const std::string& path, void* into, std::size_t count)
{
    auto file = OpenForReading(path);
    const std::size_t got = file->ReadUpTo(0, into, count);
    file->Close();
    return got;
}

void FileSystem::ReadStartsOf(
    const std::string& folder, const std::vector<std::string>& names, std::size_t count,
    const std::function<void(std::size_t, const std::uint8_t*, std::size_t)>& each)
{
    // One buffer serves every file, so `each` must use the bytes during its call; those past its
    // count may be left from an earlier file.
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A file that cannot be read gives no bytes.
        const Result<std::size_t> got = Attempt(
            [&] { return ReadStartOf(JoinHostPath(folder, names[i]), bytes.data(), count); });
        each(i, bytes.data(), got ? got.Value() : 0);
    }
}

void OutputFile::WritePieces(const std::vector<Piece>& pieces)
{
    for (const Piece& piece : pieces)
        Write(piece.Data, piece.Size);
}

void InputFile::ReadExactly(std::uint64_t offset, void* into, std::size_t count)
{
    if (ReadUpTo(offset, into, count) != count)
        throw ShortReadError(Name());
}

// A class whose ReadUpTo forwards here must override this too, or the two would call each other
// without end.
std::size_t InputFile::ReadBlocksUpTo(std::uint64_t offset, const std::vector<Block>& blocks)
{
    std::size_t total = 0;
    for (const Block& block : blocks) {
        // With blocks of 4 and 6 bytes at offset 10, the second read starts at 14; if it gets 2,
        // the total is 6.
        const std::size_t got = ReadUpTo(offset + total, block.Data, block.Size);
        total += got;
        if (got < block.Size)
            break;
    }
    return total;
}

void InputFile::ReadBlocksExactly(std::uint64_t offset, const std::vector<Block>& blocks)
{
    std::size_t wanted = 0;
    for (const Block& block : blocks)
        wanted += block.Size;
    if (ReadBlocksUpTo(offset, blocks) != wanted)
        throw ShortReadError(Name());
}

std::optional<std::vector<std::uint8_t>> ReadSmallFile(FileSystem& files, const std::string& path,
                                                       std::uint64_t largest)
{
    auto in = files.OpenForReading(path);
    std::optional<std::vector<std::uint8_t>> bytes;
    if (in->Size() <= largest) {
        bytes.emplace(std::size_t(in->Size()));
        // Size() dates from the opening, so a file that has shrunk since gives fewer bytes.
        bytes->resize(in->ReadUpTo(0, bytes->data(), bytes->size()));
    }
    in->Close();
    return bytes;
}

} // namespace Platform

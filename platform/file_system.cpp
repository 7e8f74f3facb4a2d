#include "platform/file_system.h"

#include "platform/file_error.h"

namespace Platform {

std::size_t FileSystem::ReadStartOf(const std::string& path, void* into, std::size_t count)
{
    auto file = OpenForReading(path);
    const std::size_t got = file->ReadUpTo(0, into, count);
    file->Close();
    return got;
}

void InputFile::ReadExactly(std::uint64_t offset, void* into, std::size_t count)
{
    if (ReadUpTo(offset, into, count) != count)
        throw ShortReadError(Name());
}

std::size_t InputFile::ReadBlocksUpTo(std::uint64_t offset, const std::vector<Block>& blocks)
{
    std::size_t total = 0;
    for (const Block& block : blocks) {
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

} // namespace Platform

#include "platform/file_system.h"

#include "platform/file_error.h"

namespace Platform {

void InputFile::ReadExactly(std::uint64_t offset, void* into, std::size_t count)
{
    if (ReadUpTo(offset, into, count) != count)
        throw ShortReadError(Name());
}

} // namespace Platform

#include "platform/file_error.h"

namespace Platform {

FileError::FileError(int number, std::string description, std::string path)
    : std::runtime_error(path.empty() ? description : path + ": " + description), number_(number),
      description_(std::move(description)), path_(std::move(path))
{}

FileError ShortReadError(const std::string& path)
{
    return FileError(DiskError::InputPastEnd, "Input past end of file", path);
}

} // namespace Platform

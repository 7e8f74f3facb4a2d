/*
 * Builds the file layer's exceptions, each carrying the Failure that a step runner takes out
 * again.
 */
#include "platform/file_error.h"

namespace Platform {

FileError::FileError(int number, std::string description, std::string path)
    : FileError(Failure::Disk(number, std::move(description), std::move(path)))
{}

FileError::FileError(Failure failure)
    : std::runtime_error(failure.Path.empty() ? failure.Reason
                                              : failure.Path + ": " + failure.Reason),
      failure_(std::move(failure))
{}

FileError ShortReadError(const std::string& path)
{
    return FileError(DiskError::InputPastEnd, "Input past end of file", path);
}

} // namespace Platform

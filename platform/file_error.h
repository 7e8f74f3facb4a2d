#pragma once

#include <stdexcept>
#include <string>

#include "platform/result.h"

namespace Platform {

// Numbers of the disk-error table that the file layer hands out.
namespace DiskError {
constexpr int OutOfMemory = 7;
constexpr int InternalError = 51;
constexpr int BadFileNumber = 52;
constexpr int FileNotFound = 53;
constexpr int DeviceIo = 57;
constexpr int FileExists = 58;
constexpr int DiskFull = 61;
constexpr int InputPastEnd = 62;
constexpr int BadFileName = 64;
constexpr int TooManyFiles = 67;
constexpr int DeviceUnavailable = 68;
constexpr int PermissionDenied = 70;
constexpr int DiskNotReady = 71;
constexpr int RenameAcrossDrives = 74;
constexpr int AccessError = 75;
constexpr int PathNotFound = 76;
} // namespace DiskError

// How the file layer fails: it throws a FileError, which a step runner (Platform::RunStraight,
// Errors::RunGuardedStep) catches and turns into the Failure it carries; nothing else catches it.
// The failure is a Disk one with its number in the disk-error table, a short description and the
// path it concerns (empty when there is none), or a Cancelled one from a read the user stopped.
// what() gives "path: description".
class FileError : public std::runtime_error
{
public:
    FileError(int number, std::string description, std::string path = {});
    explicit FileError(Failure failure);

    int Number() const noexcept { return failure_.DiskNumber; }
    const std::string& Description() const noexcept { return failure_.Reason; }
    const std::string& Path() const noexcept { return failure_.Path; }
    const Failure& Carried() const noexcept { return failure_; }

private:
    Failure failure_;
};

// The one table that maps a host error code (errno on Linux, GetLastError() on Windows) onto a
// failure of the disk-error table.
// ENOENT maps to "file not found" (53); callers that know a folder on the path is missing use
// DiskError::PathNotFound instead.
FileError FileErrorFromHost(int hostError, const std::string& path);

// Fewer bytes than asked for were there to read.
FileError ShortReadError(const std::string& path);

} // namespace Platform

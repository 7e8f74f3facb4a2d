/*
 * Turns an errno value into a FileError by searching a fixed table from the top. The first
 * matching row supplies the error number and the text, and the caller's path is attached. A value
 * without a row still yields an error, with the system's own wording.
 */
#include "platform/file_error.h"

#include <cerrno>
#include <cstring>

namespace Platform {

namespace {

struct HostMapping
{
    int hostError;
    int number;
    const char* description;
};

// Several host errors may share one number and differ only in text, as ENOSPC and EDQUOT do under
// DiskFull. Each errno needs a single row, since a later duplicate would never be reached. ENOENT
// maps to FileNotFound here because the code alone cannot tell a missing file from a missing
// folder; HostFailure in the POSIX file system checks the folder first.
constexpr HostMapping kHostMappings[] = {
    {ENOSPC, DiskError::DiskFull, "Disk full"},
    {EDQUOT, DiskError::DiskFull, "Disk quota exceeded"},
    {EFBIG, DiskError::DiskFull, "File too large for the disk"},
    {EIO, DiskError::DeviceIo, "Device I/O error"},
    {ENAMETOOLONG, DiskError::BadFileName, "File name too long"},
    {EILSEQ, DiskError::BadFileName, "Bad file name"},
    {EINVAL, DiskError::BadFileName, "Bad file name"},
    {ENOTDIR, DiskError::PathNotFound, "Path not found"},
    {ELOOP, DiskError::PathNotFound, "Path not found (too many links)"},
    {ENOMEDIUM, DiskError::DiskNotReady, "No disk in the drive"},
    {ENODEV, DiskError::DeviceUnavailable, "Device unavailable"},
    {ENXIO, DiskError::DeviceUnavailable, "Device unavailable"},
    {ENOENT, DiskError::FileNotFound, "File not found"},
    {EACCES, DiskError::AccessError, "Access denied"},
    {EPERM, DiskError::AccessError, "Access denied"},
    {EROFS, DiskError::AccessError, "The disk is read-only"},
    {EISDIR, DiskError::AccessError, "This is a folder, not a file"},
    {ENOMEM, DiskError::OutOfMemory, "Out of memory"},
    {EBADF, DiskError::BadFileNumber, "Bad file number"},
    {EBUSY, DiskError::PermissionDenied, "The file is in use"},
    {ETXTBSY, DiskError::PermissionDenied, "The file is in use"},
    {EMFILE, DiskError::TooManyFiles, "Too many open files"},
    {ENFILE, DiskError::TooManyFiles, "Too many open files"},
    {EEXIST, DiskError::FileExists, "File already exists"},
    {EXDEV, DiskError::RenameAcrossDrives, "Cannot move a file to another drive"},
};

} // namespace

FileError FileErrorFromHost(int hostError, const std::string& path)
{
    for (const HostMapping& m : kHostMappings) {
        if (m.hostError == hostError)
            return FileError(m.number, m.description, path);
    }
    // EPIPE, for example, has no row and becomes InternalError with strerror's text.
    return FileError(DiskError::InternalError, std::strerror(hostError), path);
}

} // namespace Platform

/*
 * Turns a Windows error code into a FileError that holds a number of the disk-error table, a
 * description and the path concerned. The rows are searched from the top and the first match gives
 * number and words. A code without a row still yields an error, under InternalError and with the
 * words SystemMessage gives for it.
 */
#include "platform/file_error.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace Platform {

namespace {

// Newer than some SDKs' headers.
constexpr DWORD kDiskQuotaExceeded = 1295;

struct HostMapping
{
    DWORD hostError;
    // Several codes may share a number; the description then keeps the causes apart.
    // ERROR_DISK_FULL and kDiskQuotaExceeded both give DiskFull, but one reads "Disk full" and the
    // other "Disk quota exceeded".
    int number;
    const char* description;
};

// Give a code one row only, since a second would never be reached. Being denied access and finding
// the file in use stay separate numbers, AccessError and PermissionDenied, so a new row should
// pick between them with care.
constexpr HostMapping kHostMappings[] = {
    {ERROR_FILE_NOT_FOUND, DiskError::FileNotFound, "File not found"},
    {ERROR_PATH_NOT_FOUND, DiskError::PathNotFound, "Path not found"},
    {ERROR_DIRECTORY, DiskError::PathNotFound, "Path not found"},
    {ERROR_BAD_NETPATH, DiskError::PathNotFound, "Network path not found"},
    {ERROR_BAD_NET_NAME, DiskError::PathNotFound, "Network name not found"},
    {ERROR_TOO_MANY_OPEN_FILES, DiskError::TooManyFiles, "Too many open files"},
    {ERROR_ACCESS_DENIED, DiskError::AccessError, "Access denied"},
    {ERROR_WRITE_PROTECT, DiskError::AccessError, "The disk is read-only"},
    {ERROR_INVALID_HANDLE, DiskError::BadFileNumber, "Bad file number"},
    {ERROR_NOT_ENOUGH_MEMORY, DiskError::OutOfMemory, "Out of memory"},
    {ERROR_OUTOFMEMORY, DiskError::OutOfMemory, "Out of memory"},
    {ERROR_INVALID_DRIVE, DiskError::DeviceUnavailable, "No such drive"},
    {ERROR_NOT_SAME_DEVICE, DiskError::RenameAcrossDrives, "Cannot move a file to another drive"},
    {ERROR_NOT_READY, DiskError::DiskNotReady, "The drive is not ready"},
    {ERROR_UNRECOGNIZED_VOLUME, DiskError::DiskNotReady, "The drive is not ready"},
    {ERROR_CRC, DiskError::DeviceIo, "Device I/O error"},
    {ERROR_SECTOR_NOT_FOUND, DiskError::DeviceIo, "Device I/O error"},
    {ERROR_WRITE_FAULT, DiskError::DeviceIo, "Device I/O error"},
    {ERROR_READ_FAULT, DiskError::DeviceIo, "Device I/O error"},
    {ERROR_GEN_FAILURE, DiskError::DeviceIo, "Device I/O error"},
    {ERROR_IO_DEVICE, DiskError::DeviceIo, "Device I/O error"},
    {ERROR_FILE_CORRUPT, DiskError::DeviceIo, "Device I/O error"},
    {ERROR_SHARING_VIOLATION, DiskError::PermissionDenied, "The file is in use"},
    {ERROR_LOCK_VIOLATION, DiskError::PermissionDenied, "The file is in use"},
    {ERROR_HANDLE_DISK_FULL, DiskError::DiskFull, "Disk full"},
    {ERROR_DISK_FULL, DiskError::DiskFull, "Disk full"},
    {ERROR_FILE_TOO_LARGE, DiskError::DiskFull, "File too large for the disk"},
    {ERROR_FILE_EXISTS, DiskError::FileExists, "File already exists"},
    {ERROR_ALREADY_EXISTS, DiskError::FileExists, "File already exists"},
    {ERROR_INVALID_NAME, DiskError::BadFileName, "Bad file name"},
    {ERROR_BAD_PATHNAME, DiskError::BadFileName, "Bad file name"},
    {ERROR_FILENAME_EXCED_RANGE, DiskError::BadFileName, "File name too long"},
    {ERROR_HANDLE_EOF, DiskError::InputPastEnd, "Input past end of file"},
    {kDiskQuotaExceeded, DiskError::DiskFull, "Disk quota exceeded"},
    {ERROR_NETNAME_DELETED, DiskError::DeviceIo, "The network connection was lost"},
    {ERROR_UNEXP_NET_ERR, DiskError::DeviceIo, "The network connection was lost"},
    {ERROR_DELETE_PENDING, DiskError::FileNotFound, "File not found (being deleted)"},
    {ERROR_NO_MEDIA_IN_DRIVE, DiskError::DiskNotReady, "No disk in the drive"},
    {ERROR_DEV_NOT_EXIST, DiskError::DeviceUnavailable, "Device unavailable"},
    {ERROR_CANT_RESOLVE_FILENAME, DiskError::PathNotFound, "Path not found (too many links)"},
    {ERROR_UNABLE_TO_REMOVE_REPLACED, DiskError::PermissionDenied, "The file is in use"},
    {ERROR_UNABLE_TO_MOVE_REPLACEMENT, DiskError::PermissionDenied, "The file is in use"},
    {ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, DiskError::PermissionDenied, "The file is in use"},
};

} // namespace

// The error is returned, not thrown, which leaves the throwing to the caller. The code comes in as
// an argument and the thread's last error is not read here, so calls made since the failure cannot
// change the outcome.
FileError FileErrorFromHost(int hostError, const std::string& path)
{
    for (const HostMapping& m : kHostMappings) {
        // Windows codes are unsigned, so the int is cast back before comparing. A negative value
        // becomes a very large one, matches no row and takes the fallback below.
        if (m.hostError == static_cast<DWORD>(hostError))
            return FileError(m.number, m.description, path);
    }
    // Zero, the code for success, has no row either and ends here as an InternalError, so call
    // this only after a failure.
    return FileError(DiskError::InternalError, SystemMessage(static_cast<DWORD>(hostError)), path);
}

} // namespace Platform

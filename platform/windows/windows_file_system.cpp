#include "platform/windows/windows_file_system.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <utility>

#include "platform/file_error.h"
#include "platform/host_path.h"
#include "platform/temporary_files.h"
#include "platform/windows/wide_text.h"

namespace Platform {

namespace {

// Owns a handle: closed however the scope is left, unless released.
class Handle
{
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    ~Handle()
    {
        if (Valid())
            ::CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE Get() const { return handle_; }
    HANDLE Release() { return std::exchange(handle_, INVALID_HANDLE_VALUE); }

private:
    HANDLE handle_;
};

// One call moves at most this much, whatever the count asked for.
constexpr std::size_t kMostPerCall = std::size_t(1) << 30;

// Rows are read and written through one buffer of this size, a call per stage rather than per
// row: Windows' own scatter and gather calls take only whole, aligned pages of unbuffered files.
constexpr std::size_t kStage = std::size_t(1) << 20;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::string FolderOf(const std::string& path)
{
    const std::size_t cut = path.find_last_of("\\/");
    const bool drive = path.size() >= 2 && path[1] == ':';
    if (cut == std::string::npos)
        return drive ? path.substr(0, 2) + "." : "."; // C:a.bmp lies in C:'s current folder
    if (cut == 0 || (drive && cut == 2))
        return path.substr(0, cut + 1); // a root keeps its separator
    return path.substr(0, cut);
}

DWORD AttributesOf(const std::string& path)
{
    return ::GetFileAttributesW(SystemPathOf(path).c_str());
}

bool IsFolder(const std::string& path)
{
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Whether a name on the path is longer than any file system here takes (255 UTF-16 units).
bool HasTooLongName(const std::string& path)
{
    const std::wstring wide = WideOf(path);
    std::size_t length = 0;
    for (const wchar_t unit : wide) {
        length = unit == L'\\' || unit == L'/' ? 0 : length + 1;
        if (length > 255)
            return true;
    }
    return false;
}

// A missing entry is "file not found" when its folder is there and "path not found" otherwise
// (a missing drive among them); a name too long may be reported as either.
FileError HostFailure(DWORD error, const std::string& path)
{
    const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    if (missing && HasTooLongName(path))
        return FileError(DiskError::BadFileName, "File name too long", path);
    if (error == ERROR_FILE_NOT_FOUND && !IsFolder(FolderOf(path)))
        return FileError(DiskError::PathNotFound, "Path not found", path);
    return FileErrorFromHost(static_cast<int>(error), path);
}

void RefuseEmpty(const std::string& path)
{
    if (path.empty())
        throw FileError(DiskError::BadFileName, "No file name given");
}

FileError NotAPlainFile(const std::string& path)
{
    return FileError(DiskError::AccessError, "This is a device, pipe or socket, not a plain file",
                     path);
}

// The path whole, as the calls that work from a file's folder need it.
std::wstring WholePathOf(const std::wstring& path)
{
    const DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0)
        return path;
    std::wstring whole(size, L'\0');
    whole.resize(::GetFullPathNameW(path.c_str(), size, whole.data(), nullptr));
    return whole;
}

FileError AFolder(const std::string& path)
{
    return FileError(DiskError::AccessError, "This is a folder, not a file", path);
}

class WindowsInputFile : public InputFile
{
public:
    WindowsInputFile(HANDLE handle, std::uint64_t size, std::string name)
        : handle_(handle), size_(size), name_(std::move(name))
    {}

    const std::string& Name() const override { return name_; }
    std::uint64_t Size() const override { return size_; }

    // Positioned reads: the offset travels with each call, as pread's does.
    std::size_t ReadUpTo(std::uint64_t offset, void* into, std::size_t count) override
    {
        if (!handle_.Valid())
            throw FileError(DiskError::BadFileNumber, "The file is not open", name_);
        auto* out = static_cast<unsigned char*>(into);
        std::size_t done = 0;
        while (done < count) {
            const std::uint64_t at = offset + done;
            OVERLAPPED place = {};
            place.Offset = static_cast<DWORD>(at);
            place.OffsetHigh = static_cast<DWORD>(at >> 32);
            DWORD got = 0;
            const DWORD asked = static_cast<DWORD>(std::min(count - done, kMostPerCall));
            if (!::ReadFile(handle_.Get(), out + done, asked, &got, &place)) {
                const DWORD error = ::GetLastError();
                if (error == ERROR_HANDLE_EOF)
                    break;
                throw FileErrorFromHost(static_cast<int>(error), name_);
            }
            if (got == 0)
                break;
            done += got;
        }
        return done;
    }

    std::size_t ReadBlocksUpTo(std::uint64_t offset, const std::vector<Block>& blocks) override
    {
        std::size_t wanted = 0;
        for (const Block& block : blocks)
            wanted += block.Size;
        std::vector<unsigned char> stage(std::min(wanted, kStage));
        std::size_t total = 0;
        std::size_t block = 0; // the block being filled, and how much of it is
        std::size_t filled = 0;
        while (total < wanted) {
            const std::size_t asked = std::min(wanted - total, kStage);
            const std::size_t got = ReadUpTo(offset + total, stage.data(), asked);
            for (std::size_t used = 0; used < got;) {
                const std::size_t part = std::min(got - used, blocks[block].Size - filled);
                std::memcpy(static_cast<unsigned char*>(blocks[block].Data) + filled,
                            stage.data() + used, part);
                used += part;
                filled += part;
                if (filled == blocks[block].Size) {
                    ++block;
                    filled = 0;
                }
            }
            total += got;
            if (got < asked)
                break; // the file ended
        }
        return total;
    }

    void Close() override
    {
        if (handle_.Valid() && !::CloseHandle(handle_.Release()))
            throw FileErrorFromHost(static_cast<int>(::GetLastError()), name_);
    }

private:
    Handle handle_;
    std::uint64_t size_;
    std::string name_;
};

// Writes into a hidden temporary file in the target's folder and moves it over the target on
// Commit, so the target is either the old file or the whole new one.
class WindowsOutputFile : public OutputFile
{
public:
    // Takes over `handle`, the temporary file `tempPath` and its `slot` among the noted files.
    WindowsOutputFile(HANDLE handle, std::string tempPath, int slot, std::string targetPath,
                      std::string name, DWORD attributes, Durability durability)
        : handle_(handle), tempPath_(std::move(tempPath)), targetPath_(std::move(targetPath)),
          name_(std::move(name)), attributes_(attributes), durability_(durability), slot_(slot)
    {}
    ~WindowsOutputFile() override
    {
        if (!committed_) {
            if (handle_.Valid())
                ::CloseHandle(handle_.Release());
            ::DeleteFileW(SystemPathOf(tempPath_).c_str());
        }
        ForgetTemporaryFile(slot_);
    }

    void Write(const void* from, std::size_t count) override
    {
        if (!handle_.Valid())
            throw FileError(DiskError::BadFileNumber, "The file is not open", name_);
        const auto* bytes = static_cast<const unsigned char*>(from);
        while (count > 0) {
            DWORD put = 0;
            if (!::WriteFile(handle_.Get(), bytes,
                             static_cast<DWORD>(std::min(count, kMostPerCall)), &put, nullptr))
                throw FileErrorFromHost(static_cast<int>(::GetLastError()), name_);
            bytes += put;
            count -= put;
        }
    }

    void WritePieces(const std::vector<Piece>& pieces) override
    {
        std::vector<unsigned char> stage;
        stage.reserve(kStage);
        for (const Piece& piece : pieces) {
            if (stage.size() + piece.Size > kStage) {
                Write(stage.data(), stage.size());
                stage.clear();
            }
            if (piece.Size >= kStage) {
                Write(piece.Data, piece.Size);
                continue;
            }
            const auto* bytes = static_cast<const unsigned char*>(piece.Data);
            stage.insert(stage.end(), bytes, bytes + piece.Size);
        }
        Write(stage.data(), stage.size());
    }

    void Commit() override
    {
        if (!handle_.Valid())
            throw FileError(DiskError::BadFileNumber, "The file is not open", name_);
        if (durability_ == Durability::Synced && !::FlushFileBuffers(handle_.Get()))
            throw FileErrorFromHost(static_cast<int>(::GetLastError()), name_);
        // The new file takes the attributes of the one it replaces, and sheds its hidden one;
        // it is changed, so it is marked for the next backup.
        FILE_BASIC_INFO basic = {};
        basic.FileAttributes = attributes_ | FILE_ATTRIBUTE_ARCHIVE;
        if (!::SetFileInformationByHandle(handle_.Get(), FileBasicInfo, &basic, sizeof basic))
            throw FileErrorFromHost(static_cast<int>(::GetLastError()), name_);
        if (!::CloseHandle(handle_.Release()))
            throw FileErrorFromHost(static_cast<int>(::GetLastError()), name_);
        if (durability_ != Durability::Held)
            TakeName();
    }

    void TakeName() override
    {
        if (committed_ || handle_.Valid())
            throw FileError(DiskError::BadFileNumber, "The file is not closed", name_);
        // A virus scanner or the indexer may hold the new file or the old one for a moment:
        // the move is tried again for about a second before it counts as failed.
        DWORD error = ERROR_SUCCESS;
        for (int attempt = 0; attempt < 10; ++attempt) {
            error = MoveIntoPlace();
            const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                              error == ERROR_ACCESS_DENIED ||
                              error == ERROR_UNABLE_TO_REMOVE_REPLACED;
            if (!held || IsFolder(targetPath_))
                break;
            ::Sleep(100);
        }
        if (error != ERROR_SUCCESS)
            throw FileErrorFromHost(static_cast<int>(error), name_);
        committed_ = true;
        ForgetTemporaryFile(std::exchange(slot_, -1));
    }

    // The bytes of a held file to the disk, before it takes its name.
    void Flush()
    {
        const Handle file(::CreateFileW(SystemPathOf(tempPath_).c_str(), GENERIC_WRITE, kShareAll,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.Valid())
            throw HostFailure(::GetLastError(), name_);
        if (!::FlushFileBuffers(file.Get()))
            throw FileErrorFromHost(static_cast<int>(::GetLastError()), name_);
    }

private:
    // A file in place is replaced by ReplaceFile, which gives the new file the old one's access
    // rights as well; a new name is simply moved to. ReplaceFile works in the target's folder and
    // finds none in a bare name ("y.bmp"), so it is given both paths whole.
    DWORD MoveIntoPlace()
    {
        const std::wstring temp = WholePathOf(SystemPathOf(tempPath_));
        const std::wstring target = WholePathOf(SystemPathOf(targetPath_));
        const DWORD existing = ::GetFileAttributesW(target.c_str());
        if (existing != INVALID_FILE_ATTRIBUTES && !(existing & FILE_ATTRIBUTE_DIRECTORY)) {
            if (::ReplaceFileW(target.c_str(), temp.c_str(), nullptr,
                               REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS,
                               nullptr, nullptr))
                return ERROR_SUCCESS;
            const DWORD error = ::GetLastError();
            if (error != ERROR_FILE_NOT_FOUND) // gone meanwhile: moved to like a new name
                return error;
        }
        const DWORD flags = MOVEFILE_REPLACE_EXISTING |
                            (durability_ == Durability::Synced ? MOVEFILE_WRITE_THROUGH : 0);
        return ::MoveFileExW(temp.c_str(), target.c_str(), flags) ? ERROR_SUCCESS
                                                                  : ::GetLastError();
    }

    Handle handle_;
    std::string tempPath_;
    std::string targetPath_;
    std::string name_;
    DWORD attributes_;
    Durability durability_;
    int slot_;
    bool committed_ = false;
};

// Creates a new hidden file in `folder`; `path` receives its name and `slot` its place among the
// noted temporary files.
HANDLE CreateTemporary(const std::string& folder, const std::string& target, std::string& path,
                       int& slot)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = NewTemporaryName(folder, target);
        slot = NoteTemporaryFile(path);
        // Shared for deletion, so that Ctrl+C can remove it while it is open.
        const HANDLE handle =
            ::CreateFileW(SystemPathOf(path).c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE,
                          nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (handle != INVALID_HANDLE_VALUE)
            return handle;
        const DWORD error = ::GetLastError();
        ForgetTemporaryFile(std::exchange(slot, -1));
        if (error != ERROR_FILE_EXISTS) {
            ::SetLastError(error);
            return INVALID_HANDLE_VALUE;
        }
    }
    ::SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

// The final path of an open file, in the form the calls take.
std::string FinalPathOf(HANDLE handle, const std::string& path)
{
    std::wstring final(MAX_PATH, L'\0');
    DWORD length = ::GetFinalPathNameByHandleW(handle, final.data(), MAX_PATH, VOLUME_NAME_DOS);
    if (length >= MAX_PATH) {
        final.resize(length);
        length = ::GetFinalPathNameByHandleW(handle, final.data(), length, VOLUME_NAME_DOS);
    }
    if (length == 0)
        throw HostFailure(::GetLastError(), path);
    final.resize(length);
    return Utf8Of(final);
}

// The file a write to `path` lands in: the path itself, or the file a link names (so the link
// stays). `attributes` receives those of a file being replaced, or the plain ones of a new file.
std::string WriteTarget(const std::string& path, DWORD& attributes)
{
    attributes = 0;
    const Handle existing(::CreateFileW(SystemPathOf(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                        nullptr));
    if (!existing.Valid()) {
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            throw HostFailure(error, path);
        // A link whose target is missing is there, though nothing it names is.
        if (AttributesOf(path) != INVALID_FILE_ATTRIBUTES)
            throw FileError(DiskError::AccessError, "The link points to nothing", path);
        if (error == ERROR_PATH_NOT_FOUND)
            throw HostFailure(error, path);
        if (!IsFolder(FolderOf(path)))
            throw FileError(DiskError::PathNotFound, "Path not found", path);
        return path;
    }
    if (::GetFileType(existing.Get()) != FILE_TYPE_DISK)
        throw NotAPlainFile(path);
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(existing.Get(), &info))
        throw HostFailure(::GetLastError(), path);
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        throw AFolder(path);
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        throw FileError(DiskError::AccessError, "The file is read-only", path);
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (info.dwFileAttributes & kKept)
        attributes = info.dwFileAttributes & kKept;
    const DWORD own = AttributesOf(path);
    if (own != INVALID_FILE_ATTRIBUTES && (own & FILE_ATTRIBUTE_REPARSE_POINT))
        return FinalPathOf(existing.Get(), path);
    return path;
}

} // namespace

std::unique_ptr<InputFile> WindowsFileSystem::OpenForReading(const std::string& path)
{
    RefuseEmpty(path);
    if (NamesADevice(path))
        throw NotAPlainFile(path);
    Handle file(::CreateFileW(SystemPathOf(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_ACCESS_DENIED && IsFolder(path))
            throw AFolder(path);
        throw HostFailure(error, path);
    }
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK)
        throw NotAPlainFile(path);
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file.Get(), &size))
        throw FileErrorFromHost(static_cast<int>(::GetLastError()), path);
    return std::make_unique<WindowsInputFile>(file.Release(),
                                              static_cast<std::uint64_t>(size.QuadPart), path);
}

namespace {

// Where CreateReplacing would write for `path`, with the attributes the new file keeps; throws
// what it would refuse before writing.
std::string CheckedWriteTarget(const std::string& path, DWORD& attributes)
{
    RefuseEmpty(path);
    if (path.back() == '\\' || path.back() == '/')
        throw FileError(DiskError::BadFileName, "A name ending in \\ names a folder, not a file",
                        path);
    if (NamesADevice(path))
        throw NotAPlainFile(path);
    return WriteTarget(path, attributes);
}

} // namespace

void WindowsFileSystem::CheckReplaceable(const std::string& path)
{
    DWORD attributes = 0;
    CheckedWriteTarget(path, attributes);
}

void WindowsFileSystem::PlaceTogether(const std::vector<OutputFile*>& held)
{
    std::vector<WindowsOutputFile*> files;
    files.reserve(held.size());
    for (OutputFile* file : held) {
        auto* own = dynamic_cast<WindowsOutputFile*>(file);
        if (!own)
            throw std::logic_error("PlaceTogether: a file of another file system");
        files.push_back(own);
    }
    // Windows syncs a whole volume only for administrators: each file is flushed.
    for (WindowsOutputFile* file : files)
        file->Flush();
    const SignalsHeldOff holding;
    for (WindowsOutputFile* file : files)
        file->TakeName();
}

namespace {

// Whether the process `id` has ended. A number Windows has given to a new process since counts
// as living: the file waits for the next write after that one ends.
bool ProcessGone(long id)
{
    const Handle process(
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id)));
    if (!process.Valid())
        return ::GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    return ::GetExitCodeProcess(process.Get(), &code) && code != STILL_ACTIVE;
}

} // namespace

void WindowsFileSystem::RemoveLeftovers(const std::vector<std::string>& targets)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> owns;
    for (const std::string& target : targets) {
        const std::string folder = FolderOf(target);
        auto place = std::find_if(owns.begin(), owns.end(),
                                  [&](const auto& entry) { return entry.first == folder; });
        if (place == owns.end())
            place = owns.insert(owns.end(), {folder, {}});
        place->second.push_back(target.substr(FileNameStart(target)));
    }
    ULARGE_INTEGER dayAgo;
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    dayAgo.LowPart = now.dwLowDateTime;
    dayAgo.HighPart = now.dwHighDateTime;
    dayAgo.QuadPart -= 24ULL * 60 * 60 * 10'000'000;
    for (const auto& [folder, names] : owns) {
        WIN32_FIND_DATAW found;
        const HANDLE search =
            ::FindFirstFileExW(SystemPathOf(JoinHostPath(folder, ".quorvant-*")).c_str(),
                               FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
        if (search == INVALID_HANDLE_VALUE)
            continue; // nothing to sweep where nothing can be read
        const std::unique_ptr<void, BOOL (*)(HANDLE)> closer(search, ::FindClose);
        do {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            const std::string name = Utf8Of(found.cFileName, std::wcslen(found.cFileName));
            for (const std::string& own : names) {
                const std::optional<long> writer = TemporaryWriterOf(name, own);
                if (!writer)
                    continue;
                ULARGE_INTEGER written;
                written.LowPart = found.ftLastWriteTime.dwLowDateTime;
                written.HighPart = found.ftLastWriteTime.dwHighDateTime;
                const bool gone =
                    *writer > 0 ? *writer != long(::GetCurrentProcessId()) && ProcessGone(*writer)
                                : written.QuadPart < dayAgo.QuadPart;
                if (gone)
                    ::DeleteFileW(SystemPathOf(JoinHostPath(folder, name)).c_str());
                break;
            }
        } while (::FindNextFileW(search, &found));
    }
}

std::unique_ptr<OutputFile> WindowsFileSystem::CreateReplacing(const std::string& path,
                                                               Durability durability)
{
    DWORD attributes = 0;
    const std::string target = CheckedWriteTarget(path, attributes);
    // A file written on its own sweeps for what a killed write of it left.
    if (durability == Durability::Synced)
        RemoveLeftovers({target});
    std::string temp;
    int slot = -1;
    const HANDLE file = CreateTemporary(FolderOf(target), target, temp, slot);
    if (file == INVALID_HANDLE_VALUE)
        throw FileErrorFromHost(static_cast<int>(::GetLastError()), path);
    return std::make_unique<WindowsOutputFile>(file, temp, slot, target, path, attributes,
                                               durability);
}

std::optional<FileIdentity> WindowsFileSystem::IdentityOf(const std::string& path)
{
    if (path.empty())
        return std::nullopt;
    const Handle file(::CreateFileW(SystemPathOf(path).c_str(), 0, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!file.Valid() || !::GetFileInformationByHandle(file.Get(), &info))
        return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

bool WindowsFileSystem::Exists(const std::string& path)
{
    return !path.empty() && AttributesOf(path) != INVALID_FILE_ATTRIBUTES;
}

void WindowsFileSystem::Delete(const std::string& path)
{
    RefuseEmpty(path);
    if (!::DeleteFileW(SystemPathOf(path).c_str()))
        throw HostFailure(::GetLastError(), path);
}

std::vector<FolderEntry> WindowsFileSystem::ListFolder(const std::string& path)
{
    RefuseEmpty(path);
    WIN32_FIND_DATAW found;
    const HANDLE search =
        ::FindFirstFileExW(SystemPathOf(JoinHostPath(path, "*")).c_str(), FindExInfoBasic, &found,
                           FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // An empty drive has not even "." and "..".
        if (error == ERROR_FILE_NOT_FOUND && IsFolder(path))
            return {};
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_DIRECTORY)
            throw FileError(DiskError::PathNotFound, "Path not found", path);
        throw HostFailure(error, path);
    }
    // The search handle is closed however the listing ends.
    const std::unique_ptr<void, BOOL (*)(HANDLE)> closer(search, ::FindClose);
    std::vector<FolderEntry> entries;
    do {
        std::string name = Utf8Of(found.cFileName, std::wcslen(found.cFileName));
        if (name == "." || name == "..")
            continue;
        const DWORD attributes = found.dwFileAttributes;
        entries.push_back({std::move(name), (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                           (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0});
    } while (::FindNextFileW(search, &found));
    if (const DWORD error = ::GetLastError(); error != ERROR_NO_MORE_FILES)
        throw FileErrorFromHost(static_cast<int>(error), path);
    return entries;
}

} // namespace Platform

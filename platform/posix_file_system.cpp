#include "platform/posix_file_system.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include "platform/file_error.h"
#include "platform/host_path.h"

namespace Platform {

namespace {

std::string FolderOf(const std::string& hostPath)
{
    std::size_t slash = hostPath.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : hostPath.substr(0, slash);
}

bool IsFolder(const std::string& hostPath)
{
    struct stat st;
    return ::stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A missing entry is "file not found" when its folder is there and "path not found" otherwise.
FileError Failure(int hostError, const std::string& hostPath, const std::string& shownPath)
{
    if (hostError == ENOENT && !IsFolder(FolderOf(hostPath)))
        return FileError(DiskError::PathNotFound, "Path not found", shownPath);
    return FileErrorFromHost(hostError, shownPath);
}

// Opens `mapped` as it stands and, when that finds nothing, with its names matched without regard
// to case; when that fails too, `used` receives the host path tried last.
int OpenMatching(const std::string& mapped, int flags, std::string& used)
{
    int fd = ::open(mapped.c_str(), flags | O_CLOEXEC);
    if (fd >= 0)
        return fd;
    used = mapped;
    if (errno == ENOENT || errno == ENOTDIR) {
        int firstError = errno;
        std::string matched = MatchNameCase(mapped);
        if (matched == mapped) {
            errno = firstError;
            return -1;
        }
        used = matched;
        fd = ::open(matched.c_str(), flags | O_CLOEXEC);
    }
    return fd;
}

class PosixInputFile : public InputFile
{
public:
    PosixInputFile(int fd, std::uint64_t size, std::string name)
        : fd_(fd), size_(size), name_(std::move(name))
    {}
    ~PosixInputFile() override
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    const std::string& Name() const override { return name_; }
    std::uint64_t Size() const override { return size_; }

    std::size_t ReadUpTo(std::uint64_t offset, void* into, std::size_t count) override
    {
        if (fd_ < 0)
            throw FileError(DiskError::BadFileNumber, "The file is not open", name_);
        auto* out = static_cast<unsigned char*>(into);
        std::size_t done = 0;
        while (done < count) {
            ssize_t got = ::pread(fd_, out + done, count - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throw FileErrorFromHost(errno, name_);
            if (got == 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

    // One preadv per IOV_MAX blocks: the kernel places each block, with no copy of ours.
    std::size_t ReadBlocksUpTo(std::uint64_t offset, const std::vector<Block>& blocks) override
    {
        if (fd_ < 0)
            throw FileError(DiskError::BadFileNumber, "The file is not open", name_);
        std::vector<iovec> pending;
        pending.reserve(blocks.size());
        for (const Block& block : blocks)
            if (block.Size > 0)
                pending.push_back({block.Data, block.Size});
        std::size_t total = 0;
        std::size_t first = 0;
        while (first < pending.size()) {
            const int count =
                static_cast<int>(std::min<std::size_t>(pending.size() - first, IOV_MAX));
            ssize_t got = ::preadv(fd_, &pending[first], count, static_cast<off_t>(offset + total));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throw FileErrorFromHost(errno, name_);
            if (got == 0)
                break;
            total += static_cast<std::size_t>(got);
            // Step past the blocks filled; a block filled in part continues where it stopped.
            auto left = static_cast<std::size_t>(got);
            while (first < pending.size() && left >= pending[first].iov_len)
                left -= pending[first++].iov_len;
            if (left > 0) {
                pending[first].iov_base = static_cast<char*>(pending[first].iov_base) + left;
                pending[first].iov_len -= left;
            }
        }
        return total;
    }

    void Close() override
    {
        if (fd_ < 0)
            return;
        int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR)
            throw FileErrorFromHost(errno, name_);
    }

private:
    int fd_;
    std::uint64_t size_;
    std::string name_;
};

// Writes into a hidden temporary file in the target's folder and renames it over the target on
// Commit, so the target is either the old file or the whole new one.
class PosixOutputFile : public OutputFile
{
public:
    PosixOutputFile(int fd, std::string tempPath, std::string targetPath, std::string name)
        : fd_(fd), tempPath_(std::move(tempPath)), targetPath_(std::move(targetPath)),
          name_(std::move(name))
    {}
    ~PosixOutputFile() override
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!committed_)
            ::unlink(tempPath_.c_str());
    }

    void Write(const void* from, std::size_t count) override
    {
        if (fd_ < 0)
            throw FileError(DiskError::BadFileNumber, "The file is not open", name_);
        const auto* in = static_cast<const unsigned char*>(from);
        while (count > 0) {
            ssize_t put = ::write(fd_, in, count);
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                throw FileErrorFromHost(errno, name_);
            in += put;
            count -= static_cast<std::size_t>(put);
        }
    }

    void Commit() override
    {
        if (fd_ < 0)
            throw FileError(DiskError::BadFileNumber, "The file is not open", name_);
        int fd = fd_;
        fd_ = -1;
        // A failed close can mean data that never reached the disk (NFS, quotas).
        if (::close(fd) != 0 && errno != EINTR)
            throw FileErrorFromHost(errno, name_);
        if (::rename(tempPath_.c_str(), targetPath_.c_str()) != 0)
            throw FileErrorFromHost(errno, name_);
        committed_ = true;
    }

private:
    int fd_;
    std::string tempPath_;
    std::string targetPath_;
    std::string name_;
    bool committed_ = false;
};

// Creates a new hidden file in `folder` with mode 0666 less the umask, as any new file gets;
// `path` receives its name.
int CreateTemporary(const std::string& folder, std::string& path)
{
    static thread_local std::mt19937 random{std::random_device{}()};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = (folder == "/" ? "" : folder) + "/.quorvant-";
        for (int i = 0; i < 8; ++i)
            path += kLetters[random() % (sizeof kLetters - 1)];
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

PosixFileSystem::PosixFileSystem(const DriveMap& drives) : drives_(drives) {}

std::string PosixFileSystem::MappedPath(const std::string& path) const
{
    std::optional<std::string> mapped = MapProgramPath(path, drives_);
    if (!mapped)
        throw FileError(DiskError::DeviceUnavailable, "No such drive", path);
    return *mapped;
}

std::string PosixFileSystem::HostPath(const std::string& path) const
{
    return MatchNameCase(MappedPath(path));
}

std::unique_ptr<InputFile> PosixFileSystem::OpenForReading(const std::string& path)
{
    std::string host;
    // Non-blocking, so that a named pipe cannot hold the program; it is refused below.
    int fd = OpenMatching(MappedPath(path), O_RDONLY | O_NONBLOCK, host);
    if (fd < 0)
        throw Failure(errno, host, path);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        int error = errno;
        ::close(fd);
        throw FileErrorFromHost(error, path);
    }
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        throw FileErrorFromHost(EISDIR, path);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        throw FileError(DiskError::AccessError, "Not a file", path);
    }
    return std::make_unique<PosixInputFile>(fd, static_cast<std::uint64_t>(st.st_size), path);
}

std::size_t PosixFileSystem::ReadStartOf(const std::string& path, void* into, std::size_t count)
{
    // Open, one read, close: no status query. Non-blocking, so a named pipe cannot hold the
    // probe; reading a pipe or a folder this way simply gives nothing.
    std::string host;
    const int fd = OpenMatching(MappedPath(path), O_RDONLY | O_NONBLOCK, host);
    if (fd < 0)
        throw Failure(errno, host, path);
    const ssize_t got = ::pread(fd, into, count, 0);
    ::close(fd);
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

void PosixFileSystem::ReadStartsOf(
    const std::string& folder, const std::vector<std::string>& names, std::size_t count,
    const std::function<void(std::size_t, const std::uint8_t*, std::size_t)>& each)
{
    // The folder is found once; each file is then opened relative to it.
    int dir = -1;
    try {
        dir = ::open(HostPath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } catch (const std::exception&) {
    }
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < names.size(); ++i) {
        ssize_t got = 0;
        const int fd =
            dir < 0 ? -1 : ::openat(dir, names[i].c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            got = ::pread(fd, bytes.data(), count, 0);
            ::close(fd);
        }
        each(i, bytes.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    if (dir >= 0)
        ::close(dir);
}

std::unique_ptr<OutputFile> PosixFileSystem::CreateReplacing(const std::string& path)
{
    std::string target = HostPath(path);
    std::string folder = FolderOf(target);
    if (!IsFolder(folder))
        throw FileError(DiskError::PathNotFound, "Path not found", path);
    std::string temp;
    int fd = CreateTemporary(folder, temp);
    if (fd < 0)
        throw FileErrorFromHost(errno, path);
    // A replaced file keeps its permissions.
    struct stat old;
    const bool replacing = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (replacing && ::fchmod(fd, old.st_mode & 07777) != 0) {
        int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        throw FileErrorFromHost(error, path);
    }
    return std::make_unique<PosixOutputFile>(fd, temp, target, path);
}

bool PosixFileSystem::Exists(const std::string& path)
{
    std::optional<std::string> mapped = MapProgramPath(path, drives_);
    if (!mapped)
        return false;
    struct stat st;
    return ::stat(mapped->c_str(), &st) == 0 || ::stat(MatchNameCase(*mapped).c_str(), &st) == 0;
}

void PosixFileSystem::Delete(const std::string& path)
{
    std::string host = HostPath(path);
    if (::unlink(host.c_str()) != 0)
        throw Failure(errno, host, path);
}

std::vector<FolderEntry> PosixFileSystem::ListFolder(const std::string& path)
{
    std::string host = HostPath(path);
    DIR* dir = ::opendir(host.c_str());
    if (!dir && errno == ENOENT)
        throw FileError(DiskError::PathNotFound, "Path not found", path);
    if (!dir)
        throw FileErrorFromHost(errno, path);
    std::vector<FolderEntry> entries;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        bool folder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK)
            folder = IsFolder(host + "/" + name);
        // A folder this user may not open counts as hidden, as system folders are on Windows:
        // listing it could only fail.
        const bool hidden =
            name.starts_with('.') ||
            (folder && ::faccessat(::dirfd(dir), name.c_str(), R_OK | X_OK, 0) != 0);
        entries.push_back({std::move(name), folder, hidden});
        errno = 0;
    }
    int error = errno;
    ::closedir(dir);
    if (error != 0)
        throw FileErrorFromHost(error, path);
    return entries;
}

} // namespace Platform

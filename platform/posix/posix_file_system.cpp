#include "platform/posix/posix_file_system.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <optional>
#include <signal.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/file_error.h"
#include "platform/host_path.h"
#include "platform/temporary_files.h"

namespace Platform {

namespace {

// Owns a file descriptor: closed however the scope is left, unless released.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

std::string FolderOf(const std::string& hostPath)
{
    const std::size_t slash = hostPath.find_last_of('/');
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
FileError HostFailure(int hostError, const std::string& path)
{
    if ((hostError == ENOENT && !IsFolder(FolderOf(path))) || hostError == ENOTDIR)
        return FileError(DiskError::PathNotFound, "Path not found", path);
    return FileErrorFromHost(hostError, path);
}

void RefuseEmpty(const std::string& path)
{
    if (path.empty())
        throw FileError(DiskError::BadFileName, "No file name given");
}

// Why a file of this kind cannot be written over; empty for a regular file.
std::string RefusalFor(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return "This is a folder, not a file";
    return "This is a device, pipe or socket, not a plain file";
}

// After a scattered read or gathered write of `done` bytes: steps `first` past the blocks
// finished; a block done in part continues where it stopped.
void StepPast(std::vector<iovec>& pending, std::size_t& first, std::size_t done)
{
    while (first < pending.size() && done >= pending[first].iov_len)
        done -= pending[first++].iov_len;
    if (done > 0) {
        pending[first].iov_base = static_cast<char*>(pending[first].iov_base) + done;
        pending[first].iov_len -= done;
    }
}

class PosixInputFile : public InputFile
{
public:
    PosixInputFile(int fd, std::uint64_t size, std::string name)
        : fd_(fd), size_(size), name_(std::move(name))
    {}

    const std::string& Name() const override { return name_; }
    std::uint64_t Size() const override { return size_; }

    // A read into one block: the one loop below, which carries on after an interruption or a
    // read cut short.
    std::size_t ReadUpTo(std::uint64_t offset, void* into, std::size_t count) override
    {
        return ReadBlocksUpTo(offset, {{into, count}});
    }

    // One preadv per IOV_MAX blocks: the kernel places each block, with no copy of ours.
    std::size_t ReadBlocksUpTo(std::uint64_t offset, const std::vector<Block>& blocks) override
    {
        CheckOpen();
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
            const ssize_t got =
                ::preadv(fd_.Get(), &pending[first], count, static_cast<off_t>(offset + total));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throw FileErrorFromHost(errno, name_);
            if (got == 0)
                break;
            total += static_cast<std::size_t>(got);
            StepPast(pending, first, static_cast<std::size_t>(got));
        }
        return total;
    }

    void Close() override
    {
        if (fd_.Get() < 0)
            return;
        if (::close(fd_.Release()) != 0 && errno != EINTR)
            throw FileErrorFromHost(errno, name_);
    }

private:
    void CheckOpen() const
    {
        if (fd_.Get() < 0)
            throw FileError(DiskError::BadFileNumber, "The file is not open", name_);
    }

    Descriptor fd_;
    std::uint64_t size_;
    std::string name_;
};

// Writes into a hidden temporary file in the target's folder and renames it over the target on
// Commit, so the target is either the old file or the whole new one.
class PosixOutputFile : public OutputFile
{
public:
    // Takes over `fd`, the temporary file `tempPath` and its `slot` among the noted files.
    PosixOutputFile(int fd, std::string tempPath, int slot, std::string targetPath,
                    std::string name, Durability durability)
        : fd_(fd), tempPath_(std::move(tempPath)), targetPath_(std::move(targetPath)),
          name_(std::move(name)), durability_(durability), slot_(slot)
    {}
    ~PosixOutputFile() override
    {
        if (!committed_) {
            if (fd_.Get() >= 0)
                ::close(fd_.Release());
            ::unlink(tempPath_.c_str());
        }
        ForgetTemporaryFile(slot_);
    }

    void Write(const void* from, std::size_t count) override { WritePieces({{from, count}}); }

    // One writev per IOV_MAX pieces; a write cut short continues where it stopped.
    void WritePieces(const std::vector<Piece>& pieces) override
    {
        if (fd_.Get() < 0)
            throw FileError(DiskError::BadFileNumber, "The file is not open", name_);
        std::vector<iovec> pending;
        pending.reserve(pieces.size());
        for (const Piece& piece : pieces)
            if (piece.Size > 0)
                pending.push_back({const_cast<void*>(piece.Data), piece.Size});
        std::size_t first = 0;
        while (first < pending.size()) {
            const int count =
                static_cast<int>(std::min<std::size_t>(pending.size() - first, IOV_MAX));
            const ssize_t put = ::writev(fd_.Get(), &pending[first], count);
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                throw FileErrorFromHost(errno, name_);
            StepPast(pending, first, static_cast<std::size_t>(put));
        }
    }

    void Commit() override
    {
        if (fd_.Get() < 0)
            throw FileError(DiskError::BadFileNumber, "The file is not open", name_);
        if (durability_ == Durability::Synced && ::fsync(fd_.Get()) != 0)
            throw FileErrorFromHost(errno, name_);
        // A failed close can mean data that never reached the disk (NFS, quotas).
        if (::close(fd_.Release()) != 0 && errno != EINTR)
            throw FileErrorFromHost(errno, name_);
        if (durability_ != Durability::Held)
            TakeName();
    }

    void TakeName() override
    {
        if (committed_ || fd_.Get() >= 0)
            throw FileError(DiskError::BadFileNumber, "The file is not closed", name_);
        if (::rename(tempPath_.c_str(), targetPath_.c_str()) != 0)
            throw FileErrorFromHost(errno, name_);
        committed_ = true;
        ForgetTemporaryFile(std::exchange(slot_, -1));
        if (durability_ == Durability::Synced) {
            // The new name itself reaches the disk with its folder. Some file systems cannot
            // sync a folder; the file is in place all the same.
            Descriptor folder(
                ::open(FolderOf(targetPath_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (folder.Get() >= 0 && ::fsync(folder.Get()) != 0 && errno != EINVAL)
                throw FileErrorFromHost(errno, name_);
        }
    }

    const std::string& Target() const { return targetPath_; }

private:
    Descriptor fd_;
    std::string tempPath_;
    std::string targetPath_;
    std::string name_;
    Durability durability_;
    int slot_;
    bool committed_ = false;
};

// Creates a new hidden file in `folder` with mode 0666 less the umask, as any new file gets;
// `path` receives its name and `slot` its place among the noted temporary files.
int CreateTemporary(const std::string& folder, const std::string& target, std::string& path,
                    int& slot)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = NewTemporaryName(folder, target);
        slot = NoteTemporaryFile(path);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        const int error = errno;
        ForgetTemporaryFile(std::exchange(slot, -1));
        if (error != EEXIST) {
            errno = error;
            return -1;
        }
    }
    errno = EEXIST;
    return -1;
}

// The folder that `path` lies in, with `name` (a link's text) joined to it: a relative link is
// read from its own folder.
std::string BesideInFolder(const std::string& path, const std::string& name)
{
    if (name.starts_with('/'))
        return name;
    const std::string folder = FolderOf(path);
    return folder == "." ? name : JoinHostPath(folder, name);
}

// The rule the kernel applies to links in shared folders (protected_symlinks), which a program
// that follows links itself must apply too: a link in a sticky folder that everyone may write is
// followed only when it belongs to the folder's owner or to the one following it. Anyone may
// plant a link in /tmp that points at another user's file.
void RefuseLinkPlantedInSharedFolder(const std::string& link, const struct stat& linkStatus,
                                     const std::string& path)
{
    struct stat folder;
    if (::stat(FolderOf(link).c_str(), &folder) != 0)
        throw HostFailure(errno, path);
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    if (shared && linkStatus.st_uid != folder.st_uid && linkStatus.st_uid != ::geteuid())
        throw FileError(DiskError::AccessError,
                        "The link belongs to another user in a folder shared by all; it is not "
                        "followed",
                        path);
}

// The same rule for every link on the way to `path`'s folder, which the kernel would follow
// without it (it applies the rule only to a link at a path's end): the folders are walked one
// name at a time from the root or the current folder, each link read and its text walked in its
// place. A name missing on the way is the writer's to report; `reported` names the path asked for.
void RefuseLinksPlantedOnTheWay(const std::string& path, const std::string& reported)
{
    std::vector<std::string> pending; // the names still to walk, the next one last
    const auto push = [&pending](const std::string& names) {
        std::vector<std::string> parts;
        std::size_t start = 0;
        while (start <= names.size()) {
            const std::size_t end = std::min(names.find('/', start), names.size());
            if (end > start)
                parts.push_back(names.substr(start, end - start));
            start = end + 1;
        }
        pending.insert(pending.end(), parts.rbegin(), parts.rend());
    };
    const std::string folder = FolderOf(path);
    push(folder);
    std::string at = folder.starts_with('/') ? "/" : ".";
    std::vector<char> text(PATH_MAX);
    // The system's own bound on links followed for one path.
    int links = 0;
    while (!pending.empty()) {
        const std::string name = std::move(pending.back());
        pending.pop_back();
        if (name == ".")
            continue;
        const std::string next = JoinHostPath(at, name);
        struct stat st;
        if (name == ".." || ::lstat(next.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            at = next;
            continue;
        }
        if (++links > 40)
            throw HostFailure(ELOOP, reported);
        RefuseLinkPlantedInSharedFolder(next, st, reported);
        const ssize_t length = ::readlink(next.c_str(), text.data(), text.size());
        if (length < 0)
            throw HostFailure(errno, reported);
        const std::string target(text.data(), std::size_t(length));
        if (target.starts_with('/'))
            at.assign(1, '/');
        push(target);
    }
}

// Follows the links from `path` to the file they name; `st` receives its status. Each link's
// text is taken relative to the link's own folder, so the answer stays as short as the links
// make it (an absolute answer could pass the system's longest path in a deep folder).
std::string FollowLinks(const std::string& path, struct stat& st)
{
    std::string at = path;
    std::vector<char> text(PATH_MAX);
    // The system's own bound on links in a row.
    for (int hop = 0; hop < 40; ++hop) {
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno == ENOENT || errno == ENOTDIR)
                throw FileError(DiskError::AccessError, "The link points to nothing", path);
            throw HostFailure(errno, path);
        }
        if (!S_ISLNK(st.st_mode))
            return at;
        RefuseLinkPlantedInSharedFolder(at, st, path);
        const ssize_t length = ::readlink(at.c_str(), text.data(), text.size());
        if (length < 0)
            throw HostFailure(errno, path);
        at = BesideInFolder(at, std::string(text.data(), std::size_t(length)));
        RefuseLinksPlantedOnTheWay(at, path);
    }
    throw HostFailure(ELOOP, path);
}

// A file that may not be written is refused, as Windows refuses a read-only one: no write bit
// at all (root could write it otherwise), or none for this user.
void RefuseReadOnly(const std::string& target, const struct stat& st, const std::string& path)
{
    const FileError readOnly(DiskError::AccessError, "The file is read-only", path);
    if ((st.st_mode & 0222) == 0)
        throw readOnly;
    if (::geteuid() == 0 || ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0)
        return;
    if (errno == EROFS)
        throw FileErrorFromHost(EROFS, path);
    throw readOnly;
}

// Where a write to `path` lands: the path itself, or the regular file a link names (so the link
// stays); `replaced` receives the status of a file being replaced.
struct WriteTarget
{
    std::string Path;
    std::optional<struct stat> Replaced;
};

WriteTarget FindWriteTarget(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT)
            throw HostFailure(errno, path);
        if (!IsFolder(FolderOf(path)))
            throw FileError(DiskError::PathNotFound, "Path not found", path);
        return {path, std::nullopt};
    }
    const std::string target = S_ISLNK(st.st_mode) ? FollowLinks(path, st) : path;
    if (const std::string refusal = RefusalFor(st.st_mode); !refusal.empty())
        throw FileError(DiskError::AccessError, refusal, path);
    RefuseReadOnly(target, st, path);
    return {target, st};
}

// The new file takes the owner, group and permissions of the one it replaces. Only root may give
// a file to another user, and a user may give it only a group of theirs: where that is not
// allowed the file keeps the group its folder gives it, and the write goes on. The mode comes
// last, as a change of owner clears the set-id bits. Returns 0, or the error of the mode's change.
int KeepOwnerAndMode(int fd, const struct stat& replaced)
{
    if (::fchown(fd, replaced.st_uid, replaced.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid) != 0) {
        // Not permitted: the group stays the folder's.
    }
    return ::fchmod(fd, replaced.st_mode & 07777) == 0 ? 0 : errno;
}

// Where CreateReplacing would write for `path`, and the status of the file it replaces; throws
// what it would refuse before writing.
WriteTarget CheckedWriteTarget(const std::string& path)
{
    RefuseEmpty(path);
    if (path.back() == '/')
        throw FileError(DiskError::BadFileName, "A name ending in / names a folder, not a file",
                        path);
    RefuseLinksPlantedOnTheWay(path, path);
    return FindWriteTarget(path);
}

} // namespace

std::unique_ptr<InputFile> PosixFileSystem::OpenForReading(const std::string& path)
{
    RefuseEmpty(path);
    // Non-blocking, so that a named pipe cannot hold the program; it is refused below.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0)
        throw HostFailure(errno, path);
    struct stat st;
    if (::fstat(fd.Get(), &st) != 0)
        throw FileErrorFromHost(errno, path);
    if (const std::string refusal = RefusalFor(st.st_mode); !refusal.empty())
        throw FileError(DiskError::AccessError, refusal, path);
    const auto size = static_cast<std::uint64_t>(st.st_size);
    return std::make_unique<PosixInputFile>(fd.Release(), size, path);
}

std::size_t PosixFileSystem::ReadStartOf(const std::string& path, void* into, std::size_t count)
{
    // Non-blocking, so that a named pipe cannot hold the probe; a folder, device, pipe or socket
    // is refused as OpenForReading refuses it.
    RefuseEmpty(path);
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0)
        throw HostFailure(errno, path);
    struct stat st;
    if (::fstat(fd.Get(), &st) != 0)
        throw FileErrorFromHost(errno, path);
    if (const std::string refusal = RefusalFor(st.st_mode); !refusal.empty())
        throw FileError(DiskError::AccessError, refusal, path);
    const ssize_t got = ::pread(fd.Get(), into, count, 0);
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

void PosixFileSystem::ReadStartsOf(
    const std::string& folder, const std::vector<std::string>& names, std::size_t count,
    const std::function<void(std::size_t, const std::uint8_t*, std::size_t)>& each)
{
    // The folder is found once; each file is then opened relative to it.
    const Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < names.size(); ++i) {
        ssize_t got = 0;
        if (dir.Get() >= 0) {
            const Descriptor fd(
                ::openat(dir.Get(), names[i].c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
            if (fd.Get() >= 0)
                got = ::pread(fd.Get(), bytes.data(), count, 0);
        }
        each(i, bytes.data(), got > 0 ? static_cast<std::size_t>(got) : 0);
    }
}

void PosixFileSystem::CheckReplaceable(const std::string& path)
{
    const WriteTarget target = CheckedWriteTarget(path);
    // The new file is made in the target's folder first.
    if (::geteuid() != 0 &&
        ::faccessat(AT_FDCWD, FolderOf(target.Path).c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        throw FileErrorFromHost(errno, path);
}

void PosixFileSystem::PlaceTogether(const std::vector<OutputFile*>& held)
{
    std::vector<PosixOutputFile*> files;
    files.reserve(held.size());
    for (OutputFile* file : held) {
        auto* own = dynamic_cast<PosixOutputFile*>(file);
        if (!own)
            throw std::logic_error("PlaceTogether: a file of another file system");
        files.push_back(own);
    }
    // The bytes first: one syncfs for each file system among the folders, far cheaper than a sync
    // of each file.
    std::vector<std::string> folders;
    for (const PosixOutputFile* file : files)
        if (std::string folder = FolderOf(file->Target());
            std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(std::move(folder));
    std::vector<dev_t> synced;
    for (const std::string& folder : folders) {
        const Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        struct stat st;
        if (fd.Get() < 0 || ::fstat(fd.Get(), &st) != 0)
            throw HostFailure(errno, folder);
        if (std::find(synced.begin(), synced.end(), st.st_dev) != synced.end())
            continue;
        if (::syncfs(fd.Get()) != 0)
            throw FileErrorFromHost(errno, folder);
        synced.push_back(st.st_dev);
    }
    {
        const SignalsHeldOff holding;
        for (PosixOutputFile* file : files)
            file->TakeName();
    }
    // Then the names. Some file systems cannot sync a folder; the files are in place all the same.
    for (const std::string& folder : folders) {
        const Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (fd.Get() >= 0 && ::fsync(fd.Get()) != 0 && errno != EINVAL)
            throw FileErrorFromHost(errno, folder);
    }
}

void PosixFileSystem::RemoveLeftovers(const std::vector<std::string>& targets)
{
    // Folder by folder, each read once.
    std::map<std::string, std::vector<std::string>> owns;
    for (const std::string& target : targets)
        owns[FolderOf(target)].push_back(target.substr(FileNameStart(target)));
    const time_t dayAgo = ::time(nullptr) - 24 * 60 * 60;
    for (auto& [folder, names] : owns) {
        DIR* listing = ::opendir(folder.c_str());
        if (!listing)
            continue; // nothing to sweep where nothing can be read
        const int fd = ::dirfd(listing);
        while (const dirent* entry = ::readdir(listing)) {
            const std::string_view name = entry->d_name;
            if (!name.starts_with(".quorvant-"))
                continue;
            for (const std::string& own : names) {
                const std::optional<long> writer = TemporaryWriterOf(name, own);
                if (!writer)
                    continue;
                struct stat st;
                const bool gone =
                    *writer > 0 ? ::kill(pid_t(*writer), 0) != 0 && errno == ESRCH
                                : ::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                                      S_ISREG(st.st_mode) && st.st_mtime < dayAgo;
                if (gone && *writer != long(::getpid()))
                    ::unlinkat(fd, entry->d_name, 0);
                break;
            }
        }
        ::closedir(listing);
    }
}

std::unique_ptr<OutputFile> PosixFileSystem::CreateReplacing(const std::string& path,
                                                             Durability durability)
{
    const WriteTarget target = CheckedWriteTarget(path);
    // A file written on its own sweeps for what a killed write of it left.
    if (durability == Durability::Synced)
        RemoveLeftovers({target.Path});
    std::string temp;
    int slot = -1;
    const int fd = CreateTemporary(FolderOf(target.Path), target.Path, temp, slot);
    if (fd < 0)
        throw FileErrorFromHost(errno, path);
    // From here the output file owns the temporary file: a failure below removes it.
    auto out = std::make_unique<PosixOutputFile>(fd, temp, slot, target.Path, path, durability);
    if (target.Replaced)
        if (const int error = KeepOwnerAndMode(fd, *target.Replaced); error != 0)
            throw FileErrorFromHost(error, path);
    return out;
}

std::optional<FileIdentity> PosixFileSystem::IdentityOf(const std::string& path)
{
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev),
                        static_cast<std::uint64_t>(st.st_ino)};
}

bool PosixFileSystem::Exists(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

void PosixFileSystem::Delete(const std::string& path)
{
    RefuseEmpty(path);
    if (::unlink(path.c_str()) != 0)
        throw HostFailure(errno, path);
}

std::vector<FolderEntry> PosixFileSystem::ListFolder(const std::string& path)
{
    RefuseEmpty(path);
    // The folder handle is closed however the listing ends.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(path.c_str()), ::closedir);
    if (!dir && errno == ENOENT)
        throw FileError(DiskError::PathNotFound, "Path not found", path);
    if (!dir)
        throw HostFailure(errno, path);
    std::vector<FolderEntry> entries;
    errno = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        bool folder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat st;
            folder =
                ::fstatat(::dirfd(dir.get()), name.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode);
        }
        // A folder this user may not open counts as hidden, as system folders are on Windows:
        // listing it could only fail.
        const bool hidden =
            name.starts_with('.') ||
            (folder && ::faccessat(::dirfd(dir.get()), name.c_str(), R_OK | X_OK, 0) != 0);
        entries.push_back({std::move(name), folder, hidden});
        errno = 0;
    }
    if (errno != 0)
        throw FileErrorFromHost(errno, path);
    return entries;
}

} // namespace Platform

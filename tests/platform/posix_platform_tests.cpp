#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/posix/linux_drives.h"
#include "platform/temporary_files.h"
#include "tests/platform/file_layer_fixture.h"

// The Linux side of the platform: modes, links, pipes, sockets, signals, exact case, mounts.
namespace {

using FileLayer = TestSupport::FileLayer;
using Platform::FileError;
using namespace Platform::DiskError;

// A child killed by a signal that dumps core leaves no core file in the test's folder.
void NoCoreFiles()
{
    const rlimit none = {0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
}

// The signal that ended `child`, or 0 when it ended otherwise.
int EndingSignalOf(pid_t child)
{
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return -1;
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

TEST_F(FileLayer, TakesHostPathsExactlyAsGiven)
{
    Write("Games/Grass.bmp", "tile bytes");
    Write("back\\slash.bmp", "backslash");
    Write("c:zz.bmp", "colon");
    auto file = files.OpenForReading(dir / "Games/Grass.bmp");
    EXPECT_EQ(file->Size(), 10u);
    char buffer[16] = {};
    EXPECT_EQ(file->ReadUpTo(5, buffer, sizeof buffer), 5u);
    EXPECT_STREQ(buffer, "bytes");
    file->Close();
    // "\" and ":" are letters of a name here, and case is never folded.
    EXPECT_EQ(files.OpenForReading(dir / "back\\slash.bmp")->Size(), 9u);
    EXPECT_EQ(files.OpenForReading(dir / "c:zz.bmp")->Size(), 5u);
    EXPECT_FALSE(files.Exists(dir / "games/grass.bmp"));
    EXPECT_FALSE(files.Exists(dir / "Games\\Grass.bmp"));

    Write("photo.bmp", "the user's photo");
    for (const char* name : {"Photo.bmp", "sub\\b.bmp", "x:out.bmp"}) {
        auto out = files.CreateReplacing(dir / name);
        out->Write("new", 3);
        out->Commit();
        EXPECT_EQ(Text(name), "new") << name;
    }
    EXPECT_EQ(Text("photo.bmp"), "the user's photo");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "sub"));
}

TEST_F(FileLayer, ANamedPipeIsRefused)
{
    // A named pipe would block the reader until someone wrote to it.
    ASSERT_EQ(::mkfifo((dir.Path() / "pipe.bmp").c_str(), 0600), 0);
    EXPECT_EQ(FailureNumber([&] { files.OpenForReading(dir / "pipe.bmp"); }), AccessError);
}

TEST(FileErrorTable, MapsHostErrorsOntoTheDiskErrorTable)
{
    const std::pair<int, int> cases[] = {
        {ENOSPC, DiskFull},          {EDQUOT, DiskFull},      {EIO, DeviceIo},
        {ENAMETOOLONG, BadFileName}, {ENOTDIR, PathNotFound}, {ENOMEDIUM, DiskNotReady},
        {ENODEV, DeviceUnavailable}, {ENOENT, FileNotFound},  {EACCES, AccessError},
        {ENOMEM, OutOfMemory},       {EBADF, BadFileNumber},  {EOWNERDEAD, InternalError},
    };
    for (auto [host, number] : cases)
        EXPECT_EQ(Platform::FileErrorFromHost(host, "x").Number(), number) << host;
    // A read-only medium is told in the same words as on Windows.
    EXPECT_EQ(Platform::FileErrorFromHost(EROFS, "x").Description(), "The disk is read-only");
}

TEST_F(FileLayer, NewFilesTakeTheUsualPermissions)
{
    auto out = files.CreateReplacing(dir / "new.bmp");
    out->Commit();
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const auto perms = std::filesystem::status(dir.Path() / "new.bmp").permissions();
    EXPECT_EQ(static_cast<mode_t>(perms), 0666 & ~mask);

    // A replaced file keeps its own.
    std::filesystem::permissions(dir.Path() / "new.bmp", std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write);
    auto again = files.CreateReplacing(dir / "new.bmp");
    again->Commit();
    EXPECT_EQ(static_cast<mode_t>(std::filesystem::status(dir.Path() / "new.bmp").permissions()),
              0600u);
}

TEST_F(FileLayer, ListsAFolderWithFolderAndHiddenFlags)
{
    Write("Maps/a.bmp", "x");
    Write("Maps/.hidden.bmp", "x");
    std::filesystem::create_directories(dir.Path() / "Maps" / "Sub");
    auto entries = files.ListFolder(dir / "Maps");
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.Name < b.Name; });
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Name, ".hidden.bmp");
    EXPECT_TRUE(entries[0].IsHidden);
    EXPECT_EQ(entries[1].Name, "Sub");
    EXPECT_TRUE(entries[1].IsFolder);
    EXPECT_EQ(entries[2].Name, "a.bmp");
    EXPECT_FALSE(entries[2].IsFolder || entries[2].IsHidden);
}

TEST_F(FileLayer, ReplacesRegularFilesAndLinkTargetsAndRefusesEverythingElse)
{
    Write("plain.bmp", "old");
    Write("target.bmp", "old");
    Write("folder/inside.txt", "x");
    ::chmod((dir.Path() / "plain.bmp").c_str(), 0640);
    std::filesystem::create_symlink(dir.Path() / "target.bmp", dir.Path() / "link.bmp");
    std::filesystem::create_symlink(dir.Path() / "none.bmp", dir.Path() / "dangling.bmp");
    std::filesystem::create_symlink(dir.Path() / "folder", dir.Path() / "folderlink.bmp");
    ASSERT_EQ(::mkfifo((dir.Path() / "fifo.bmp").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir.Path() / "fifo.bmp", dir.Path() / "fifolink.bmp");
    // A socket, bound in the test folder.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir / "socket.bmp";
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const struct
    {
        const char* name;
        int failure; // 0: replaced
    } cases[] = {
        {"plain.bmp", 0},
        {"link.bmp", 0},
        {"new.bmp", 0},
        {"folder", AccessError},
        {"dangling.bmp", AccessError},
        {"folderlink.bmp", AccessError},
        {"fifo.bmp", AccessError},
        {"fifolink.bmp", AccessError},
        {"socket.bmp", AccessError},
        {"plain.bmp/", BadFileName},
        {"new2.bmp/", BadFileName},
    };
    for (const auto& c : cases) {
        const int failure = FailureNumber([&] {
            auto out = files.CreateReplacing(dir / c.name);
            out->Write("new", 3);
            out->Commit();
        });
        EXPECT_EQ(failure, c.failure) << c.name;
    }
    ::close(listener);

    EXPECT_EQ(Text("plain.bmp"), "new");
    EXPECT_EQ(static_cast<mode_t>(std::filesystem::status(dir.Path() / "plain.bmp").permissions()),
              0640u);
    // The link stays a link; its target has the new bytes.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "link.bmp"));
    EXPECT_EQ(Text("target.bmp"), "new");
    // Everything refused is as it was, and no temporary file is left anywhere.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "dangling.bmp"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "none.bmp"));
    EXPECT_TRUE(std::filesystem::is_fifo(dir.Path() / "fifo.bmp"));
    EXPECT_TRUE(std::filesystem::is_socket(dir.Path() / "socket.bmp"));
    EXPECT_EQ(Text("folder/inside.txt"), "x");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "new2.bmp"));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".quorvant-")) << entry.path();
}

TEST_F(FileLayer, ASignalDuringAWriteRemovesTheTemporaryFile)
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGALRM, SIGABRT}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            NoCoreFiles();
            Platform::RemoveTemporaryFilesOnSignals();
            auto out = files.CreateReplacing(dir / "big.bmp");
            out->Write("part of a large picture", 23);
            ::raise(signal);
            ::_exit(0); // not reached: the signal ends the child
        }
        EXPECT_EQ(EndingSignalOf(child), signal);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 0) << signal;
    }
}

// SIGKILL cannot be caught: what it leaves is named for what it is and for the file it was
// becoming, even a name as long as a folder takes, in letters of two bytes.
TEST_F(FileLayer, WhatAKillLeavesNamesTheFileItWasBecoming)
{
    const std::string longName = [] {
        std::string name = "a"; // so that the 200th byte falls inside a letter
        for (int i = 0; i < 125; ++i)
            name += "\xC3\xA9"; // é
        return name + ".bmp";
    }();
    for (const std::string& name : {std::string("grass 7.bmp"), longName}) {
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directory(dir.Path());
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            NoCoreFiles();
            auto out = files.CreateReplacing(dir / name);
            out->Write("part", 4);
            ::raise(SIGKILL);
            ::_exit(0);
        }
        EXPECT_EQ(EndingSignalOf(child), SIGKILL);
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            left.push_back(entry.path().filename().string());
        ASSERT_EQ(left.size(), 1u);
        const std::string& tmp = left[0];
        // ".quorvant-", the writer's number, eight random letters, the name, ".tmp".
        const std::string writer = ".quorvant-" + std::to_string(child) + "-";
        EXPECT_TRUE(tmp.starts_with(writer)) << tmp;
        EXPECT_TRUE(tmp.ends_with(".tmp")) << tmp;
        EXPECT_LE(tmp.size(), 255u);
        const std::size_t ownStart = writer.size() + 9;
        const std::string own = tmp.substr(ownStart, tmp.size() - ownStart - 4);
        EXPECT_EQ(tmp[ownStart - 1], '-') << tmp;
        EXPECT_EQ(Platform::TemporaryWriterOf(tmp, name), long(child)) << tmp;
        EXPECT_TRUE(name.starts_with(own)) << tmp;
        EXPECT_EQ(own.size(), name.size() > 200 ? 199u : name.size()) << tmp;
    }
}

// A signal may come at any moment, between creating the temporary file and noting it among
// them: a child writing file after file is killed at random moments, again and again.
TEST_F(FileLayer, ASignalAtAnyMomentOfAWriteLeavesNoTemporaryFile)
{
    std::mt19937 random(20261213);
    const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGALRM, SIGXFSZ};
    for (int round = 0; round < 12; ++round) {
        for (int signal : signals) {
            int ready[2];
            ASSERT_EQ(::pipe(ready), 0);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                NoCoreFiles();
                Platform::RemoveTemporaryFilesOnSignals();
                (void)!::write(ready[1], "r", 1);
                const std::vector<char> block(64 * 1024, 'q');
                for (;;) {
                    auto out =
                        files.CreateReplacing(dir / "tile.bmp", Platform::Durability::Unsynced);
                    out->Write(block.data(), block.size());
                    out->Commit();
                }
            }
            char byte;
            ASSERT_EQ(::read(ready[0], &byte, 1), 1);
            ::close(ready[0]);
            ::close(ready[1]);
            ::usleep(static_cast<useconds_t>(random() % 2000));
            ::kill(child, signal);
            ASSERT_EQ(EndingSignalOf(child), signal);
            ASSERT_FALSE(AnyTemporaryFileIn(dir.Path()))
                << "signal " << signal << ", round " << round;
        }
    }
}

TEST_F(FileLayer, ASignalIgnoredWhenTheProgramStartsStaysIgnored)
{
    for (int ignored : {SIGHUP, SIGINT}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::signal(ignored, SIG_IGN); // as nohup or a shell's background job leave it
            Platform::RemoveTemporaryFilesOnSignals();
            auto out = files.CreateReplacing(dir / "big.bmp");
            out->Write("part", 4);
            ::raise(ignored);
            ::raise(SIGTERM); // the signals nobody ignored still clean up
            ::_exit(0);
        }
        EXPECT_EQ(EndingSignalOf(child), SIGTERM) << ignored;
        EXPECT_FALSE(AnyTemporaryFileIn(dir.Path())) << ignored;
    }
}

TEST_F(FileLayer, RefusesAFileThatMayNotBeWritten)
{
    Write("locked.bmp", "old");
    ::chmod((dir.Path() / "locked.bmp").c_str(), 0444);
    std::filesystem::create_symlink(dir.Path() / "locked.bmp", dir.Path() / "lockedlink.bmp");
    for (const char* name : {"locked.bmp", "lockedlink.bmp"}) {
        try {
            files.CreateReplacing(dir / name)->Commit();
            ADD_FAILURE() << name << " was replaced";
        } catch (const FileError& failure) {
            EXPECT_EQ(failure.Number(), AccessError) << name;
            EXPECT_EQ(failure.Description(), "The file is read-only") << name;
        }
    }
    EXPECT_EQ(Text("locked.bmp"), "old");
    EXPECT_FALSE(AnyTemporaryFileIn(dir.Path()));

    // Another user's file that this user may not write, in a folder open to all: only the
    // system's check of this user's rights tells it.
    if (::geteuid() != 0)
        GTEST_SKIP() << "playing another user needs root";
    Write("roots.bmp", "root's");
    ::chmod((dir.Path() / "roots.bmp").c_str(), 0644);
    ::chmod(dir.Path().c_str(), 0777);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        try {
            files.CreateReplacing(dir / "roots.bmp")->Commit();
            ::_exit(1);
        } catch (const FileError& failure) {
            ::_exit(failure.Description() == "The file is read-only" ? 0 : 2);
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Text("roots.bmp"), "root's");
}

TEST_F(FileLayer, AReplacedFileKeepsItsOwnerGroupAndMode)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    for (const mode_t mode : {0640, 02750, 0604}) {
        Write("theirs.bmp", "old");
        const std::string path = dir / "theirs.bmp";
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        auto out = files.CreateReplacing(path);
        out->Write("new", 3);
        out->Commit();
        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(st.st_gid, 65534u);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(Text("theirs.bmp"), "new");
    }
}

// A link in a sticky folder open to all is followed only when it is the folder owner's or the
// writer's own, wherever it stands on the path: anyone may plant one in /tmp pointing at root's
// files, or at root's folders.
TEST_F(FileLayer, ALinkPlantedInASharedFolderIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "planting another user's link needs root";
    const uid_t nobody = 65534;
    const struct
    {
        mode_t folderMode;
        uid_t folderOwner;
        uid_t linkOwner;
        bool followed;
    } cases[] = {
        {01777, 0, nobody, false},     // planted in /tmp by another user
        {01777, nobody, nobody, true}, // the folder's owner's own link
        {01777, 0, 0, true},           // the writer's own link
        {0777, 0, nobody, true},       // not sticky
        {01775, 0, nobody, true},      // sticky, but not everyone may write there
    };
    Write("private/notes.txt", "root's notes");
    // The link is the file's name (the last step), or a folder's on the way (an earlier step).
    for (const auto& c : cases)
        for (const bool folderLink : {false, true}) {
            const std::filesystem::path shared = dir.Path() / "shared";
            std::filesystem::remove_all(shared);
            std::filesystem::create_directory(shared);
            ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, 0), 0);
            ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);
            const std::string link = shared / (folderLink ? "D" : "tile.bmp");
            ASSERT_EQ(::symlink((dir / (folderLink ? "private" : "private/notes.txt")).c_str(),
                                link.c_str()),
                      0);
            ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, 0), 0);
            std::string description;
            try {
                auto out = files.CreateReplacing(folderLink ? link + "/notes.txt" : link);
                out->Write("BM", 2);
                out->Commit();
            } catch (const FileError& failure) {
                EXPECT_EQ(failure.Number(), AccessError);
                description = failure.Description();
            }
            const std::string mode = std::to_string(c.folderMode) +
                                     (folderLink ? ", a folder's link" : ", the file's link");
            EXPECT_EQ(Text("private/notes.txt"), c.followed ? "BM" : "root's notes") << mode;
            EXPECT_EQ(description.empty(), c.followed) << mode << ": " << description;
            EXPECT_TRUE(std::filesystem::is_symlink(link)) << mode;
            EXPECT_FALSE(AnyTemporaryFileIn(shared)) << mode;
            Write("private/notes.txt", "root's notes");
        }
}

// A write sweeps what killed writes of the same name left beside it: our temporary files whose
// writer is gone (or, of the earlier kind that names none, a day old), never those of a writer
// still running, of another name, or another program's.
TEST_F(FileLayer, AWriteRemovesTheLeftoversOfKilledWritesOfItsName)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0); // its number now names no process
    const std::string gone = std::to_string(child);
    const std::string running = std::to_string(::getppid());
    const struct
    {
        std::string name;
        bool removed;
    } cases[] = {
        {".quorvant-" + gone + "-abcdefgh-t.bmp.tmp", true},
        {".quorvant-" + running + "-abcdefgh-t.bmp.tmp", false},
        {".quorvant-" + gone + "-abcdefgh-other.bmp.tmp", false},
        {".quorvant-abcdefgh-t.bmp.tmp", true},  // the earlier kind, two days old
        {".quorvant-abcdefgi-t.bmp.tmp", false}, // the earlier kind, fresh
        {"t.bmp.tmp", false},
        {".quorvant-" + gone + "-ABCDEFGH-t.bmp.tmp", false}, // no name of ours
    };
    for (const auto& c : cases)
        Write(c.name, "left");
    std::filesystem::last_write_time(TestSupport::PathOf(dir / ".quorvant-abcdefgh-t.bmp.tmp"),
                                     std::filesystem::file_time_type::clock::now() -
                                         std::chrono::hours(48));
    auto out = files.CreateReplacing(dir / "t.bmp");
    out->Write("BM", 2);
    out->Commit();
    EXPECT_EQ(Text("t.bmp"), "BM");
    for (const auto& c : cases)
        EXPECT_EQ(!std::filesystem::exists(TestSupport::PathOf(dir / c.name)), c.removed) << c.name;
}

// In a current folder whose whole path passes the system's longest, relative names still work;
// a link there is followed from its own folder, not through an absolute path.
TEST_F(FileLayer, WritesThroughALinkInAFolderDeeperThanTheLongestPath)
{
    const std::string name(200, 'd');
    struct Deep
    {
        std::filesystem::path working = std::filesystem::current_path();
        int depth = 0;
        const std::string& name;
        ~Deep()
        {
            for (const char* file : {"target.bmp", "link.bmp", "up.bmp"})
                ::unlink(file);
            for (; depth > 0; --depth)
                if (::chdir("..") != 0 || ::rmdir(name.c_str()) != 0)
                    break;
            std::filesystem::current_path(working);
        }
    } deep{.name = name};
    ASSERT_EQ(::chdir(dir.Path().c_str()), 0);
    for (std::size_t length = dir.Path().string().size(); length <= PATH_MAX;
         length += name.size() + 1, ++deep.depth) {
        ASSERT_EQ(::mkdir(name.c_str(), 0700), 0);
        ASSERT_EQ(::chdir(name.c_str()), 0);
    }
    std::ofstream("target.bmp") << "old";
    ASSERT_EQ(::symlink("target.bmp", "link.bmp"), 0);
    ASSERT_EQ(::symlink(("../" + name + "/link.bmp").c_str(), "up.bmp"), 0);
    for (const char* link : {"link.bmp", "up.bmp"}) {
        EXPECT_EQ(FailureNumber([&] {
                      auto out = files.CreateReplacing(link);
                      out->Write(link, 2);
                      out->Commit();
                  }),
                  0)
            << link;
        std::ifstream in("target.bmp");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(link, 2));
        EXPECT_TRUE(std::filesystem::is_symlink(link));
    }
}

TEST(LinuxDrives, MapsTheRootAndMountedVolumesOntoLetters)
{
    const auto mounts = Platform::ParseMounts("/dev/sda1 / ext4 rw 0 0\n"
                                              "proc /proc proc rw 0 0\n"
                                              "/dev/sdb1 /media/ann/MY\\040STICK vfat rw 0 0\n"
                                              "/dev/sr0 /media/cdrom iso9660 ro 0 0\n"
                                              "server:/maps /mnt/maps nfs4 rw 0 0\n"
                                              "tmpfs /mnt/ram tmpfs rw 0 0\n"
                                              "/dev/sdc1 /run/media/ann/backup ext4 rw 0 0\n");
    const auto drives =
        Platform::LinuxDrives(mounts, {{"/dev/sda1", "SYSTEM"}, {"/dev/sdb1", "MY STICK"}},
                              {{"/dev/sdb1", true}, {"/dev/sdc1", false}});
    const struct
    {
        char letter;
        const char* root;
        Platform::DriveKind kind;
        const char* label;
    } expected[] = {
        {'C', "/", Platform::DriveKind::Fixed, "SYSTEM"},
        {'D', "/media/ann/MY STICK", Platform::DriveKind::Removable, "MY STICK"},
        {'F', "/media/cdrom", Platform::DriveKind::CdRom, ""},
        {'G', "/mnt/maps", Platform::DriveKind::Remote, ""},
        {'H', "/mnt/ram", Platform::DriveKind::RamDisk, ""},
        {'I', "/run/media/ann/backup", Platform::DriveKind::Fixed, ""},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(drives.RootOf(e.letter), e.root) << e.letter;
        EXPECT_EQ(drives.KindOf(e.letter), e.kind) << e.letter;
        EXPECT_EQ(drives.LabelOf(e.letter), e.label) << e.letter;
    }
    EXPECT_EQ(drives.KindOf('E'), Platform::DriveKind::NoRootFolder);
    EXPECT_EQ(Platform::DecodeLabelName("WORK\\x20DISK"), "WORK DISK");
    EXPECT_EQ(Platform::DecodeLabelName("A\\x2"), "A\\x2");
    EXPECT_EQ(drives.KindOf('J'), Platform::DriveKind::NoRootFolder);
}

TEST(ProgramStarter, SaysWhetherTheProgramStarted)
{
    TestSupport::TempFolder dir;
    std::filesystem::create_directory(dir.Path() / "folder");
    const auto starter = Platform::MachineProgramStarter();
    EXPECT_TRUE(starter->Start("/bin/true"));
    for (const std::string& path : {dir / "none", dir / "folder", std::string()})
        EXPECT_FALSE(starter->Start(path)) << path;
}

} // namespace

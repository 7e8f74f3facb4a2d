#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/file_error.h"
#include "platform/posix_file_system.h"
#include "platform/temporary_files.h"
#include "tests/support/temp_folder.h"

namespace {

using Platform::FileError;
using namespace Platform::DiskError;

class FileLayer : public ::testing::Test
{
protected:
    TestSupport::TempFolder dir;
    Platform::PosixFileSystem files;

    void Write(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories((dir.Path() / name).parent_path());
        std::ofstream(dir.Path() / name, std::ios::binary) << text;
    }
    std::string Text(const std::string& name)
    {
        std::ifstream in(dir.Path() / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    int FailureNumber(const std::function<void()>& call)
    {
        try {
            call();
        } catch (const FileError& failure) {
            return failure.Number();
        }
        return 0;
    }
};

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

TEST_F(FileLayer, ShortReadIsFailure62)
{
    Write("a.bmp", "abc");
    auto file = files.OpenForReading(dir / "a.bmp");
    char buffer[8];
    EXPECT_EQ(FailureNumber([&] { file->ReadExactly(0, buffer, 8); }), InputPastEnd);
}

TEST_F(FileLayer, ScatteredReadsFillBlocksInTurnUntilTheFileEnds)
{
    Write("a.bin", "abcdefghij");
    auto file = files.OpenForReading(dir / "a.bin");
    char one[3] = {}, two[4] = {}, three[8] = {};
    using Block = Platform::InputFile::Block;
    EXPECT_EQ(file->ReadBlocksUpTo(1, {Block{one, 2}, Block{two, 3}, Block{three, 8}}), 9u);
    EXPECT_STREQ(one, "bc");
    EXPECT_STREQ(two, "def");
    EXPECT_STREQ(three, "ghij");
    EXPECT_EQ(FailureNumber([&] {
                  file->ReadBlocksExactly(8, {Block{one, 2}, Block{two, 1}});
              }),
              InputPastEnd);
}

TEST_F(FileLayer, ScatteredReadsOfManyBlocksPlaceEveryByte)
{
    // More blocks than one system call takes, of mixed sizes.
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += static_cast<char>('a' + i % 23);
    Write("big.bin", text);
    std::string read(text.size(), '\0');
    std::vector<Platform::InputFile::Block> blocks;
    for (std::size_t at = 0, size = 1; at < text.size(); at += size, size = size % 7 + 1)
        blocks.push_back({&read[at], std::min(size, text.size() - at)});
    ASSERT_GT(blocks.size(), 3000u);
    auto file = files.OpenForReading(dir / "big.bin");
    EXPECT_EQ(file->ReadBlocksUpTo(0, blocks), text.size());
    EXPECT_EQ(read, text);
}

TEST_F(FileLayer, ProbesTheStartsOfAFoldersFiles)
{
    Write("Maps/a.bmp", "0123456789");
    Write("Maps/b.bmp", "ab");
    std::filesystem::create_directories(dir.Path() / "Maps" / "Sub");
    std::vector<std::string> seen(4);
    files.ReadStartsOf(dir / "Maps", {"a.bmp", "missing.bmp", "Sub", "b.bmp"}, 4,
                       [&](std::size_t i, const std::uint8_t* bytes, std::size_t got) {
                           seen[i].assign(reinterpret_cast<const char*>(bytes), got);
                       });
    EXPECT_EQ(seen, (std::vector<std::string>{"0123", "", "", "ab"}));
    int calls = 0; // a folder that is not there: every file reads as nothing
    files.ReadStartsOf(dir / "None", {"a.bmp"}, 4,
                       [&](std::size_t, const std::uint8_t*, std::size_t got) {
                           calls += 1;
                           EXPECT_EQ(got, 0u);
                       });
    EXPECT_EQ(calls, 1);
}

TEST_F(FileLayer, FailuresCarryTheirDiskErrorNumbers)
{
    Write("Games/a.bmp", "x");
    EXPECT_EQ(FailureNumber([&] { files.OpenForReading(dir / "Games/none.bmp"); }), FileNotFound);
    EXPECT_EQ(FailureNumber([&] { files.OpenForReading(dir / "None/a.bmp"); }), PathNotFound);
    EXPECT_EQ(FailureNumber([&] { files.OpenForReading(dir / "Games/a.bmp/x"); }), PathNotFound);
    EXPECT_EQ(FailureNumber([&] { files.OpenForReading(dir / "Games"); }), AccessError);
    EXPECT_EQ(FailureNumber([&] { files.OpenForReading(""); }), BadFileName);
    EXPECT_EQ(FailureNumber([&] { files.CreateReplacing(dir / "None/a.bmp"); }), PathNotFound);
    EXPECT_EQ(FailureNumber([&] { files.CreateReplacing(""); }), BadFileName);
    EXPECT_EQ(FailureNumber([&] { files.ListFolder(dir / "None"); }), PathNotFound);
    EXPECT_EQ(FailureNumber([&] { files.Delete(dir / "Games/none.bmp"); }), FileNotFound);
    EXPECT_EQ(FailureNumber([&] { files.OpenForReading(dir / std::string(300, 'n')); }),
              BadFileName);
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
}

TEST_F(FileLayer, ReplacesATargetOnlyWhenTheNewFileIsCommitted)
{
    Write("a.bmp", "old contents");
    {
        auto out = files.CreateReplacing(dir / "a.bmp");
        out->Write("new", 3);
        EXPECT_EQ(Text("a.bmp"), "old contents");
        // Dropped without Commit: as if a later write had failed.
    }
    EXPECT_EQ(Text("a.bmp"), "old contents");
    auto out = files.CreateReplacing(dir / "a.bmp");
    out->Write("new", 3);
    out->Commit();
    EXPECT_EQ(Text("a.bmp"), "new");
    // No temporary file stays behind either way.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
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

TEST_F(FileLayer, AFailedRenameReachesTheCallerAndLeavesNoTemporaryFile)
{
    auto out = files.CreateReplacing(dir / "pic.bmp");
    out->Write("new", 3);
    // A folder takes the name meanwhile: the rename cannot replace it.
    std::filesystem::create_directories(dir.Path() / "pic.bmp" / "inside");
    EXPECT_EQ(FailureNumber([&] { out->Commit(); }), AccessError);
    out.reset();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "pic.bmp" / "inside"));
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

TEST_F(FileLayer, TellsWhenTwoPathsNameOneFile)
{
    Write("Maps/a.bmp", "x");
    Write("Maps/b.bmp", "x");
    std::filesystem::create_symlink(dir.Path() / "Maps/a.bmp", dir.Path() / "link.bmp");
    const auto a = files.IdentityOf(dir / "Maps/a.bmp");
    ASSERT_TRUE(a);
    EXPECT_EQ(files.IdentityOf(dir / "Maps/../Maps/./a.bmp"), a);
    EXPECT_EQ(files.IdentityOf(dir / "link.bmp"), a);
    EXPECT_NE(files.IdentityOf(dir / "Maps/b.bmp"), a);
    EXPECT_EQ(files.IdentityOf(dir / "Maps/A.bmp"), std::nullopt);
}

TEST_F(FileLayer, ASignalDuringAWriteRemovesTheTemporaryFile)
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Platform::RemoveTemporaryFilesOnSignals();
            auto out = files.CreateReplacing(dir / "big.bmp");
            out->Write("part of a large picture", 23);
            ::raise(signal);
            ::_exit(0); // not reached: the signal ends the child
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 0) << signal;
    }
}

} // namespace

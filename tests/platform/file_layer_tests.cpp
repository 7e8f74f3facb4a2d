#include <cerrno>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_error.h"
#include "platform/posix_file_system.h"
#include "tests/support/temp_folder.h"

namespace {

using Platform::FileError;
using namespace Platform::DiskError;

class FileLayer : public ::testing::Test
{
protected:
    TestSupport::TempFolder dir;
    Platform::FixedDriveMap drives{{{'C', dir.Path().string()}}};
    Platform::PosixFileSystem files{drives};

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

TEST_F(FileLayer, ReadsFilesByProgramPathWithoutRegardToCase)
{
    Write("Games/Tiles/Grass.bmp", "tile bytes");
    auto file = files.OpenForReading("C:\\games\\TILES\\grass.BMP");
    EXPECT_EQ(file->Size(), 10u);
    char buffer[16] = {};
    EXPECT_EQ(file->ReadUpTo(5, buffer, sizeof buffer), 5u);
    EXPECT_STREQ(buffer, "bytes");
    file->Close();
    EXPECT_TRUE(files.Exists("C:\\GAMES\\tiles\\Grass.bmp"));
    EXPECT_FALSE(files.Exists("C:\\Games\\Tiles\\none.bmp"));
}

TEST_F(FileLayer, ShortReadIsFailure62)
{
    Write("a.bmp", "abc");
    auto file = files.OpenForReading("C:\\a.bmp");
    char buffer[8];
    EXPECT_EQ(FailureNumber([&] { file->ReadExactly(0, buffer, 8); }), InputPastEnd);
}

TEST_F(FileLayer, ScatteredReadsFillBlocksInTurnUntilTheFileEnds)
{
    Write("a.bin", "abcdefghij");
    auto file = files.OpenForReading("C:\\a.bin");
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
    auto file = files.OpenForReading("C:\\big.bin");
    EXPECT_EQ(file->ReadBlocksUpTo(0, blocks), text.size());
    EXPECT_EQ(read, text);
}

TEST_F(FileLayer, ProbesTheStartsOfAFoldersFiles)
{
    Write("Maps/a.bmp", "0123456789");
    Write("Maps/b.bmp", "ab");
    std::filesystem::create_directories(dir.Path() / "Maps" / "Sub");
    std::vector<std::string> seen(4);
    files.ReadStartsOf("C:\\maps", {"a.bmp", "missing.bmp", "Sub", "b.bmp"}, 4,
                       [&](std::size_t i, const std::uint8_t* bytes, std::size_t got) {
                           seen[i].assign(reinterpret_cast<const char*>(bytes), got);
                       });
    EXPECT_EQ(seen, (std::vector<std::string>{"0123", "", "", "ab"}));
    int calls = 0; // a folder that is not there: every file reads as nothing
    files.ReadStartsOf("C:\\None", {"a.bmp"}, 4,
                       [&](std::size_t, const std::uint8_t*, std::size_t got) {
                           calls += 1;
                           EXPECT_EQ(got, 0u);
                       });
    EXPECT_EQ(calls, 1);
}

TEST_F(FileLayer, FailuresCarryTheirDiskErrorNumbers)
{
    Write("Games/a.bmp", "x");
    EXPECT_EQ(FailureNumber([&] { files.OpenForReading("C:\\Games\\none.bmp"); }), FileNotFound);
    EXPECT_EQ(FailureNumber([&] { files.OpenForReading("C:\\None\\a.bmp"); }), PathNotFound);
    EXPECT_EQ(FailureNumber([&] { files.OpenForReading("C:\\Games"); }), AccessError);
    EXPECT_EQ(FailureNumber([&] { files.OpenForReading("Q:\\a.bmp"); }), DeviceUnavailable);
    EXPECT_EQ(FailureNumber([&] { files.CreateReplacing("C:\\None\\a.bmp"); }), PathNotFound);
    EXPECT_EQ(FailureNumber([&] { files.ListFolder("C:\\None"); }), PathNotFound);
    EXPECT_EQ(FailureNumber([&] { files.Delete("C:\\Games\\none.bmp"); }), FileNotFound);
    EXPECT_EQ(FailureNumber([&] { files.OpenForReading("C:\\" + std::string(300, 'n')); }),
              BadFileName);
    // A named pipe would block the reader until someone wrote to it.
    ASSERT_EQ(::mkfifo((dir.Path() / "pipe.bmp").c_str(), 0600), 0);
    EXPECT_EQ(FailureNumber([&] { files.OpenForReading("C:\\pipe.bmp"); }), AccessError);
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
        auto out = files.CreateReplacing("C:\\A.BMP");
        out->Write("new", 3);
        EXPECT_EQ(Text("a.bmp"), "old contents");
        // Dropped without Commit: as if a later write had failed.
    }
    EXPECT_EQ(Text("a.bmp"), "old contents");
    auto out = files.CreateReplacing("C:\\A.BMP");
    out->Write("new", 3);
    out->Commit();
    EXPECT_EQ(Text("a.bmp"), "new");
    // No temporary file stays behind either way.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST_F(FileLayer, NewFilesTakeTheUsualPermissions)
{
    auto out = files.CreateReplacing("C:\\new.bmp");
    out->Commit();
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const auto perms = std::filesystem::status(dir.Path() / "new.bmp").permissions();
    EXPECT_EQ(static_cast<mode_t>(perms), 0666 & ~mask);

    // A replaced file keeps its own.
    std::filesystem::permissions(dir.Path() / "new.bmp", std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write);
    auto again = files.CreateReplacing("C:\\new.bmp");
    again->Commit();
    EXPECT_EQ(static_cast<mode_t>(std::filesystem::status(dir.Path() / "new.bmp").permissions()),
              0600u);
}

TEST_F(FileLayer, AFailedRenameReachesTheCallerAndLeavesNoTemporaryFile)
{
    std::filesystem::create_directories(dir.Path() / "pic.bmp" / "inside");
    auto out = files.CreateReplacing("C:\\pic.bmp");
    out->Write("new", 3);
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
    auto entries = files.ListFolder("C:\\maps");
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

} // namespace

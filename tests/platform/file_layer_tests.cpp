#include "tests/platform/file_layer_fixture.h"

// What the file layer does alike on every platform, on the machine's own disk.
namespace {

using FileLayer = TestSupport::FileLayer;
using namespace Platform::DiskError;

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

TEST_F(FileLayer, ScatteredReadsAndGatheredWritesOfManyBlocksPlaceEveryByte)
{
    // More blocks than one system call takes, small ones and large ones, over several megabytes:
    // every block boundary falls somewhere against every buffer the layer may move bytes in.
    std::string text(3'000'000, '\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>('a' + i % 23);
    std::string read(text.size(), '\0');
    std::vector<Platform::InputFile::Block> blocks;
    std::vector<Platform::OutputFile::Piece> pieces;
    for (std::size_t at = 0, n = 0; at < text.size(); at += blocks.back().Size, ++n) {
        const std::size_t size = std::min(n % 1000 == 999 ? 400'000 : n % 7 + 1, text.size() - at);
        blocks.push_back({&read[at], size});
        pieces.push_back({&text[at], size});
    }
    ASSERT_GT(blocks.size(), 3000u);
    auto out = files.CreateReplacing(dir / "big.bin");
    out->WritePieces(pieces);
    out->Commit();
    EXPECT_TRUE(Text("big.bin") == text);
    auto file = files.OpenForReading(dir / "big.bin");
    EXPECT_EQ(file->ReadBlocksUpTo(0, blocks), text.size());
    EXPECT_TRUE(read == text);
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

// Which file a path names, whatever its spelling: the same file, another one, or none.
TEST_F(FileLayer, TellsWhenTwoSpellingsNameOneFile)
{
    Write("Maps/a.bmp", "x");
    Write("Maps/b.bmp", "x");
    const auto a = files.IdentityOf(dir / "Maps/a.bmp");
    ASSERT_TRUE(a);
    enum class Names { TheFile, Another, Nothing };
    const struct
    {
        const char* spelling;
        Names names;
    } cases[] = {
        {"Maps/../Maps/./a.bmp", Names::TheFile},
        {"Maps/b.bmp", Names::Another},
        {"Maps/c.bmp", Names::Nothing},
#ifdef _WIN32
        // Windows' names are blind to case, "\\" and "/" are both separators, and the unnamed
        // data stream is the file itself.
        {"MAPS\\A.BMP", Names::TheFile},
        {"Maps\\a.bmp::$DATA", Names::TheFile},
#else
        // Case counts, and a link names the file it points at.
        {"Maps/A.bmp", Names::Nothing},
        {"link.bmp", Names::TheFile},
#endif
    };
#ifndef _WIN32
    std::filesystem::create_symlink(dir.Path() / "Maps/a.bmp", dir.Path() / "link.bmp");
#endif
    for (const auto& c : cases) {
        const auto named = files.IdentityOf(dir / c.spelling);
        const Names names = !named ? Names::Nothing : named == a ? Names::TheFile : Names::Another;
        EXPECT_EQ(names, c.names) << c.spelling;
    }
}

} // namespace

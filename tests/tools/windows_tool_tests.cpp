#include "tests/tools/tool_fixture.h"

// quorvant-tool on Windows: names blind to case, devices, streams, bare names, names in any script.
namespace {

using TestSupport::Bytes;
using TestSupport::MakeBmp;
using TestSupport::TestPicture;
using TestSupport::ToolCommand;

TEST_F(ToolCommand, NeverWritesOverAFileItReadsWhateverItsSpelling)
{
    const auto tile = Put("t.bmp", MakeBmp(TestPicture(96, 72, 8)));
    const auto before = Bytes(tile);
    for (const std::string& other : {dir / "T.BMP", dir / "./t.bmp"}) {
        EXPECT_EQ(Run({"convert", tile, other}), Tool::Failure) << other;
        ExpectOneErrorLine("the file being read");
    }
    EXPECT_EQ(Bytes(tile), before);
}

TEST_F(ToolCommand, RefusesToWriteOverWhatIsNoPlainWritableFile)
{
    const auto tile = Put("t.bmp", MakeBmp(TestPicture(96, 72, 8)));
    const struct
    {
        std::string name;
        const char* says;
    } refused[] = {
        {"NUL", "not a plain file"},           {"PRN", "not a plain file"},
        {"LPT1", "not a plain file"},          {"CON", "not a plain file"},
        {dir / "con.bmp", "not a plain file"}, {dir / "Com1 .txt", "not a plain file"},
        {dir.Path().string(), "a folder"},     {dir / "new.bmp\\", "names a folder"},
        {dir / "a|b.bmp", "Bad file name"},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(Run({"convert", tile, r.name}), Tool::Failure) << r.name;
        ExpectOneErrorLine(r.says);
    }
    // Devices are no pictures to read either, and a folder is none to probe.
    for (const std::string& name :
         {std::string("NUL"), std::string("con.bmp"), dir.Path().string()}) {
        EXPECT_EQ(Run({"probe", name}), Tool::Failure) << name;
        EXPECT_EQ(out.str(), "") << name;
    }
}

// The unnamed data stream is the file itself: a target spelt so is still the file being read.
TEST_F(ToolCommand, NamesTheFileByItsDataStream)
{
    const auto tile = Put("t.bmp", MakeBmp(TestPicture(96, 72, 8)));
    const auto before = Bytes(tile);
    for (const std::string& other : {tile + "::$DATA", tile + "::$data"}) {
        EXPECT_EQ(Run({"convert", tile, other}), Tool::Failure) << other;
        ExpectOneErrorLine("the file being read");
    }
    EXPECT_EQ(Bytes(tile), before);
}

// ReplaceFile works from the target's folder: a bare or relative name of an existing file is
// replaced as a whole path is.
TEST_F(ToolCommand, ReplacesExistingFilesNamedBareRelativeOrWhole)
{
    const auto tile = Put("t.bmp", MakeBmp(TestPicture(96, 72, 8)));
    const auto set = Put("set.bmp", MakeBmp(TestPicture(96, 144, 8)));
    std::filesystem::create_directories(TestSupport::PathOf(dir / "sub"));
    const std::filesystem::path working = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    const std::vector<std::vector<std::string>> commands = {
        {"convert", "t.bmp", "y.bmp"},
        {"convert", "t.bmp", "sub\\y.bmp"},
        {"convert", "t.bmp", "..\\" + dir.Path().filename().string() + "\\y.bmp"},
        {"convert", "t.bmp", dir / "y.bmp"},
        {"rip", "set.bmp", "g.bmp"},
        {"rip", "set.bmp", "sub\\g.bmp"},
        {"rip", "set.bmp", dir / "g.bmp"},
        {"assemble", "-o", "a.bmp", "t.bmp"},
        {"assemble", "-o", ".\\sub\\a.bmp", "t.bmp"},
        {"assemble", "-o", dir / "a.bmp", "t.bmp"},
    };
    // Each name twice: the second time the file is there.
    for (int round = 0; round < 2; ++round)
        for (const auto& command : commands)
            EXPECT_EQ(Run(command), Tool::Success) << command.back() << ": " << err.str();
    std::filesystem::current_path(working);
    EXPECT_EQ(Bytes(dir / "y.bmp"), Bytes(tile));
    EXPECT_EQ(Bytes(dir / "sub\\g2.bmp"), Bytes(dir / "g2.bmp"));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".quorvant-"));
}

TEST_F(ToolCommand, RipsToNamesInAnyScript)
{
    const auto set = Put("Ärger set.bmp", MakeBmp(TestPicture(96, 144, 8)));
    ASSERT_EQ(Run({"rip", set, dir / "草地 🙂.bmp"}), Tool::Success) << err.str();
    EXPECT_TRUE(std::filesystem::exists(TestSupport::PathOf(dir / "草地 🙂1.bmp")));
    EXPECT_TRUE(std::filesystem::exists(TestSupport::PathOf(dir / "草地 🙂2.bmp")));
}

} // namespace

#include "tests/tools/tool_fixture.h"

// quorvant-tool on Windows: names blind to case, devices, read-only files, names in any script.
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
    const auto locked = Put("locked.bmp", {'o', 'l', 'd'});
    // No write bits: the read-only attribute on Windows.
    const auto writable = std::filesystem::perms::owner_write |
                          std::filesystem::perms::group_write |
                          std::filesystem::perms::others_write;
    std::filesystem::permissions(TestSupport::PathOf(locked), writable,
                                 std::filesystem::perm_options::remove);
    const struct
    {
        std::string name;
        const char* says;
    } refused[] = {
        {"NUL", "not a plain file"},        {locked, "read-only"},
        {dir.Path().string(), "a folder"},  {dir / "new.bmp\\", "names a folder"},
        {dir / "a|b.bmp", "Bad file name"},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(Run({"convert", tile, r.name}), Tool::Failure) << r.name;
        ExpectOneErrorLine(r.says);
    }
    EXPECT_EQ(Bytes(locked), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    std::filesystem::permissions(TestSupport::PathOf(locked), writable,
                                 std::filesystem::perm_options::add);
}

TEST_F(ToolCommand, RipsToNamesInAnyScript)
{
    const auto set = Put("Ärger set.bmp", MakeBmp(TestPicture(96, 144, 8)));
    ASSERT_EQ(Run({"rip", set, dir / "草地 🙂.bmp"}), Tool::Success) << err.str();
    EXPECT_TRUE(std::filesystem::exists(TestSupport::PathOf(dir / "草地 🙂1.bmp")));
    EXPECT_TRUE(std::filesystem::exists(TestSupport::PathOf(dir / "草地 🙂2.bmp")));
}

} // namespace

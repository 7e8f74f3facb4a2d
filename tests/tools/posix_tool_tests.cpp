/*
 * Checks how the tool treats names and special files on a POSIX system: a name is taken letter for
 * letter, a link to a plain file is followed and kept, and folders, pipes, devices and dangling
 * links are refused. Each test also looks at the disk afterwards, since a refusal must leave files
 * and links as they were.
 */
#include <sys/stat.h>

#include "tests/tools/tool_fixture.h"

// quorvant-tool on Linux: exact names, links, pipes.
namespace {

using TestSupport::Bytes;
using TestSupport::MakeBmp;
using TestSupport::TestPicture;
using TestSupport::ToolCommand;

TEST_F(ToolCommand, WritesExactlyTheFileNamed)
{
    const auto t1 = Put("t1.bmp", MakeBmp(TestPicture(96, 72, 8, 1)));
    const auto photo = Put("photo.bmp", MakeBmp(TestPicture(96, 72, 8, 2)));
    const auto before = Bytes(photo);
    // Case, "\" and ":" are letters of a name; nothing is matched or translated.
    const std::filesystem::path working = std::filesystem::current_path();
    // Names such as "c:zz.bmp" must be passed bare, so the process moves into the folder. The
    // checks up to the move back are EXPECTs: a failing ASSERT would return with the directory
    // changed.
    std::filesystem::current_path(dir.Path());
    for (const char* name : {"Photo.bmp", "sub\\b.bmp", "c:zz.bmp", "x:out.bmp"}) {
        EXPECT_EQ(Run({"convert", t1, name}), Tool::Success) << name << ": " << err.str();
        EXPECT_EQ(out.str(), "wrote " + std::string(name) + " (96 x 72, 8 bits per pixel)\n");
        EXPECT_EQ(Bytes(dir / name), Bytes(t1)) << name;
    }
    EXPECT_EQ(Run({"probe", "sub\\b.bmp"}), Tool::Success) << err.str();
    std::filesystem::current_path(working);
    // Photo.bmp was written beside photo.bmp; matching without regard to case would have replaced
    // the latter.
    EXPECT_EQ(Bytes(photo), before);
    EXPECT_FALSE(std::filesystem::exists(dir / "sub"));
    // A "c:" taken for a drive could have put the file at the root.
    EXPECT_FALSE(std::filesystem::exists("/zz.bmp"));
}

TEST_F(ToolCommand, NeverWritesOverAFileItReadsThroughALink)
{
    const auto tile = Put("t.bmp", MakeBmp(TestPicture(96, 72, 8)));
    std::filesystem::create_symlink(dir / "t.bmp", dir / "alias.bmp");
    const auto before = Bytes(tile);
    // The two names differ as text, so the tool has to compare the files behind them.
    EXPECT_EQ(Run({"convert", tile, dir / "alias.bmp"}), Tool::Failure);
    ExpectOneErrorLine("the file being read");
    EXPECT_EQ(Bytes(tile), before);
}

TEST_F(ToolCommand, KeepsLinksAndRefusesToWriteOverWhatIsNoPlainFile)
{
    const auto tile = Put("t.bmp", MakeBmp(TestPicture(96, 72, 8)));
    Put("old.bmp", {'o', 'l', 'd'});
    std::filesystem::create_symlink(dir / "old.bmp", dir / "link.bmp");
    ASSERT_EQ(Run({"convert", tile, dir / "link.bmp"}), Tool::Success) << err.str();
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.bmp"));
    // The bytes went through the link into its target.
    EXPECT_EQ(Bytes(dir / "old.bmp"), Bytes(tile));

    // Opening a pipe with nobody at the other end can block, so the refusal has to come before
    // such an open.
    ASSERT_EQ(::mkfifo((dir / "pipe.bmp").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir / "pipe.bmp", dir / "pipelink.bmp");
    std::filesystem::create_symlink(dir / "none.bmp", dir / "dangling.bmp");
    const struct
    {
        std::string name;
        const char* says;
    } refused[] = {
        {dir / "pipe.bmp", "not a plain file"},      {dir / "pipelink.bmp", "not a plain file"},
        {dir / "dangling.bmp", "points to nothing"}, {dir.Path().string(), "a folder"},
        {dir / "t.bmp/", "names a folder"},          {dir / "new.bmp/", "names a folder"},
    };
    const auto before = Bytes(tile);
    for (const auto& r : refused) {
        EXPECT_EQ(Run({"convert", tile, r.name}), Tool::Failure) << r.name;
        ExpectOneErrorLine(r.says);
    }
    // Nor are they pictures to probe.
    for (const std::string& name :
         {dir / "pipe.bmp", std::string("/dev/null"), dir.Path().string()}) {
        EXPECT_EQ(Run({"probe", name}), Tool::Failure) << name;
        ExpectOneErrorLine(name + ": This is a");
        EXPECT_EQ(out.str(), "") << name;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe.bmp"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "dangling.bmp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "new.bmp"));
    EXPECT_EQ(Bytes(tile), before);
}

} // namespace

/*
 * Tests how paths with drive letters and backslashes become host paths, and how names are matched
 * to those on disk whatever their case. The mapping cases need only a drive table; the matching
 * ones create real files, two of them differing only in case, so the disk must tell case apart.
 */
#include <fstream>
#include <gtest/gtest.h>

#include "platform/host_path.h"
#include "tests/support/temp_folder.h"

namespace {

using Platform::FixedDriveMap;
using Platform::MapProgramPath;
using Platform::MatchNameCase;

TEST(MapProgramPath, TurnsDriveLettersAndBackslashesIntoHostPaths)
{
    // Roots come with and without a closing slash: "D:\maps\grass.bmp" must not double it, while
    // "F:\x" gains one after "/mnt/cd". The small 'f' must still answer to "F:".
    const FixedDriveMap drives({{'C', "/"}, {'D', "/media/usb/"}, {'f', "/mnt/cd"}});
    const struct
    {
        const char* program;
        const char* host;
    } cases[] = {
        {"C:\\Games\\Tiles\\a.bmp", "/Games/Tiles/a.bmp"},
        {"c:\\Games", "/Games"},
        {"C:", "/"},
        {"C:\\", "/"},
        {"D:\\maps\\grass.bmp", "/media/usb/maps/grass.bmp"},
        {"D:", "/media/usb/"},
        {"F:\\x", "/mnt/cd/x"},
        {"F:x", "/mnt/cd/x"},
        {"/home/user/a.bmp", "/home/user/a.bmp"},
        {"relative\\a.bmp", "relative/a.bmp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapProgramPath(c.program, drives), c.host) << c.program;
    EXPECT_EQ(MapProgramPath("Q:\\a.bmp", drives), std::nullopt);
}

TEST(MatchNameCase, FindsEachNameWithoutRegardToCaseExactMatchFirst)
{
    TestSupport::TempFolder dir;
    std::filesystem::create_directories(dir.Path() / "Games" / "Tiles");
    std::ofstream(dir.Path() / "Games" / "Tiles" / "a.bmp") << "x";
    std::ofstream(dir.Path() / "Games" / "Tiles" / "A.bmp") << "y";
    std::ofstream(dir.Path() / "Games" / "Tiles" / "Grass.BMP") << "z";
    const std::string root = dir.Path().string();

    EXPECT_EQ(MatchNameCase(root + "/GAMES/tiles/grass.bmp"), root + "/Games/Tiles/Grass.BMP");
    // Both a.bmp and A.bmp match but for case; the exact spelling wins, although 'A' comes first
    // by byte order.
    EXPECT_EQ(MatchNameCase(root + "/games/TILES/a.bmp"), root + "/Games/Tiles/a.bmp");
    EXPECT_EQ(MatchNameCase(root + "/games/TILES/A.bmp"), root + "/Games/Tiles/A.bmp");
    // Of two names that both match but for case, the first by byte order wins.
    EXPECT_EQ(MatchNameCase(root + "/games/TILES/A.BMP"), root + "/Games/Tiles/A.bmp");
    // From the first name that matches nothing, the rest stays as given.
    EXPECT_EQ(MatchNameCase(root + "/games/New/Sub/x.bmp"), root + "/Games/New/Sub/x.bmp");
}

} // namespace

#include <gtest/gtest.h>

#include <vector>

#include "app/commands/save_name.h"
#include "ripper/rip_tiles.h"

namespace {

// A typed .bmp or .png keeps its extension whatever type the dialog has chosen; only a name
// without one of ours takes the chosen type's; a rip numbers its tiles before the extension.
TEST(SaveName, KeepsATypedBmpOrPngAndCompletesEveryOtherName)
{
    struct Case
    {
        const char* typed;
        const char* typeSuffix;
        const char* written;
        const char* firstTile; // of a rip under that name
    };
    std::vector<Case> cases = {
        {"grass", "bmp", "grass.bmp", "grass1.bmp"},
        {"grass", "png", "grass.png", "grass1.png"},
        {"maps/three.png", "bmp", "maps/three.png", "maps/three1.png"},
        {"four.PNG", "bmp", "four.PNG", "four1.PNG"},
        {"set.Bmp", "png", "set.Bmp", "set1.Bmp"},
        {"grass.v2", "bmp", "grass.v2.bmp", "grass.v21.bmp"},
        {"three.png.txt", "png", "three.png.txt.png", "three.png.txt1.png"},
        {"grass.", "png", "grass.png", "grass1.png"},
        {"maps.png/grass", "bmp", "maps.png/grass.bmp", "maps.png/grass1.bmp"},
        {"maps/gpng", "bmp", "maps/gpng.bmp", "maps/gpng1.bmp"},
        {".png", "bmp", ".png", "1.png"},
    };
#ifdef _WIN32
    cases.push_back({"M:\\rippng\\g.png", "bmp", "M:\\rippng\\g.png", "M:\\rippng\\g1.png"});
    cases.push_back({"M:\\maps.png\\g", "bmp", "M:\\maps.png\\g.bmp", "M:\\maps.png\\g1.bmp"});
    cases.push_back({"M:g", "png", "M:g.png", "M:g1.png"});
#endif
    for (const Case& c : cases) {
        const std::string written = Commands::CompletedSaveName(c.typed, c.typeSuffix);
        EXPECT_EQ(written, c.written) << c.typed << " as " << c.typeSuffix;
        EXPECT_EQ(Ripper::TileFileName(written, 1), c.firstTile) << c.typed;
    }
    EXPECT_EQ(Commands::CompletedSaveName("", "bmp"), ""); // nothing chosen
}

TEST(SaveName, AsksAboutTheFileInTheDialogsWords)
{
    EXPECT_EQ(Commands::ReplaceQuestion("maps/grass.bmp"),
              "grass.bmp already exists.\nDo you want to replace it?");
}

} // namespace

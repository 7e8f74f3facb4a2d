#include <gtest/gtest.h>

#include "browser/rules/tree_rules.h"
#include "tests/fakes/memory_file_system.h"

namespace {

using namespace Browser;
using Platform::DriveKind;

TEST(TreeRules, ProperCaseWhateverTheScript)
{
    const std::pair<const char*, const char*> cases[] = {
        {"ärger neu", "Ärger Neu"},
        {"ÉCOLE DES CARTES", "École Des Cartes"},
        {"мои КАРТЫ", "Мои Карты"},
        {"ΧΆΡΤΗ νέα", "Χάρτη Νέα"},
        {"草地 tiles", "草地 Tiles"},
        {"bad \xff byte", "Bad \xff Byte"}, // a byte of no character stays as it is
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(ProperCase(name), shown) << name;
}

TEST(TreeRules, NamesSortWithTheirNumbersByValue)
{
    Fakes::MemoryFileSystem files;
    for (const char* name : {"r10.bmp", "R2.bmp", "r1.bmp", "r11.png", "r02.bmp", "b.BMP", "A.bmp",
                             "r9z.PNG", "r9a.bmp", "notes.txt", ".png", "a.pngx"})
        files.Put(std::string("/f/") + name, {});
    EXPECT_EQ(BitmapNames("/f", files),
              (std::vector<std::string>{"A.bmp", "b.BMP", "r1.bmp", "R2.bmp", "r02.bmp", "r9a.bmp",
                                        "r9z.PNG", "r10.bmp", "r11.png"}));
}

TEST(TreeRules, NodeTextsKeysAndPaths)
{
    EXPECT_EQ(ProperCase("WORK DISK"), "Work Disk");
    EXPECT_EQ(ProperCase("my tiles"), "My Tiles");
    EXPECT_EQ(ProperCase("mY tIlEs_2"), "My Tiles_2");
    EXPECT_EQ(DriveNodeKey('C'), "root67");
    EXPECT_EQ(DriveNodeKey('a'), "root65");
    const struct
    {
        char letter;
        DriveKind kind;
        const char* label;
        const char* text;
    } drives[] = {
        {'C', DriveKind::Fixed, "WORK DISK", "Work Disk (C:)"},
        {'D', DriveKind::Fixed, "", " (D:)"},
        {'A', DriveKind::Removable, "FLOPPY", "(A:)"},
        {'F', DriveKind::CdRom, "", " (F:)"},
    };
    for (const auto& d : drives)
        EXPECT_EQ(DriveNodeText(d.letter, d.kind, d.label), d.text);
    EXPECT_FALSE(ShowsDrive(DriveKind::NoRootFolder));
    EXPECT_FALSE(ShowsDrive(static_cast<DriveKind>(7)));
    EXPECT_TRUE(ShowsDrive(DriveKind::Unknown));
    EXPECT_EQ(FolderPathOfNode("Work Disk (C:)\\Games\\Tiles"), "C:\\Games\\Tiles");
    EXPECT_EQ(FolderPathOfNode("Work Disk (C:)"), "C:");
    EXPECT_EQ(FolderPathOfNode("(A:)\\Sub"), "A:\\Sub");
}

TEST(FitViewerImage, ScalesInStepsOfTenPercentUntilThePictureFits)
{
    const struct
    {
        int width, height;
        double scale;
    } cases[] = {
        {1056, 864, 0.4},
        {96, 864, 0.5},
        {288, 216, 1.0},
        {1056, 576, 0.4},
        {96, 506, 1.0}, // 506 * 15 = 7590 = 7695 - 105
        // A wide picture is scaled to fit both ways: at full size it would be cut on both sides.
        {1056, 504, 0.4},
        {466, 72, 1.0},
        {467, 72, 0.9}, // 466 * 15 = 6990 < 7095 - 100
    };
    for (const auto& c : cases) {
        const ViewerPlace place = FitViewerImage(c.width, c.height, 15, 15, 7095, 7695);
        EXPECT_DOUBLE_EQ(place.Width, c.scale * c.width * 15) << c.width << " x " << c.height;
        EXPECT_DOUBLE_EQ(place.Height, c.scale * c.height * 15) << c.width << " x " << c.height;
        EXPECT_DOUBLE_EQ(place.Left, (7095 - 25 - place.Width) / 2);
        EXPECT_DOUBLE_EQ(place.Top, (7695 - 25 - place.Height) / 2);
    }
    // Equal to the limit: natural size admits it, the search does not.
    EXPECT_DOUBLE_EQ(FitViewerImage(96, 100, 15, 15, 7095, 1600).Height, 1500);
    EXPECT_DOUBLE_EQ(FitViewerImage(100, 100, 15, 15, 1450, 1500).Width, 0.8 * 100 * 15);
    EXPECT_GT(FitViewerImage(1056, 504, 15, 15, 7095, 7695).Left, 0); // inside the frame
    EXPECT_DOUBLE_EQ(FitViewerImage(0, 0, 15, 15, 7095, 7695).Width, 0);
    // Past the last tenth a very large picture still shows whole, as large as fits, in
    // proportion.
    for (auto [width, height] : {std::pair{4800, 7200}, {32736, 72}, {96, 65520}}) {
        const ViewerPlace place = FitViewerImage(width, height, 15, 15, 7095, 7695);
        EXPECT_GT(place.Width, 0) << width << " x " << height;
        EXPECT_GT(place.Height, 0) << width << " x " << height;
        EXPECT_LT(place.Width, 7095 - 100);
        EXPECT_LT(place.Height, 7695 - 100);
        EXPECT_GT(std::max(place.Width / (7095 - 100), place.Height / (7695 - 100)), 0.99);
        EXPECT_NEAR(place.Width / place.Height, double(width) / height, 1e-9);
    }
}

} // namespace

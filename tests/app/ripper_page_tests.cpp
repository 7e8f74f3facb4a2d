#include "tests/app/main_window_fixture.h"

// The Ripper tab: the rip, its bar, and the tileset it never replaces.
namespace {

using namespace WindowTests;

TEST_F(MainWindow, RippingWritesTheTilesWithTheBarShownMeanwhile)
{
    SelectTab(2);
    Load(TestPicture(288, 144, 8));
    ui.SaveNames = {"/c/t.bmp"};
    auto* bar = Find<QProgressBar>("pbProgress");
    bool shownMeanwhile = true;
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int tiles) {
        if (tiles > 0) // the bar is set to 0 before it is shown
            shownMeanwhile &= bar->isVisible();
    });
    Button("cmdRip")->click();
    EXPECT_TRUE(shownMeanwhile);
    Fakes::MemoryFileSystem core;
    Ripper::RipTiles(form.Ripper().RipSource(), "/c/t.bmp", core, [](std::int16_t) {});
    for (int n = 1; n <= 6; ++n) {
        const std::string name = "/c/t" + std::to_string(n) + ".bmp";
        EXPECT_EQ(files.Bytes(name), core.Bytes(name)) << n;
    }
    EXPECT_EQ(bar->maximum(), 6);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(ui.Shown.back().Text,
              "Tiles Ripped.  You may want to inspect them to delete empties.");
    Entry("mnuRip")->trigger(); // the menu entry runs the same command
    EXPECT_EQ(ui.Shown.size(), 3u);
}

TEST_F(WindowOnDisk, EditInAssemblerWaitsForATileset)
{
    SelectTab(*form, 2);
    EXPECT_FALSE(Find<QPushButton>("cmdEditInAssembler")->isEnabled());
    EXPECT_FALSE(Find<QAction>("mnuEditInAssembler")->isEnabled());
    Click("d.bmp");
    EXPECT_TRUE(Find<QPushButton>("cmdEditInAssembler")->isEnabled());
    EXPECT_TRUE(Find<QAction>("mnuEditInAssembler")->isEnabled());
}

TEST_F(WindowOnDisk, TheRipNeverReplacesTheTilesetItRips)
{
    const auto before = Bytes("c/Maps/grass1.bmp");
    SelectTab(*form, 2);
    Click("grass1.bmp");
    ui.SaveNames = {dir / "c/Maps/grass.bmp"};
    Find<QPushButton>("cmdRip")->click();
    ASSERT_EQ(ui.Shown.size(), 2u);
    EXPECT_TRUE(ui.Shown[1].Text.starts_with("Nothing was ripped: the tile file ")) << ui.Shown[1];
    EXPECT_EQ(Bytes("c/Maps/grass1.bmp"), before);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "c/Maps/grass2.bmp"));
}

} // namespace

/*
 * Drives the Ripper tab as a user would: a tileset is loaded, the save dialog's answer is queued
 * in the fixture, the rip command is clicked, and the tile files and messages it left are checked.
 * The in-memory tests compare files by name and bytes, while the on-disk ones work on real
 * folders. The preview tests read pixels back to see how the tileset is scaled.
 */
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
    // Starts true and is only ever ANDed, so a single step with the bar hidden turns it false for
    // good.
    bool shownMeanwhile = true;
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int tiles) {
        if (tiles > 0) // the bar is set to 0 before it is shown
            shownMeanwhile &= bar->isVisible();
    });
    Button("cmdRip")->click();
    EXPECT_TRUE(shownMeanwhile);
    // A second file system takes a direct rip of the same source, so the window's files can be
    // compared with it byte for byte.
    Fakes::MemoryFileSystem core;
    EXPECT_TRUE(Ripper::RipTiles(form.Ripper().RipSource(), "/c/t.bmp", core, [](std::int16_t) {}));
    // 288 x 144 holds 3 columns and 2 rows of 96 x 72 tiles, hence six files and a bar maximum of
    // 6.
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

TEST_F(MainWindow, TheRipOptionsPadTheNumbersAndLeaveOutBlankTiles)
{
    SelectTab(2);
    Image::ImageData set = TestPicture(96, 216, 8);
    // One column of three tiles, 6912 pixels each: the fill covers pixels 6912 to 13823, exactly
    // the middle tile, with one palette index.
    std::fill_n(set.Pixels.begin() + 96 * 72, 96 * 72, set.Pixels[0]); // tile 2 blank
    Load(set);
    Entry("mnuRipDigits")->trigger();
    Entry("mnuRipSkipBlank")->trigger();
    ui.SaveNames = {"/c/g.bmp"};
    Button("cmdRip")->click();
    EXPECT_TRUE(files.Exists("/c/g001.bmp"));
    EXPECT_FALSE(files.Exists("/c/g002.bmp"));
    // A left-out tile still uses up its number, so the third tile is not renamed to g002.
    EXPECT_TRUE(files.Exists("/c/g003.bmp"));
    EXPECT_FALSE(files.Exists("/c/g1.bmp"));
    EXPECT_EQ(ui.Shown.back().Text,
              "Tiles Ripped.  2 tiles were written and 1 blank one left out.");
    // Ripping again asks about the two tiles that would be replaced, by their padded names.
    ui.SaveNames = {"/c/g.bmp"};
    ui.Answers = {Answer::No};
    Button("cmdRip")->click();
    EXPECT_EQ(ui.Shown.back().Text,
              "2 of the 3 tiles (g001.bmp to g003.bmp) already exist in /c. Replace them?");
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
    // Tile 1 of a rip to grass.bmp would be named grass1.bmp, the very file being ripped.
    const auto before = Bytes("c/Maps/grass1.bmp");
    SelectTab(*form, 2);
    Click("grass1.bmp");
    ui.SaveNames = {dir / "c/Maps/grass.bmp"};
    Find<QPushButton>("cmdRip")->click();
    // Stops the test here if the count differs, since the next line indexes the second message.
    ASSERT_EQ(ui.Shown.size(), 2u);
    EXPECT_TRUE(ui.Shown[1].Text.starts_with("Nothing was ripped: the tile file ")) << ui.Shown[1];
    EXPECT_EQ(Bytes("c/Maps/grass1.bmp"), before);
    // The refusal comes before any writing: not even the harmless second tile is there.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "c/Maps/grass2.bmp"));
}

TEST_F(AtTheScreensScale, TheRippersPreviewShowsEachPixelAsAWholeBlock)
{
    SelectTab(2);
    const Image::ImageData tileset = TestPicture(288, 216, 8, 5);
    Load(tileset);
    EXPECT_EQ(BlockSize(Picture("pbxSetPreview")->grab().toImage(), ToQImage(tileset)), scale);
}

} // namespace

namespace {

using namespace WindowTests;

TEST_F(MainWindow, TheRipPreviewShowsALargeTilesetWholeAndASmallOneAsItIs)
{
    SelectTab(2);
    // Each tile of one palette entry, so its middle keeps its colour when made smaller.
    Image::ImageData set = TestPicture(1056, 864, 8, 3);
    // Numbers the 11 x 12 tiles down each column: the last pixel, 1055, 863, gives 10 * 12 + 11 =
    // 131, which still fits an 8-bit index.
    for (int y = 0; y < 864; ++y)
        for (int x = 0; x < 1056; ++x)
            set.Pixels[std::size_t(y) * 1056 + x] = std::uint8_t((x / 96) * 12 + y / 72);
    Load(set);
    auto* preview = Picture("pbxSetPreview");
    const QImage shown = preview->Image();
    // The smaller ratio is the one at which both sides fit.
    const double scale = std::min(double(shown.width()) / 1056, double(shown.height()) / 864);
    const auto colourOf = [&](int index) {
        const Image::PaletteEntry& entry = set.Palette[std::size_t(index)];
        return qRgb(entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
    };
    // The last tile, bottom right, is in the picture.
    EXPECT_EQ(shown.pixel(int(10.5 * 96 * scale), int(11.5 * 72 * scale)), colourOf(131));
    EXPECT_EQ(shown.pixel(int(0.5 * 96 * scale), int(0.5 * 72 * scale)), colourOf(0));

    // A tileset that fits is drawn pixel for pixel.
    const Image::ImageData small = TestPicture(288, 144, 8, 4);
    Load(small);
    // Both ends and an inner pixel of the bottom row, so a shift or a cut at either side would
    // show.
    for (int x : {0, 100, 287}) {
        const Image::PaletteEntry& entry = small.Palette[small.Pixels[143 * 288 + std::size_t(x)]];
        EXPECT_EQ(preview->Image().pixel(x, 143),
                  qRgb(entry.rgbRed, entry.rgbGreen, entry.rgbBlue));
    }
}

} // namespace

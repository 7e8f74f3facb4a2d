/*
 * Checks that PNG pictures go through the window's commands as BMP ones do, and that tilesets,
 * rips and palettes come out right under the names the user gives. Sample PNGs are built together
 * with the picture they should decode to, and results are compared with that twin, with the BMP
 * written by the same command or with Qt's own decoder. Most tests use the fixture's in-memory
 * files and scripted dialogs; one puts a failing disk in between, and the last drops files from a
 * real folder.
 */
#include <QImage>
#include <cstring>

#include "image/png_file.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/palette_reader.h"
#include "tests/support/png_builder.h"

// PNG tiles and tilesets in the window, and the palette it writes for paint programs.
namespace {

using namespace WindowTests;
using TestSupport::PngSamples;

// Adds the samples once as PNG and once as BMP twins, saves each grid, and expects the two
// tilesets to be the same byte for byte.
TEST_F(MainWindow, PngTilesAreListedAddedAndSavedAsTheirBmpTwins)
{
    const auto samples = PngSamples();
    for (const auto& sample : samples) {
        files.Put("/c/" + sample.Name, sample.File);
        EXPECT_TRUE(Image::WriteBitmap("/c/twin " + sample.Name + ".bmp", sample.Twin, files));
    }
    ClickDrive(form, "Work (C:)");
    // Both the PNG and the twin of each sample must be listed.
    ASSERT_EQ(List()->count(), int(2 * samples.size()));
    for (const char* prefix : {"", "twin "}) {
        // Empties the grid so that the second round starts as the first did.
        Entry("mnuSetClear")->trigger();
        for (const auto& sample : samples) {
            // An empty prefix starts with the null character and so adds no ending: the first
            // round clicks the sample's own name, the second "twin ", that name and ".bmp".
            ClickFile(form, prefix + sample.Name + (*prefix ? ".bmp" : ""));
            Button("cmdAdd")->click();
        }
        ui.SaveNames = {std::string("/c/") + prefix + "set.bmp"};
        Button("cmdSave")->click();
        EXPECT_EQ(ui.Shown.back().Text, "File saved.") << prefix;
    }
    EXPECT_EQ(files.Bytes("/c/set.bmp"), files.Bytes("/c/twin set.bmp"));
}

TEST_F(MainWindow, APartlyTransparentPngIsRefusedNamingTheFileAndThePixel)
{
    // Colour type 6 is PNG's red, green, blue and alpha. Only the pixel at 4, 9 has an alpha of
    // 90, neither 0 nor 255, so the message must name that one.
    const auto partly =
        TestSupport::Coloured({.ColourType = 6}, [](std::uint32_t x, std::uint32_t y) {
            return x == 4 && y == 9 ? TestSupport::Rgba{1, 2, 3, 90} : TestSupport::Pattern(x, y);
        });
    files.Put("/c/soft edge.png", TestSupport::EncodePng(partly.Png));
    ClickDrive(form, "Work (C:)");
    ui.Shown.clear();
    ClickFile(form, "soft edge.png");
    // The path is joined as the platform does it, so the expected text holds with either
    // separator.
    EXPECT_EQ(ui.Shown,
              (std::vector<ShownMessage>{
                  {"The file " + Platform::JoinHostPath("/c", "soft edge.png") +
                       " cannot be read: its pixel at 4, 9 is partly transparent; a tile's "
                       "pixels are opaque, or fully transparent for the key colour.",
                   "Error", Buttons::Ok, Icon::Critical}}));
    Button("cmdAdd")->click(); // no tile was taken
    EXPECT_TRUE(form.Assembler().Grid().Empty());
}

TEST_F(MainWindow, AnIndexedPngTilesetIsRippedAndViewed)
{
    // Each tile is one flat index, column plus row: the tile in column 2, row 1 is filled with 3.
    const auto set = TestSupport::Indexed(
        8, 288, 144, false, TestSupport::Palette(8),
        [](std::uint32_t x, std::uint32_t y) { return std::uint8_t((x / 96 + y / 72) % 8); });
    files.Put("/c/set.png", TestSupport::EncodePng(set.Png));
    SelectTab(2);
    ClickDrive(form, "Work (C:)");
    ClickFile(form, "set.png");
    // The builder makes the expected picture beside the PNG, so the palette and pixels are
    // compared, not just the size.
    EXPECT_EQ(form.Ripper().RipSource(), set.Bmp);
    ui.SaveNames = {"/c/t.bmp"};
    Button("cmdRip")->click();
    // The rip numbers its files from the chosen name. 288 x 144 holds 3 * 2 = 6 tiles, so t6 is
    // the last.
    EXPECT_TRUE(files.Exists("/c/t6.bmp"));
    SelectTab(3);
    ClickFile(form, "set.png");
    EXPECT_TRUE(Find<QLabel>("imgViewer")->pixmap().size().isValid());
}

// A name ending in .png gets a PNG from Save tileset and from a rip, with the pixels and palette
// of the BMP the same commands write, as another PNG decoder (Qt's) reads them too.
TEST_F(MainWindow, ATilesetOrRipNamedPngIsWrittenAsAnIndexedPng)
{
    const auto samples = PngSamples();
    for (const auto& sample : samples)
        files.Put("/c/" + sample.Name, sample.File);
    ClickDrive(form, "Work (C:)");
    for (const auto& sample : samples) {
        ClickFile(form, sample.Name);
        Button("cmdAdd")->click();
    }
    // The same grid is saved under both names, so only the ending can make a difference.
    for (const char* name : {"/c/set.bmp", "/c/set.png"}) {
        ui.SaveNames = {name};
        Button("cmdSave")->click();
        EXPECT_EQ(ui.Shown.back().Text, "File saved.");
    }
    SelectTab(2);
    // Both rips cut the BMP tileset saved just above, so that save has to come first.
    ClickFile(form, "set.bmp");
    // The ending in capitals must choose PNG as well, and the numbered names keep it: T1.PNG.
    for (const char* name : {"/c/t.bmp", "/c/T.PNG"}) {
        ui.SaveNames = {name};
        Button("cmdRip")->click();
    }
    const std::pair<std::string, std::string> twins[] = {
        {"/c/set.bmp", "/c/set.png"}, {"/c/t1.bmp", "/c/T1.PNG"}, {"/c/t4.bmp", "/c/T4.PNG"}};
    for (const auto& [bmp, png] : twins) {
        ASSERT_TRUE(files.Exists(png)) << png;
        const std::vector<std::uint8_t> bytes = files.Bytes(png);
        // Rules out a BMP written under a PNG name, which ReadBitmap below might read all the
        // same.
        ASSERT_TRUE(Image::HasPngSignature(bytes.data(), bytes.size())) << png;
        Image::ImageData ours, expected;
        ASSERT_TRUE(Image::ReadBitmap(png, ours, files, Platform::RunStraight)->Whole);
        ASSERT_TRUE(Image::ReadBitmap(bmp, expected, files, Platform::RunStraight)->Whole);
        EXPECT_EQ(ours, expected) << png;
        QImage theirs;
        ASSERT_TRUE(theirs.loadFromData(bytes.data(), int(bytes.size()), "PNG")) << png;
        // Indexed8 shows that the file holds palette indexes; the row comparison below needs one
        // byte per pixel.
        ASSERT_EQ(theirs.format(), QImage::Format_Indexed8) << png;
        ASSERT_EQ(theirs.colorCount(), 256) << png;
        ASSERT_EQ(theirs.size(), QSize(expected.Width, expected.Height));
        for (int i = 0; i < 256; ++i) {
            const Image::PaletteEntry& entry = expected.Palette[std::size_t(i)];
            // qRgb sets full alpha, so this also fails if an entry was written as transparent.
            EXPECT_EQ(theirs.color(i), qRgb(entry.rgbRed, entry.rgbGreen, entry.rgbBlue)) << i;
        }
        // Rows may be padded, differently in the two pictures, so each is found by its own stride
        // and only Width bytes are compared.
        const std::size_t stride = Image::RowStride(expected, 8);
        for (int y = 0; y < theirs.height(); ++y)
            ASSERT_EQ(std::memcmp(theirs.constScanLine(y), &expected.Pixels[y * stride],
                                  std::size_t(expected.Width)),
                      0)
                << png << " row " << y;
    }
}

// Takes each tab's entry from switched off to a written file, then reads that file back with a
// parser of the test's own.
TEST_F(MainWindow, SavePaletteAsWritesTheFirstTilesOrTheRipSourcesPalette)
{
    // Only the Assembler's and the Ripper's tabs have it, each its own, on once there is a
    // palette to write.
    QAction* assembler = Entry("mnuSavePalette");
    QAction* ripper = Entry("mnuRipperSavePalette");
    EXPECT_TRUE(assembler->isVisible());
    EXPECT_FALSE(assembler->isEnabled());
    EXPECT_FALSE(ripper->isVisible());

    Image::ImageData first = TestPicture(96, 72, 8, 3);
    // The key is the index of the top left pixel. Setting it to 42 here, and to 7 for the rip
    // source, gives each file a key of its own to find.
    first.Pixels[0] = 42;
    Load(first);
    Button("cmdAdd")->click();
    // Tiles added later must not change which palette is written: it stays the first one's.
    AddTiles(2);
    EXPECT_TRUE(assembler->isEnabled());
    ui.PaletteNames = {"/c/tiles.gpl"};
    assembler->trigger();
    EXPECT_EQ(ui.PaletteDialogFolders, (std::vector<std::string>{"/c"}));
    EXPECT_EQ(ui.Shown.back(),
              (ShownMessage{"Palette saved.", "Quorvant", Buttons::Ok, Icon::None}));
    // Takes the palette by value, so clearing the reserved bytes leaves the caller's picture as it
    // was.
    auto coloursOf = [](std::vector<Image::PaletteEntry> palette) {
        for (Image::PaletteEntry& entry : palette)
            entry.rgbReserved = 0; // no palette file holds it
        return palette;
    };
    const auto gimp = files.Bytes("/c/tiles.gpl");
    const auto tiles = TestSupport::ParseGimp(std::string(gimp.begin(), gimp.end()));
    EXPECT_EQ(tiles.Colours, coloursOf(first.Palette));
    EXPECT_EQ(tiles.Key, 42);

    SelectTab(2);
    EXPECT_FALSE(assembler->isVisible());
    EXPECT_TRUE(ripper->isVisible());
    // The Assembler's tiles do not switch this entry on; it waits for a rip source.
    EXPECT_FALSE(ripper->isEnabled());
    Image::ImageData set = TestPicture(288, 144, 8, 5);
    set.Pixels[0] = 7;
    Load(set);
    EXPECT_TRUE(ripper->isEnabled());
    ui.PaletteNames = {"/c/set.act"};
    ripper->trigger();
    const auto adobe = TestSupport::ParseAdobe(files.Bytes("/c/set.act"));
    EXPECT_EQ(adobe.Colours, coloursOf(set.Palette));
    EXPECT_EQ(adobe.Key, 7);

    // No name chosen: nothing written, nothing said.
    const auto shown = ui.Shown.size();
    // The one scripted name went to the save above, so this dialog ends without any.
    ripper->trigger();
    EXPECT_EQ(ui.Shown.size(), shown);

    SelectTab(3);
    EXPECT_FALSE(assembler->isVisible());
    EXPECT_FALSE(ripper->isVisible());
}

// Needs a window of its own, because the fixture's form works on the file system without faults.
TEST_F(MainWindow, APaletteTheDiskCannotTakeIsToldAsNotSaved)
{
    Fakes::FaultyFileSystem faulty(files);
    // Only writing fails, so the tile can still be read and added before the palette is saved.
    faulty.Fail(Fakes::FaultyFileSystem::Call::Write, 1, Platform::DiskError::DiskFull);
    Fakes::ScriptedUserInterface user;
    Form1 onFaultyDisk(faulty, drives, user, 15.0);
    onFaultyDisk.show();
    // Put straight into the files beneath, past the layer that fails.
    files.Put("/c/t.bmp", MakeBmp(TestPicture(96, 72, 8)));
    ClickDrive(onFaultyDisk, "Work (C:)");
    ClickFile(onFaultyDisk, "t.bmp");
    Control<QPushButton>(onFaultyDisk, "cmdAdd")->click();
    user.PaletteNames = {"/c/p.pal"};
    // Scripted beforehand, as the failed write asks the user what to do.
    user.Answers = {Answer::Ignore};
    Control<QAction>(onFaultyDisk, "mnuSavePalette")->trigger();
    ASSERT_FALSE(user.Shown.empty());
    EXPECT_TRUE(user.Shown.back().Text.starts_with("The palette was not saved to /c/p.pal"))
        << user.Shown.back().Text;
    // Looked up beneath the failing layer: no part of a file may stay behind.
    EXPECT_FALSE(files.Exists("/c/p.pal"));
}

} // namespace

namespace {

using namespace WindowTests;

// Drops a refused PNG alone and then beside a good one, as the two cases word their messages
// differently.
TEST_F(WindowOnDisk, ADroppedPngTheReaderRefusesIsNamedWithItsReason)
{
    const auto partly =
        TestSupport::Coloured({.ColourType = 6}, [](std::uint32_t x, std::uint32_t y) {
            return x == 1 && y == 2 ? TestSupport::Rgba{1, 2, 3, 90} : TestSupport::Pattern(x, y);
        });
    Put("soft.png", TestSupport::EncodePng(partly.Png));
    Put("good.png", TestSupport::PngSamples().front().File);
    // Starts with a space because it follows the path in the first message and "(it" in the
    // second.
    const std::string reason = " cannot be read: its pixel at 1, 2 is partly transparent";
    Drop(Find<PictureBox>("pbxTilePreview"), {dir / "soft.png"});
    ASSERT_EQ(ui.Shown.size(), 1u);
    EXPECT_TRUE(ui.Shown[0].Text.starts_with("The file " + dir / "soft.png" + reason))
        << ui.Shown[0].Text;
    Drop(Find<PictureBox>("Picture2"), {dir / "good.png", dir / "soft.png"});
    // The first message is still in the list, so two means one message for the whole second drop.
    ASSERT_EQ(ui.Shown.size(), 2u);
    EXPECT_NE(ui.Shown[1].Text.find(dir / "soft.png (it" + reason), std::string::npos)
        << ui.Shown[1].Text;
    // The one tile is good.png's: a refused file does not hold back the others dropped with it.
    EXPECT_EQ(Assembler::TilesOf(form->Assembler().Grid()).size(), 1u);
}

} // namespace

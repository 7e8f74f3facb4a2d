/*
 * Drives the main window through its palette, report, tiling and comparison commands and checks
 * what the user would see. A test loads pictures or adds tiles, triggers a menu entry, then reads
 * the window it opened, the status line or the written file. What it expects is worked out beside
 * the window, from the grid by Assembler functions or from pictures built in the test. File
 * dialogs are scripted: ui.OpenNames and ui.SaveNames must be filled before the command that asks
 * for a name runs.
 */
#include <QLabel>

#include "app/report_window.h"
#include "app/tiling_window.h"
#include "assembler/tileset_survey.h"
#include "tests/app/main_window_fixture.h"

namespace {

using namespace WindowTests;

// A tile whose four corners share its top-left colour, so that turned it keeps its key colour.
Image::ImageData Cornered(int seed)
{
    Image::ImageData tile = TestPicture(96, 72, 8, seed);
    // In rows of 96 pixels, 95 is the top right corner, 71 * 96 = 6816 the bottom left and 6911
    // the bottom right. Mirroring, flipping or both bring one of them to the top left, so all
    // three must match pixel 0.
    for (const std::size_t corner : {95, 71 * 96, 71 * 96 + 95})
        tile.Pixels[corner] = tile.Pixels[0];
    return tile;
}

// Short ways to the state behind the window and to the words it shows. Report gives null while the
// form has no window of that name, so its result is asserted before use.
class PaletteWorkshop : public MainWindow
{
protected:
    const Commands::Workshop& Workshop() { return form.Assembler().Workshop(); }
    // The full text, because a narrow label shows only its first parts.
    QString Status() { return Find<FittedLabel>("lblStatus")->FullText(); }
    ReportWindow* Report(const char* name) { return form.findChild<ReportWindow*>(name); }
    void ClickLine(ReportWindow* window, int row)
    {
        // Item rectangles are in the viewport's coordinates, so the click goes to the viewport and
        // not to the list. Rows count from 0, and the row must be in view or the point falls
        // outside.
        QListWidget* list = window->List();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }
};

// Counts the changed pixels from a composed copy of the grid, apart from the zoom view, and holds
// the view's own mark count against that.
TEST_F(PaletteWorkshop, ChangedPixelsBlinkInTheZoomViewWhileAskedFor)
{
    AddTiles(14);
    // The cell indexes counted below are right only with the view at the grid's top left.
    Bar("HScroll1")->setValue(0);
    Bar("VScroll1")->setValue(0);
    auto* zoom = Picture("Picture2");
    EXPECT_EQ(zoom->MarkCount(), 0);
    QTest::keySequence(&form, QKeySequence("Ctrl+Shift+P"));
    ASSERT_TRUE(Entry("mnuMarkChanged")->isChecked());
    // Exactly the pixels of the cells in view that the save gives another colour.
    const Assembler::AssemblerState& grid = form.Assembler().Grid();
    Image::ImageData composed;
    Assembler::ComposeReport report;
    Assembler::ComposeForView(grid, composed, report);
    int expected = 0;
    // A column holds 12 tiles, so index 12 tops column 2 and index 13 is the last of the 14. The
    // other four of the nine cells are empty and add nothing.
    for (const int index : {0, 1, 2, 12, 13}) { // 3 x 3 cells: column 1 whole, column 2's two
        const auto changed = Assembler::ChangedPixels(grid, composed, index);
        expected += int(std::count(changed.begin(), changed.end(), 1));
    }
    // With no changed pixel the counts would agree at 0 and nothing would blink, so the test would
    // prove nothing.
    ASSERT_GT(expected, 0);
    EXPECT_EQ(zoom->MarkCount(), expected);
    // They blink: black, then white, over the picture.
    const QImage first = zoom->grab().toImage();
    // The second picture must fall in the other phase of the blink; a wait of a whole cycle would
    // bring the first one back.
    QTest::qWait(500);
    EXPECT_NE(zoom->grab().toImage(), first);
    // Shown over the saved colours as well, and gone when turned off.
    Entry("mnuShowSaved")->trigger();
    EXPECT_EQ(zoom->MarkCount(), expected);
    Entry("mnuMarkChanged")->trigger();
    EXPECT_EQ(zoom->MarkCount(), 0);
}

// Compares the list with ChangesByTile for the same grid, then removes a tile while the window is
// open to see the list rebuilt.
TEST_F(PaletteWorkshop, TheColoursWindowListsTheTilesWorstFirstAndSelectsOneByAClick)
{
    AddTiles(6);
    EXPECT_TRUE(Entry("mnuColours")->isEnabled());
    Entry("mnuColours")->trigger();
    ReportWindow* colours = Report("frmColours");
    ASSERT_NE(colours, nullptr);
    EXPECT_TRUE(colours->isVisible());
    EXPECT_TRUE(colours->Heading()->text().contains("of the 256 entries of the first tile's"));
    // The tiles the save changes, the most first, each line selecting its tile.
    const auto changes = Assembler::ChangesByTile(
        form.Assembler().Grid(), const_cast<Commands::Workshop&>(Workshop()).SavedColours());
    // Two changes are needed, as changes[1] is read below.
    ASSERT_GE(changes.size(), 2u);
    // The list runs one row ahead of the changes: changes[0] stands in row 1 and changes[1] in row
    // 2, the row clicked next.
    EXPECT_EQ(colours->List()->item(1)->text().toStdString(),
              Assembler::DescribeChange(changes[0]));
    ClickLine(colours, 2);
    EXPECT_EQ(Workshop().Selected(), changes[1].Tile);
    // Kept up to date: a removed tile leaves the list.
    const auto tileLines = [colours] {
        return colours->List()->findItems("tile ", Qt::MatchStartsWith).size();
    };
    // Counted after the click, so that the only step between the two counts is the removal of the
    // tile just selected.
    const auto before = tileLines();
    Entry("mnuRemove")->trigger();
    EXPECT_LT(tileLines(), before);
    // Pixels of every entry used, adding up to the picture's.
    std::int64_t pixels = 0;
    for (int row = 0; row < colours->List()->count(); ++row) {
        const QString text = colours->List()->item(row)->text();
        // Takes the first word after the colon and drops its thousands commas, so "entry 5: 1,234
        // pixels" would add 1234.
        if (text.startsWith("entry "))
            pixels += text.section(": ", 1).section(' ', 0, 0).remove(',').toLongLong();
    }
    // Six tiles less the removed one leave five, of 96 * 72 = 6912 pixels each: 34560.
    EXPECT_EQ(pixels, 96 * 72 * 5);
}

// Builds a grid in which tiles 3, 4 and 5 repeat earlier ones, two of them turned, and reads the
// list as text.
TEST_F(PaletteWorkshop, DuplicatesAreListedTurnedAndAClickSelectsBothRemovingNothing)
{
    Load(Cornered(4));
    Button("cmdAdd")->click();
    Load(TestPicture(96, 72, 8, 5));
    Button("cmdAdd")->click();
    Load(Cornered(4));
    // Turns the loaded tile before it is added. The flip below comes on top of this mirroring, as
    // the picture is not loaded again in between.
    Entry("mnuMirror")->trigger();
    Button("cmdAdd")->click(); // tile 3: tile 1 mirrored
    Entry("mnuFlip")->trigger();
    Button("cmdAdd")->click(); // tile 4: tile 1 mirrored and flipped
    Load(TestPicture(96, 72, 8, 5));
    Button("cmdAdd")->click(); // tile 5: tile 2
    Entry("mnuDuplicates")->trigger();
    ReportWindow* found = Report("frmDuplicates");
    ASSERT_NE(found, nullptr);
    std::vector<std::string> lines;
    for (int row = 0; row < found->List()->count(); ++row)
        lines.push_back(found->List()->item(row)->text().toStdString());
    // Each line names the earliest twin: tile 4 is also tile 3 flipped, but is told as a turn of
    // tile 1. Tile 2 is the first of its kind and gets no line.
    EXPECT_EQ(lines, (std::vector<std::string>{"tile 3 is tile 1 mirrored",
                                               "tile 4 is tile 1 mirrored and flipped",
                                               "tile 5 is tile 2"}));
    ClickLine(found, 0);
    // Tiles count from 1 in the text and from 0 here, so "tile 3 is tile 1 mirrored" selects
    // indexes 0 and 2. The later tile becomes the current one.
    EXPECT_EQ(Workshop().Selection(), (std::set<int>{0, 2}));
    EXPECT_EQ(Workshop().Selected(), 2);
    EXPECT_EQ(form.Assembler().Grid().TileCount(), 5);
    // The user removes one: the list follows.
    Entry("mnuRemove")->trigger();
    EXPECT_LT(found->List()->count(), 3);
}

// Follows a chosen palette from the file through the menu's check mark and the status line into
// the saved bitmap, then tries a broken file and goes back.
TEST_F(PaletteWorkshop, APaletteFileTheUserChoosesIsWhatTheSaveWrites)
{
    AddTiles(4);
    EXPECT_TRUE(Entry("mnuFirstTilesPalette")->isChecked());
    // Three colours only, in the order red, green, blue, to show what the save does with the
    // entries left over.
    const std::string gpl = "GIMP Palette\nName: three\n#\n0 0 0\n255 255 255\n200 40 40\n";
    files.Put("/c/three.gpl", {gpl.begin(), gpl.end()});
    ui.OpenNames = {"/c/three.gpl"};
    Entry("mnuUsePalette")->trigger();
    ASSERT_EQ(ui.OpenDialogKinds.back(), Platform::OpenFor::Palette);
    EXPECT_FALSE(Entry("mnuFirstTilesPalette")->isChecked());
    EXPECT_TRUE(Status().contains("palette three.gpl")) << Status().toStdString();
    ui.SaveNames = {"/c/out.bmp"};
    Button("cmdSave")->click();
    Image::ImageData written;
    ASSERT_TRUE(Image::ReadBitmap("/c/out.bmp", written, files, Platform::RunStraight).Ok());
    // PaletteEntry starts with blue, so the file's 200 40 40 becomes 40, 40, 200.
    EXPECT_EQ(written.Palette[2], (Image::PaletteEntry{40, 40, 200, 0}));
    // Entries past the file's three are written as black.
    EXPECT_EQ(written.Palette[255], (Image::PaletteEntry{0, 0, 0, 0}));
    EXPECT_EQ(written,
              TestSupport::ComposeOntoColoursExhaustively(
                  form.Assembler().Grid(), {{0, 0, 0, 0}, {255, 255, 255, 0}, {40, 40, 200, 0}}));

    // A file that holds no palette is named with its reason, and nothing changes.
    files.Put("/c/bad.pal", {'J', 'A', 'S', 'C', '-', 'P', 'A', 'L', '\n'});
    ui.OpenNames = {"/c/bad.pal"};
    // Drops the messages of the save above, so that the count of one below is the refusal alone.
    ui.Shown.clear();
    Entry("mnuUsePalette")->trigger();
    ASSERT_EQ(ui.Shown.size(), 1u);
    // The first line is enough to take the file for a JASC palette; the reason then names the
    // second line, which is empty.
    EXPECT_EQ(ui.Shown[0].Text,
              "/c/bad.pal cannot be used as a palette: its second line is not the version 0100.");
    EXPECT_EQ(Workshop().PaletteName(), "three.gpl");
    // Back to the first tile's.
    Entry("mnuFirstTilesPalette")->trigger();
    // An empty ChosenPalette means that the first tile's palette is in force.
    EXPECT_TRUE(Workshop().Grid().ChosenPalette.empty());
}

// Checks the tiling windows by cutting cells out of their pictures and comparing them with the
// tiles themselves, first for the Assembler and then for the other two tabs.
TEST_F(PaletteWorkshop, PreviewTilingShowsTheTileRepeatedAndAmongItsNeighboursOnEveryTab)
{
    AddTiles(14);
    Bar("HScroll1")->setValue(0);
    Bar("VScroll1")->setValue(0);
    QTest::mouseClick(Picture("Picture2"), Qt::LeftButton, {}, CellCentre(0, 1)); // tile 2
    Entry("mnuTilingAssembler")->trigger();
    auto* tiling = form.findChild<TilingWindow*>("frmTilingAssembler");
    ASSERT_NE(tiling, nullptr);
    ASSERT_TRUE(tiling->isVisible());
    const QImage tile = ToQImage(Assembler::TileOf(form.Assembler().Grid(), 1));
    const QImage repeated = tiling->Repeated();
    ASSERT_EQ(repeated.size(), QSize(288, 216));
    // One copy from each row and column of the 3 x 3 is compared. QImage calls pictures of
    // different formats unequal, hence the conversion.
    for (const QPoint at : {QPoint(0, 0), QPoint(96, 72), QPoint(192, 144)})
        EXPECT_EQ(repeated.copy(QRect(at, QSize(96, 72))), tile.convertToFormat(repeated.format()));
    // Among its neighbours: tile 1 above it, tile 3 below, tile 14 (column 2, row 2) right.
    const QImage among = tiling->Among();
    // Cuts a cell of the 3 x 3 picture, counted from 0; the selected tile is at 1, 1.
    const auto cell = [&](int column, int row) {
        return among.copy(column * 96, row * 72, 96, 72);
    };
    const auto tileImage = [&](int index) {
        return ToQImage(Assembler::TileOf(form.Assembler().Grid(), index))
            .convertToFormat(among.format());
    };
    EXPECT_EQ(cell(1, 0), tileImage(0));
    EXPECT_EQ(cell(1, 2), tileImage(2));
    // The right neighbour is one column of 12 further on: index 1 + 12 = 13.
    EXPECT_EQ(cell(2, 1), tileImage(13));
    EXPECT_NE(cell(0, 1), tileImage(0)); // nothing left of column 1
    tiling->SetMagnification(2);
    EXPECT_EQ(tiling->Repeated().size(), QSize(576, 432));
    // The selection moved, the window follows.
    QTest::keyClick(Picture("Picture2"), Qt::Key_Down);
    // Still at twice the size, so a cell is 192 x 144 and the middle one starts at 192, 144.
    // Key_Down moved the selection from index 1 to index 2.
    EXPECT_EQ(tiling->Among().copy(192, 144, 192, 144),
              ToQImage(Assembler::TileOf(form.Assembler().Grid(), 2))
                  .scaled(192, 144)
                  .convertToFormat(tiling->Among().format()));

    // The Ripper's and the Viewer's tileset: the tile clicked, tile 1 before.
    const Image::ImageData set = TestPicture(288, 144, 8, 3);
    // The set is 3 columns of 2 tiles. Each tab has a menu entry and a window of its own, and
    // nothing has been clicked yet.
    for (const int tab : {2, 3}) {
        SelectTab(tab);
        Load(set);
        Entry(tab == 2 ? "mnuTilingRipper" : "mnuTilingViewer")->trigger();
        auto* shown =
            form.findChild<TilingWindow*>(tab == 2 ? "frmTilingRipper" : "frmTilingViewer");
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->Repeated().copy(0, 0, 96, 72),
                  ToQImage(set).copy(0, 0, 96, 72).convertToFormat(shown->Repeated().format()))
            << tab;
    }
    // A click on the Ripper's preview, in the second column's top cell: tile 3 is shown.
    SelectTab(2);
    // Tiles count down the columns, two to each here, so the second column starts with tile 3, at
    // 96, 0 in the set.
    QTest::mouseClick(Picture("pbxSetPreview"), Qt::LeftButton, {}, QPoint(96 + 48, 36));
    auto* ripperTiling = form.findChild<TilingWindow*>("frmTilingRipper");
    EXPECT_EQ(ripperTiling->Repeated().copy(0, 0, 96, 72),
              ToQImage(set).copy(96, 0, 96, 72).convertToFormat(ripperTiling->Repeated().format()));
    SelectTab(3);
    // A click on the Viewer's tileset, in its middle column's lower cell: tile 4 is shown.
    auto* viewer = Find<QLabel>("imgViewer");
    // The point is a share of the label's contents and so holds at whatever size the picture is
    // drawn: half the width is in the middle third, three quarters of the height in the lower row.
    const QRect area = viewer->contentsRect();
    QTest::mouseClick(viewer, Qt::LeftButton, {},
                      QPoint(area.left() + area.width() / 2, area.top() + area.height() * 3 / 4));
    auto* shown = form.findChild<TilingWindow*>("frmTilingViewer");
    EXPECT_EQ(shown->Repeated().copy(0, 0, 96, 72),
              ToQImage(set).copy(96, 72, 96, 72).convertToFormat(shown->Repeated().format()));
}

// Compares one loaded tileset with three files in turn: one pixel changed, the same tiles, and
// another width. Each comparison replaces the one before.
TEST_F(PaletteWorkshop, TheViewerOutlinesTheTilesThatDifferFromAnotherTileset)
{
    SelectTab(3);
    const Image::ImageData set = TestPicture(288, 144, 8, 3);
    Load(set);
    Image::ImageData other = set;
    // Pixel 100, 80 lies in column 100 / 96 = 1 and row 80 / 72 = 1. Flipping the lowest bit makes
    // sure that the index really changes.
    other.Pixels[std::size_t(80) * 288 + 100] ^= 1; // tile 4: column 1, row 1
    files.Put("/c/other.bmp", MakeBmp(other));
    files.Put("/c/same.bmp", MakeBmp(TestSupport::Twin24(set)));
    ui.OpenNames = {"/c/other.bmp"};
    Entry("mnuCompare")->trigger();
    EXPECT_EQ(ui.OpenDialogKinds.back(), Platform::OpenFor::Comparison);
    // Positions are column and row counted from 0, not pixels.
    EXPECT_EQ(form.Viewer().Differing(), std::vector<QPoint>{QPoint(1, 1)});
    EXPECT_TRUE(Status().contains("1 tile differs from other.bmp")) << Status().toStdString();
    ui.OpenNames = {"/c/same.bmp"};
    Entry("mnuCompare")->trigger();
    EXPECT_TRUE(form.Viewer().Differing().empty());
    EXPECT_TRUE(Status().contains("the same tiles as same.bmp")) << Status().toStdString();
    // A tileset of another size is never the same.
    files.Put("/c/wider.bmp", MakeBmp(TestPicture(384, 144, 8, 3)));
    // This one is 384 pixels wide, four columns against the loaded set's three.
    ui.OpenNames = {"/c/wider.bmp"};
    Entry("mnuCompare")->trigger();
    EXPECT_TRUE(Status().contains("and so does the picture's size")) << Status().toStdString();
    // Another tileset shown ends the comparison.
    Load(TestPicture(288, 144, 8, 5));
    EXPECT_FALSE(Status().contains("same.bmp"));
}

} // namespace

#include "image/bitmap_header.h"
#include "tests/app/main_window_fixture.h"

#include "app/tiling_window.h"
#include "assembler/recipe.h"
#include "browser/host_text.h"

// The Assembler tab: Add, Clear, the effects, Save, the zoom view and its bars, the workshop.
namespace {

using namespace WindowTests;

TEST_F(MainWindow, AddingTilesMovesTheBarsAndTheViewAsTheirHandlersRun)
{
    const struct
    {
        int tiles, hMax, hValue, vMax, vValue, viewColumn, viewRow;
    } checkpoints[] = {
        {1, 0, 0, 1, 1, 0, 0},   {4, 0, 0, 4, 4, 0, 2},        {13, 1, 1, 12, 1, 1, 0},
        {14, 1, 1, 12, 2, 0, 0}, {132, 10, 10, 12, 12, 8, 10}, {133, 10, 10, 12, 12, 8, 9},
    };
    int added = 0;
    for (const auto& c : checkpoints) {
        AddTiles(c.tiles - added);
        added = c.tiles;
        EXPECT_EQ(Bar("HScroll1")->maximum(), c.hMax) << c.tiles;
        EXPECT_EQ(Bar("HScroll1")->value(), c.hValue) << c.tiles;
        EXPECT_EQ(Bar("VScroll1")->maximum(), c.vMax) << c.tiles;
        EXPECT_EQ(Bar("VScroll1")->value(), c.vValue) << c.tiles;
        EXPECT_EQ(form.Assembler().Zoom().ViewColumn, c.viewColumn) << c.tiles;
        EXPECT_EQ(form.Assembler().Zoom().ViewRow, c.viewRow) << c.tiles;
        EXPECT_TRUE(Entry("mnuSave")->isEnabled());
        EXPECT_TRUE(Entry("mnuSetClear")->isEnabled());
        EXPECT_TRUE(form.Assembler().Document().IsModified());
    }
    ASSERT_EQ(ui.Shown.size(), 1u); // the 133rd tile: the grid is full
    EXPECT_EQ(ui.Shown[0],
              (ShownMessage{"No more room in this tileset!.  Better save and start "
                            "a new one!",
                            "Capt'n, she can't take no more...", Buttons::Ok, Icon::None}));
    EXPECT_EQ(form.Assembler().Grid().TileCount(), 132);
}

TEST_F(MainWindow, TheViewShowsTheCellsTheBarsChoose)
{
    AddTiles(13);
    Bar("HScroll1")->setValue(0);
    Bar("VScroll1")->setValue(12); // rows 10 and 11 of column 0, then 12 is past the column
    const auto& grid = form.Assembler().Grid().TileGrid;
    ASSERT_EQ(form.Assembler().Grid().TileCount(), 13);
    PictureBox* zoom = Picture("Picture2");
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 96; ++x)
            ASSERT_EQ(zoom->GetPixel(x, y),
                      Image::PixelColour(grid[0].Tiles[10],
                                         (y * 96 + x) * (grid[0].Tiles[10].BitCount / 8)));
    EXPECT_EQ(zoom->GetPixel(100, 0), zoom->BackColour()); // column 1 row 10
}

TEST_F(MainWindow, AddingWithAnEmptyFileListOnlyMarksTheTilesetChanged)
{
    Load(TestPicture(96, 72, 8));
    ClickDrive(form, "Empty (D:)"); // no files: the list is empty, the tile still loaded
    ASSERT_EQ(List()->count(), 0);
    Button("cmdAdd")->click();
    EXPECT_TRUE(form.Assembler().Grid().Empty());
    EXPECT_EQ(Bar("VScroll1")->maximum(), 0);
    EXPECT_FALSE(Entry("mnuSave")->isEnabled());
    EXPECT_TRUE(form.Assembler().Document().IsModified());
    EXPECT_TRUE(ui.Shown.empty());
}

TEST_F(MainWindow, AddingBeforeAnyTileIsLoadedChangesNothingInTheGrid)
{
    files.Put("/c/a.bmp", MakeBmp(TestPicture(96, 72, 8)));
    ClickDrive(form, "Work (C:)");
    ASSERT_EQ(List()->count(), 1);
    Button("cmdAdd")->click();
    EXPECT_TRUE(form.Assembler().Grid().Empty());
    EXPECT_TRUE(ui.Shown.empty());
}

TEST_F(MainWindow, ClearEmptiesTheGridAndTheMenusFollowTheTabs)
{
    AddTiles(13);
    SelectTab(2);
    Load(TestPicture(288, 144, 8)); // the rip commands on
    SelectTab(1);
    Entry("mnuSetClear")->trigger();
    EXPECT_TRUE(form.Assembler().Grid().Empty());
    EXPECT_FALSE(form.Assembler().Document().IsModified());
    for (QScrollBar* bar : {Bar("HScroll1"), Bar("VScroll1")}) {
        EXPECT_EQ(bar->maximum(), 0);
        EXPECT_EQ(bar->value(), 0);
    }
    for (const char* entry :
         {"mnuSave", "mnuSetClear", "mnuRip", "mnuFlip", "mnuMirror", "mnuNegative"})
        EXPECT_FALSE(Entry(entry)->isEnabled()) << entry;
    EXPECT_FALSE(Button("cmdRip")->isEnabled());
    EXPECT_EQ(Picture("Picture2")->GetPixel(10, 10), ButtonFaceColour());
    // The preview is blank, and the tile goes with it: Add now adds nothing.
    EXPECT_EQ(form.Assembler().CurrentTile(), Image::ImageData{});
    Button("cmdAdd")->click();
    EXPECT_TRUE(form.Assembler().Grid().Empty());

    SelectTab(1); // no tile loaded: the effects stay off, and so does Save
    EXPECT_FALSE(Entry("mnuFlip")->isEnabled());
    EXPECT_FALSE(Entry("mnuSave")->isEnabled());
}

TEST_F(MainWindow, EachEffectChangesTheTileAndRepaintsThePreview)
{
    AddTiles(1); // a grid with a key colour, so the negative's key-colour rule has work to do
    // By the entry, or by its key, which the entry does not show.
    const struct
    {
        const char* entry;
        const char* key;
        std::function<void(Image::ImageData&)> effect;
    } effects[] = {
        {"mnuFlip", "", Image::FlipVertical},
        {"mnuMirror", "", Image::MirrorImage},
        {"mnuNegative", "",
         [&](Image::ImageData& tile) {
             Image::NegativeImage(tile);
             tile.Palette[tile.Pixels[0]] =
                 Assembler::ColourToQuad(form.Assembler().Grid().KeyColour);
         }},
        {"mnuFlip", "Ctrl+F", Image::FlipVertical},
        {"mnuMirror", "Ctrl+M", Image::MirrorImage},
    };
    for (const auto& e : effects) {
        const Image::ImageData tile = TestPicture(96, 72, 8, 7);
        Load(tile);
        EXPECT_TRUE(Entry(e.entry)->shortcut().isEmpty());
        if (*e.key)
            QTest::keySequence(&form, QKeySequence(e.key));
        else
            Entry(e.entry)->trigger();
        Image::ImageData expected = tile;
        e.effect(expected);
        EXPECT_EQ(form.Assembler().CurrentTile(), expected) << e.entry;
        Platform::MemorySurface drawn(96, 72);
        Image::DrawImage(drawn, expected);
        for (int y = 0; y < 72; ++y)
            for (int x = 0; x < 96; ++x)
                ASSERT_EQ(Picture("pbxTilePreview")->GetPixel(x, y), drawn.GetPixel(x, y));
    }
}

TEST_F(MainWindow, EffectsOnATileThatCouldNotBeLoadedDoNothing)
{
    // A file listed as a tile but cut short: the read is refused and the effects are enabled
    // with the current tile still empty.
    files.Put("/c/cut.bmp", MakeBmp(TestPicture(96, 72, 8), {.TruncateTo = 2000}));
    ClickDrive(form, "Work (C:)");
    ClickFile(form, "cut.bmp");
    ASSERT_EQ(ui.Shown.size(), 1u);
    EXPECT_EQ(ui.Shown[0].Title, "Error");
    EXPECT_TRUE(Entry("mnuFlip")->isEnabled());
    for (const char* entry : {"mnuFlip", "mnuMirror", "mnuNegative"})
        Entry(entry)->trigger();
    EXPECT_EQ(form.Assembler().CurrentTile(), Image::ImageData{});
    EXPECT_EQ(ui.Shown.size(), 1u);
}

// A file the reader refuses is told in one box on every tab and every way to it: a click in the
// list, a drop, Open Tileset. The reader's own words for a kind it does not read come first.
TEST_F(MainWindow, AFileTheReaderRefusesShowsOneBoxEverywhere)
{
    const struct
    {
        const char* name;
        TestSupport::BmpOptions options;
        std::string text;
    } files_[] = {
        {"rle",
         {.Compression = 1},
         "Image format unsupported\r\nThe file % cannot be read: "
         "compressed pixel data (RLE8)."},
        {"cut",
         {.TruncateTo = 2000},
         "The file % is damaged and cannot be read: the "
         "pixel data is larger than the file holds."},
    };
    // The file's name as each way gives it: the list's folder and name, a dropped file's URL, the
    // name the dialog gave.
    const auto listed = [](const std::string& name) { return Platform::JoinHostPath("/c", name); };
    const auto dropped = [](const std::string& name) {
        return Browser::HostPathOf(
            QUrl::fromLocalFile(QString::fromStdString("/c/" + name)).toLocalFile());
    };
    const auto given = [](const std::string& name) { return "/c/" + name; };
    const struct
    {
        const char* way;
        int tab;
        bool tileset; // the file is a tileset; otherwise a tile
        std::function<std::string(const std::string&)> path;
        std::function<void(const std::string& name)> read;
    } ways[] = {
        {"a click on the Assembler", 1, false, listed, [&](auto& name) { ClickFile(form, name); }},
        {"a drop on the preview", 1, false, dropped,
         [&](auto& name) { Drop(Picture("pbxTilePreview"), {"/c/" + name}); }},
        {"Open Tileset", 1, true, given,
         [&](auto& name) {
             ui.OpenNames = {"/c/" + name};
             Entry("mnuOpen")->trigger();
         }},
        {"a click on the Ripper", 2, true, listed, [&](auto& name) { ClickFile(form, name); }},
        {"a drop on the Ripper", 2, true, dropped,
         [&](auto& name) { Drop(Find<QGroupBox>("FrFrame(2)"), {"/c/" + name}); }},
        {"a click on the Viewer", 3, true, listed, [&](auto& name) { ClickFile(form, name); }},
        {"a drop on the Viewer", 3, true, dropped,
         [&](auto& name) { Drop(Find<QGroupBox>("FrFrame(3)"), {"/c/" + name}); }},
    };
    for (const auto& f : files_) {
        files.Put(std::string("/c/") + f.name + ".bmp", MakeBmp(TestPicture(96, 72, 8), f.options));
        files.Put(std::string("/c/") + f.name + "set.bmp",
                  MakeBmp(TestPicture(288, 216, 8), f.options));
    }
    for (const auto& way : ways)
        for (const auto& f : files_) {
            SCOPED_TRACE(std::string(way.way) + ", " + f.name);
            SelectTab(way.tab);
            ClickDrive(form, "Work (C:)");
            ui.Shown.clear();
            const std::string name = std::string(f.name) + (way.tileset ? "set.bmp" : ".bmp");
            way.read(name);
            std::string text = f.text;
            text.replace(text.find('%'), 1, way.path(name));
            EXPECT_EQ(ui.Shown,
                      (std::vector<ShownMessage>{{text, "Error", Buttons::Ok, Icon::Critical}}));
        }
}

TEST_F(MainWindow, SavingShowsProgressAndWritesTheComposedTileset)
{
    AddTiles(13);
    FrmStatus* status = StatusWindow();
    ASSERT_NE(status, nullptr);
    std::vector<QString> stages;
    bool disabledWhileComposing = true;
    bool progressShownMeanwhile = true;
    QObject::connect(status, &FrmStatus::stageChanged, [&](const QString& stage) {
        stages.push_back(stage);
        disabledWhileComposing &= !form.isEnabled();
        progressShownMeanwhile &= status->isVisible();
    });
    ui.SaveNames = {"/c/set.bmp"};
    Button("cmdSave")->click();
    EXPECT_EQ(stages, (std::vector<QString>{"Initializing Tileset",
                                            "Initialization complete.  Assembling Tileset.",
                                            "Final processing..."}));
    EXPECT_TRUE(disabledWhileComposing);
    EXPECT_TRUE(progressShownMeanwhile);
    EXPECT_TRUE(form.isEnabled());
    EXPECT_FALSE(status->isVisible());
    EXPECT_EQ(status->pbProgress->maximum(), 192 * 864);
    EXPECT_EQ(status->pbProgress->value(), 192 * 864);
    EXPECT_EQ(ui.SaveDialogFolders, (std::vector<std::string>{"/c"}));
    EXPECT_EQ(ui.Shown,
              (std::vector<ShownMessage>{{"File saved.", "Quorvant", Buttons::Ok, Icon::None}}));
    EXPECT_FALSE(form.Assembler().Document().IsModified());
    Image::ImageData written;
    EXPECT_TRUE(Image::ReadBitmap("/c/set.bmp", written, files, Platform::RunStraight));
    EXPECT_EQ(written, TestSupport::ComposeExhaustively(form.Assembler().Grid()));
}

TEST_F(MainWindow, ANodeClickTakesTheTileAwayWithItsPicture)
{
    Load(TestPicture(96, 72, 8));
    ClickDrive(form, "Work (C:)"); // the preview is cleared on the Assembler tab
    EXPECT_EQ(Picture("pbxTilePreview")->GetPixel(5, 5), Picture("pbxTilePreview")->BackColour());
    Button("cmdAdd")->click();
    EXPECT_TRUE(form.Assembler().Grid().Empty());
    EXPECT_FALSE(Entry("mnuFlip")->isEnabled());
}

TEST_F(MainWindow, ATileIsSelectedByAClickAndTheArrowsKeepItInView)
{
    AddTiles(40); // four columns: 12, 12, 12 and 4
    auto* zoom = Picture("Picture2");
    Bar("HScroll1")->setValue(0);
    Bar("VScroll1")->setValue(2);
    QTest::mouseClick(zoom, Qt::LeftButton, {}, CellCentre(1, 2)); // tile 14
    EXPECT_EQ(zoom->Frame(), QRect(96, 144, 96, 72));
    // An empty cell is not selected: the selection stays.
    Bar("HScroll1")->setValue(3);
    QTest::mouseClick(zoom, Qt::LeftButton, {}, CellCentre(0, 2)); // column 3 holds tile 36 on
    QTest::mouseClick(zoom, Qt::LeftButton, {}, CellCentre(0, 2)); // ... row 0 to 3 only
    EXPECT_TRUE(Entry("mnuRemove")->isEnabled());
    // Right moves a column, Down the next tile; the bars follow to keep it in view.
    Bar("HScroll1")->setValue(0);
    QTest::mouseClick(zoom, Qt::LeftButton, {}, CellCentre(2, 2)); // tile 26
    QTest::keyClick(zoom, Qt::Key_Right);                          // tile 38: column 3
    EXPECT_EQ(form.Assembler().Zoom().ViewColumn, 1);
    EXPECT_EQ(zoom->Frame(), QRect(192, 144, 96, 72));
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(zoom, Qt::Key_Down);       // 39, then no further: the last tile
    EXPECT_EQ(form.Assembler().Zoom().ViewRow, 1); // row 3 came into view through the vertical bar
    EXPECT_EQ(zoom->Frame(), QRect(192, 144, 96, 72));
    QTest::keyClick(zoom, Qt::Key_Left); // tile 27, column 2
    QTest::keyClick(zoom, Qt::Key_Left); // 15
    QTest::keyClick(zoom, Qt::Key_Left); // 3
    EXPECT_EQ(form.Assembler().Zoom().ViewColumn, 0);
    EXPECT_EQ(zoom->Frame().left(), 0);
}

TEST_F(MainWindow, RemovingATileLeavesTheGridAsAddingTheRestWouldHave)
{
    AddTiles(14);
    const std::vector<Image::ImageData> before = Assembler::TilesOf(form.Assembler().Grid());
    Bar("HScroll1")->setValue(0);
    Bar("VScroll1")->setValue(2);
    QTest::mouseClick(Picture("Picture2"), Qt::LeftButton, {}, CellCentre(0, 1)); // tile 1
    QTest::keyClick(Picture("Picture2"), Qt::Key_Delete);
    std::vector<Image::ImageData> expected = before;
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(Assembler::TilesOf(form.Assembler().Grid()), expected);
    EXPECT_EQ(form.Assembler().Grid().LastColumn, 1);
    EXPECT_EQ(form.Assembler().Grid().RowsInLastColumn, 1);
    // The bars' ranges as the last of 13 adds leaves them; the view stays where the user works,
    // with the selection on the tile that now fills the place.
    EXPECT_EQ(Bar("HScroll1")->maximum(), 1);
    EXPECT_EQ(Bar("VScroll1")->maximum(), 12);
    EXPECT_EQ(Bar("HScroll1")->value(), 0);
    EXPECT_EQ(Bar("VScroll1")->value(), 2);
    EXPECT_EQ(Picture("Picture2")->Frame(), QRect(0, 72, 96, 72));
    EXPECT_TRUE(form.Assembler().Document().IsModified());
    // Removing every tile: the grid, bars and menus as a cleared grid has them.
    for (int i = 0; i < 13; ++i) {
        Bar("HScroll1")->setValue(0);
        Bar("VScroll1")->setValue(2);
        QTest::mouseClick(Picture("Picture2"), Qt::LeftButton, {}, CellCentre(0, 0));
        Entry("mnuRemove")->trigger();
    }
    EXPECT_TRUE(form.Assembler().Grid().Empty());
    EXPECT_EQ(Bar("VScroll1")->maximum(), 0);
    EXPECT_FALSE(Entry("mnuSave")->isEnabled());
    EXPECT_FALSE(Entry("mnuRemove")->isEnabled());
}

// After every edit, undo and redo the selection is on the place the change touched, and the
// view shows it.
TEST_F(MainWindow, EditsUndoAndRedoKeepTheChangedPlaceInView)
{
    AddTiles(40); // the view on the last tiles, columns 1 to 3
    auto* zoom = Picture("Picture2");
    Bar("HScroll1")->setValue(0);
    Bar("VScroll1")->setValue(2);
    QTest::mouseClick(zoom, Qt::LeftButton, {}, CellCentre(0, 1)); // tile 1
    const auto shown = [&](int index) {
        const auto& view = form.Assembler().Zoom();
        const int column = index / 12 - view.ViewColumn, row = index % 12 - view.ViewRow;
        return column >= 0 && column < 3 && row >= 0 && row < 3 &&
               zoom->Frame() == QRect(column * 96, row * 72, 96, 72);
    };
    const struct
    {
        const char* step;
        std::function<void()> run;
        int selected;
    } steps[] = {
        {"remove", [&] { Entry("mnuRemove")->trigger(); }, 1},
        {"move later", [&] { Entry("mnuMoveLater")->trigger(); }, 2},
        {"undo the move: the tile goes back", [&] { Entry("mnuUndo")->trigger(); }, 1},
        {"undo the remove", [&] { Entry("mnuUndo")->trigger(); }, 1},
        {"redo the remove", [&] { Entry("mnuRedo")->trigger(); }, 1},
        {"scroll away, then undo",
         [&] {
             Bar("HScroll1")->setValue(2);
             Entry("mnuUndo")->trigger();
         },
         1},
    };
    for (const auto& s : steps) {
        s.run();
        EXPECT_TRUE(shown(s.selected)) << s.step;
        EXPECT_EQ(Bar("HScroll1")->maximum(), 3) << s.step;
    }
}

// What the user does to the bars and the selection moves thumb and view together: the
// horizontal value is the leftmost column shown, the vertical one the bottom row (0 to 2 for row
// 0).
TEST_F(MainWindow, TheBarsAndTheViewMoveTogether)
{
    AddTiles(40); // four columns: 12, 12, 12 and 4
    auto* zoom = Picture("Picture2");
    QScrollBar* across = Bar("HScroll1");
    QScrollBar* down = Bar("VScroll1");
    const auto inStep = [&] {
        const auto& view = form.Assembler().Zoom();
        return across->value() == view.ViewColumn && view.ViewRow == std::max(down->value() - 2, 0);
    };
    const struct
    {
        const char* step;
        std::function<void()> run;
        int viewColumn, viewRow;
    } steps[] = {
        {"left arrow", [&] { across->triggerAction(QAbstractSlider::SliderSingleStepSub); }, 2, 2},
        {"click, then Home",
         [&] {
             QTest::mouseClick(zoom, Qt::LeftButton, {}, CellCentre(0, 0));
             QTest::keyClick(zoom, Qt::Key_Home);
         },
         0, 0},
        {"three right arrows",
         [&] {
             for (int i = 0; i < 3; ++i)
                 across->triggerAction(QAbstractSlider::SliderSingleStepAdd);
         },
         3, 0},
        {"End", [&] { QTest::keyClick(zoom, Qt::Key_End); }, 3, 1},
        {"Home", [&] { QTest::keyClick(zoom, Qt::Key_Home); }, 0, 0},
        {"Right", [&] { QTest::keyClick(zoom, Qt::Key_Right); }, 0, 0},
        {"down a page", [&] { down->triggerAction(QAbstractSlider::SliderPageStepAdd); }, 0, 3},
    };
    for (const auto& s : steps) {
        s.run();
        EXPECT_EQ(form.Assembler().Zoom().ViewColumn, s.viewColumn) << s.step;
        EXPECT_EQ(form.Assembler().Zoom().ViewRow, s.viewRow) << s.step;
        EXPECT_TRUE(inStep()) << s.step;
    }
    // Cleared, then three tiles dropped: the view from row 1 with the thumb at its end.
    Entry("mnuSetClear")->trigger();
    AddTiles(3);
    EXPECT_EQ(down->value(), down->maximum());
    EXPECT_EQ(form.Assembler().Zoom().ViewRow, 1);
}

TEST_F(MainWindow, EnterOnAFileAddsItAndTheWheelScrollsTheView)
{
    Load(TestPicture(96, 72, 8, 3));
    QTest::keyClick(List(), Qt::Key_Return);
    EXPECT_EQ(form.Assembler().Grid().TileCount(), 1);
    AddTiles(39); // four columns; the view on the last three, from row 1
    auto* zoom = Picture("Picture2");
    const auto turn = [&](QPoint delta, Qt::KeyboardModifiers keys) {
        QWheelEvent wheel(QPointF(10, 10), zoom->mapToGlobal(QPointF(10, 10)), {}, delta,
                          Qt::NoButton, keys, Qt::NoScrollPhase, false);
        QApplication::sendEvent(zoom, &wheel);
    };
    turn({0, 120}, Qt::NoModifier); // up a row: the vertical value from 4 to 3
    EXPECT_EQ(Bar("VScroll1")->value(), 3);
    EXPECT_EQ(form.Assembler().Zoom().ViewRow, 1);
    turn({0, 2 * 120}, Qt::ShiftModifier); // two columns to the left
    EXPECT_EQ(Bar("HScroll1")->value(), 1);
    EXPECT_EQ(form.Assembler().Zoom().ViewColumn, 1);
    turn({0, -120}, Qt::NoModifier);
    EXPECT_EQ(Bar("VScroll1")->value(), 4);
    EXPECT_EQ(form.Assembler().Zoom().ViewRow, 2);
}

// Every kind of tile the reader reads (header versions, rows stored from the top, short
// palettes, rows further on) is what the Assembler loads and adds, as quorvant-tool reads it.
TEST_F(MainWindow, EveryTileTheReaderReadsIsLoadedAndAdded)
{
    struct Kind
    {
        const char* name;
        TestSupport::BmpOptions options;
    };
    const Kind kinds[] = {
        {"v1", {}},
        {"v3", {.InfoSize = 56}},
        {"OS/2 2", {.InfoSize = 64}},
        {"v4", {.InfoSize = 108}},
        {"v5", {.InfoSize = 124}},
        {"v5 top-down", {.InfoSize = 124, .TopDown = true}},
        {"top-down", {.TopDown = true}},
        {"rows further on", {.GapBeforePixels = 40}},
        {"no size of its rows", {.SizeImageZero = true}},
    };
    int added = 0;
    for (int bits : {8, 24}) {
        for (const Kind& kind : kinds) {
            const Image::ImageData tile = TestPicture(96, 72, bits, 11 + added);
            const std::string name = "kind" + std::to_string(added) + ".bmp";
            files.Put("/c/" + name, MakeBmp(tile, kind.options));
            Image::ImageData read;
            ASSERT_TRUE(Image::ReadBitmap("/c/" + name, read, files, Platform::RunStraight).Ok());
            ClickDrive(form, "Work (C:)");
            ui.Shown.clear();
            ClickFile(form, name);
            EXPECT_TRUE(ui.Shown.empty()) << kind.name << " " << bits << ": " << ui.Shown[0];
            EXPECT_EQ(form.Assembler().CurrentTile(), read) << kind.name << " " << bits;
            Button("cmdAdd")->click();
            EXPECT_EQ(form.Assembler().Grid().TileCount(), ++added) << kind.name << " " << bits;
        }
    }
    // A short palette: the entries the file holds, the rest black.
    files.Put("/c/short.bmp", MakeBmp(TestPicture(96, 72, 8, 5), {.ClrUsed = 16}));
    ClickDrive(form, "Work (C:)");
    ClickFile(form, "short.bmp");
    EXPECT_EQ(form.Assembler().CurrentTile(),
              TestSupport::WithPaletteCut(TestPicture(96, 72, 8, 5), 16));
}

TEST_F(MainWindow, ReplaceAndMoveChangeTheSelectedTile)
{
    AddTiles(3);
    auto* zoom = Picture("Picture2");
    Bar("VScroll1")->setValue(2); // rows 0 to 2 in view
    QTest::mouseClick(zoom, Qt::LeftButton, {}, CellCentre(0, 0));
    std::vector<Image::ImageData> tiles = Assembler::TilesOf(form.Assembler().Grid());
    QTest::keySequence(&form, QKeySequence(Qt::CTRL | Qt::Key_Down)); // the first moves later
    std::swap(tiles[0], tiles[1]);
    EXPECT_EQ(Assembler::TilesOf(form.Assembler().Grid()), tiles);
    EXPECT_EQ(zoom->Frame(), QRect(0, 72, 96, 72)); // the selection moved with it
    Load(TestPicture(96, 72, 8, 77));
    QTest::keySequence(&form, QKeySequence("Ctrl+R"));
    Image::ImageData replaced = TestPicture(96, 72, 8, 77);
    Assembler::AssemblerState grid = form.Assembler().Grid(); // the rule reads the key colour
    Assembler::ApplyKeyColour(grid, replaced);
    EXPECT_EQ(form.Assembler().Grid().TileGrid[0].Tiles[1].Pixels, replaced.Pixels);
    EXPECT_EQ(form.Assembler().Grid().TileGrid[0].Tiles[1].Palette, replaced.Palette);
}

TEST_F(MainWindow, InsertDuplicateAndDragPutTilesWhereTheUserWants)
{
    AddTiles(3);
    auto* zoom = Picture("Picture2");
    Bar("VScroll1")->setValue(2);
    QTest::mouseClick(zoom, Qt::LeftButton, {}, CellCentre(0, 1));
    std::vector<Image::ImageData> tiles = Assembler::TilesOf(form.Assembler().Grid());
    const auto grid = [&] { return Assembler::TilesOf(form.Assembler().Grid()); };

    // Insert: the current tile before the selected one, through the key-colour rule.
    Load(TestPicture(96, 72, 8, 77));
    QTest::keyClick(zoom, Qt::Key_Insert);
    Image::ImageData inserted = TestPicture(96, 72, 8, 77);
    Assembler::AssemblerState before = form.Assembler().Grid();
    Assembler::ApplyKeyColour(before, inserted);
    tiles.insert(tiles.begin() + 1, inserted);
    EXPECT_EQ(grid(), tiles);
    EXPECT_EQ(zoom->Frame(), QRect(0, 72, 96, 72)); // the new tile is selected
    EXPECT_EQ(Entry("mnuUndo")->text(), "&Undo Insert Tile");

    // Duplicate: a copy after it.
    QTest::keySequence(&form, QKeySequence(Qt::CTRL | Qt::Key_D));
    tiles.insert(tiles.begin() + 2, tiles[1]);
    EXPECT_EQ(grid(), tiles);
    EXPECT_EQ(Entry("mnuUndo")->text(), "&Undo Duplicate Tile");

    // Drag: the first tile to the third cell, the ones between moving up; the cell it would
    // land in is marked while it is dragged.
    QTest::mousePress(zoom, Qt::LeftButton, {}, CellCentre(0, 0));
    QMouseEvent move(QEvent::MouseMove, CellCentre(0, 2), zoom->mapToGlobal(CellCentre(0, 2)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zoom, &move);
    EXPECT_EQ(zoom->LandingMark(), QRect(0, 144, 96, 72));
    QTest::mouseRelease(zoom, Qt::LeftButton, {}, CellCentre(0, 2));
    EXPECT_TRUE(zoom->LandingMark().isEmpty());
    std::rotate(tiles.begin(), tiles.begin() + 1, tiles.begin() + 3);
    EXPECT_EQ(grid(), tiles);
    EXPECT_EQ(zoom->Frame(), QRect(0, 144, 96, 72));
    EXPECT_EQ(Entry("mnuUndo")->text(), "&Undo Move Tile");
    // Undone, the selection follows the tile back; so it does after Ctrl+Up.
    Entry("mnuUndo")->trigger();
    EXPECT_EQ(zoom->Frame(), QRect(0, 0, 96, 72));
    Entry("mnuRedo")->trigger();
    QTest::keySequence(&form, QKeySequence(Qt::CTRL | Qt::Key_Up));
    EXPECT_EQ(zoom->Frame(), QRect(0, 72, 96, 72));
    Entry("mnuUndo")->trigger();
    EXPECT_EQ(zoom->Frame(), QRect(0, 144, 96, 72));
    // A drop where no tile is takes the tile to the end; one outside the view moves nothing.
    QTest::mousePress(zoom, Qt::LeftButton, {}, CellCentre(0, 0));
    QTest::mouseRelease(zoom, Qt::LeftButton, {}, QPoint(400, 30));
    EXPECT_EQ(grid(), tiles);
    QTest::mousePress(zoom, Qt::LeftButton, {}, CellCentre(0, 0));
    QTest::mouseRelease(zoom, Qt::LeftButton, {}, CellCentre(2, 2));
    std::rotate(tiles.begin(), tiles.begin() + 1, tiles.end());
    EXPECT_EQ(grid(), tiles);

    // Each is one step back.
    for (int step = 0; step < 4; ++step)
        Entry("mnuUndo")->trigger();
    EXPECT_EQ(form.Assembler().Grid().TileCount(), 3);

    // A full grid refuses with its box and keeps its tiles.
    files.Put("/c/full.bmp", MakeBmp(TestSupport::TestTileset({11, 12})));
    ui.OpenNames = {"/c/full.bmp"};
    ui.Answers = {Answer::No};
    Entry("mnuOpen")->trigger();
    ASSERT_EQ(form.Assembler().Grid().TileCount(), 132);
    QTest::mouseClick(zoom, Qt::LeftButton, {}, CellCentre(0, 0));
    ui.Shown.clear();
    Entry("mnuDuplicate")->trigger();
    ASSERT_EQ(ui.Shown.size(), 1u);
    EXPECT_EQ(ui.Shown[0].Title, Assembler::GridFullTitle);
    EXPECT_EQ(form.Assembler().Grid().TileCount(), 132);
}

TEST_F(MainWindow, SeveralFilesSelectedAreAddedInTheListsOrderAsOneStep)
{
    for (int n = 1; n <= 4; ++n)
        files.Put("/c/s" + std::to_string(n) + ".bmp", MakeBmp(TestPicture(96, 72, 8, 40 + n)));
    ClickDrive(form, "Work (C:)");
    ClickFile(form, "s3.bmp");
    ClickFile(form, "s1.bmp", Qt::ControlModifier);
    // The preview shows the one clicked last; an effect changes only it.
    EXPECT_EQ(form.Assembler().CurrentTile(), TestPicture(96, 72, 8, 41));
    Entry("mnuFlip")->trigger();
    Button("cmdAdd")->click();
    Image::ImageData first = TestPicture(96, 72, 8, 41);
    Image::FlipVertical(first);
    std::vector<Image::ImageData> expected = {first, TestPicture(96, 72, 8, 43)};
    Assembler::AssemblerState rule = form.Assembler().Grid();
    Assembler::ApplyKeyColour(rule, expected[1]);
    EXPECT_EQ(Assembler::TilesOf(form.Assembler().Grid()), expected);
    EXPECT_EQ(Entry("mnuUndo")->text(), "&Undo Add Tiles");

    // Shift takes a run of the list; one undo takes the whole add back.
    ClickFile(form, "s2.bmp");
    ClickFile(form, "s4.bmp", Qt::ShiftModifier);
    Button("cmdAdd")->click();
    EXPECT_EQ(form.Assembler().Grid().TileCount(), 5);
    Entry("mnuUndo")->trigger();
    EXPECT_EQ(Assembler::TilesOf(form.Assembler().Grid()), expected);

    // On the other tabs the list takes one file at a time.
    SelectTab(3);
    ClickDrive(form, "Work (C:)");
    EXPECT_EQ(Control<QListWidget>(form, "lstFiles")->selectionMode(),
              QAbstractItemView::SingleSelection);
}

TEST_F(MainWindow, UndoAndRedoWalkTheHistoryAndTheFlagFollowsIt)
{
    // A table of mixed sequences: a add, d delete the selected, m move it later, c clear,
    // u undo, r redo, s save. After each step the grid is one seen before.
    for (const char* sequence : {"aaadmuuurrr", "aaascuuu", "aasduur", "aacaauuuuu"}) {
        SCOPED_TRACE(sequence);
        Fakes::ScriptedUserInterface user;
        auto other = MakeWindow(user);
        Form1& w = *other;
        std::vector<std::vector<Image::ImageData>> states = {{}};
        std::vector<bool> dirty = {false};
        std::size_t at = 0;
        std::size_t saved = 0;
        for (const char* step = sequence; *step; ++step) {
            switch (*step) {
            case 'a':
                Load(TestPicture(96, 72, 8, int(at) + 30), w);
                Control<QPushButton>(w, "cmdAdd")->click();
                break;
            case 'd':
            case 'm':
                QTest::mouseClick(Control<PictureBox>(w, "Picture2"), Qt::LeftButton, {},
                                  CellCentre(0, 0));
                Control<QAction>(w, *step == 'd' ? "mnuRemove" : "mnuMoveLater")->trigger();
                break;
            case 'c':
                Control<QAction>(w, "mnuSetClear")->trigger();
                break;
            case 's':
                user.SaveNames = {"/c/s.bmp"};
                Control<QPushButton>(w, "cmdSave")->click();
                break;
            case 'u':
                Control<QAction>(w, "mnuUndo")->trigger();
                ASSERT_GT(at, 0u);
                --at;
                break;
            case 'r':
                Control<QAction>(w, "mnuRedo")->trigger();
                ++at;
                break;
            }
            if (*step != 'u' && *step != 'r' && *step != 's') {
                states.resize(at + 1);
                states.push_back(Assembler::TilesOf(w.Assembler().Grid()));
                ++at;
                if (*step == 'c')
                    saved = at;
            }
            if (*step == 's')
                saved = at;
            EXPECT_EQ(Assembler::TilesOf(w.Assembler().Grid()), states[at]) << step - sequence;
            EXPECT_EQ(w.Assembler().Document().IsModified(), at != saved) << step - sequence;
        }
    }
}

// The Edit menu names the change Undo takes back and the one Redo makes again.
TEST_F(MainWindow, UndoAndRedoNameTheirChange)
{
    AddTiles(3);
    files.Put("/c/set.bmp", MakeBmp(TestPicture(96, 144, 8, 9)));
    const auto selectFirst = [&] {
        Bar("HScroll1")->setValue(0);
        Bar("VScroll1")->setValue(2);
        QTest::mouseClick(Picture("Picture2"), Qt::LeftButton, {}, CellCentre(0, 0));
    };
    const struct
    {
        const char* label;
        std::function<void()> edit;
    } edits[] = {
        {"Add Tile", [&] { AddTiles(1); }},
        {"Remove Tile",
         [&] {
             selectFirst();
             Entry("mnuRemove")->trigger();
         }},
        {"Replace Tile",
         [&] {
             Load(TestPicture(96, 72, 8, 60));
             selectFirst();
             Entry("mnuReplace")->trigger();
         }},
        {"Move Tile Later",
         [&] {
             selectFirst();
             Entry("mnuMoveLater")->trigger();
         }},
        {"Move Tile Earlier", [&] { Entry("mnuMoveEarlier")->trigger(); }},
        {"Clear Tileset", [&] { Entry("mnuSetClear")->trigger(); }},
        {"Open Tileset",
         [&] {
             ui.OpenNames = {"/c/set.bmp"};
             Entry("mnuOpen")->trigger();
         }},
    };
    for (const auto& e : edits) {
        e.edit();
        EXPECT_EQ(Entry("mnuUndo")->text(), QString("&Undo ") + e.label);
        Entry("mnuUndo")->trigger();
        EXPECT_EQ(Entry("mnuRedo")->text(), QString("&Redo ") + e.label);
        Entry("mnuRedo")->trigger();
        EXPECT_FALSE(Entry("mnuRedo")->isEnabled()) << e.label;
        EXPECT_EQ(Entry("mnuRedo")->text(), "&Redo") << e.label;
    }
    while (Entry("mnuUndo")->isEnabled())
        Entry("mnuUndo")->trigger();
    EXPECT_EQ(Entry("mnuUndo")->text(), "&Undo");
}

TEST_F(MainWindow, UndoAndRedoHaveTheirKeys)
{
    AddTiles(2);
    const auto two = Assembler::TilesOf(form.Assembler().Grid());
    QTest::keySequence(&form, QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(form.Assembler().Grid().TileCount(), 1);
    QTest::keySequence(&form, QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_TRUE(form.Assembler().Grid().Empty());
    EXPECT_FALSE(form.Assembler().Document().IsModified()); // back where the session started
    QTest::keySequence(&form, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    QTest::keySequence(&form, QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(Assembler::TilesOf(form.Assembler().Grid()), two);
    EXPECT_TRUE(form.Assembler().Document().IsModified());
}

// File > Save goes back to the tileset's own file with no dialog: unchanged it writes the same
// bytes, changed the change. A new tileset's Save asks as Save Tileset does; Save As asks in the
// tileset's folder offering its name; Save Tileset asks as it always has.
TEST_F(MainWindow, SaveWritesATilesetBackToItsOwnFileAndSaveAsOffersIt)
{
    // The keys as the user presses them: the window active again after a save's progress window.
    const auto press = [this](QKeySequence key) {
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        QTest::keySequence(&form, key);
    };
    AddTiles(5);
    ui.SaveNames = {"/c/set17.bmp"};
    press(QKeySequence(Qt::Key_F2));
    EXPECT_EQ(ui.SaveDialogFolders, (std::vector<std::string>{"/c"}));
    EXPECT_EQ(ui.SaveDialogOffered, (std::vector<std::string>{""}));
    const std::vector<std::uint8_t> saved = files.Bytes("/c/set17.bmp");
    EXPECT_TRUE(Find<FittedLabel>("lblStatus")->FullText().endsWith("Save writes /c/set17.bmp"));

    Entry("mnuSetClear")->trigger();
    files.Put("/c/other.bmp", saved);
    ui.OpenNames = {"/c/other.bmp"};
    Entry("mnuOpen")->trigger();
    files.Put("/c/set17.bmp", {}); // only the opened file may be written
    ui.Shown.clear();
    press(QKeySequence(Qt::Key_F2));
    EXPECT_EQ(ui.SaveDialogFolders.size(), 1u);
    EXPECT_EQ(files.Bytes("/c/other.bmp"), saved);
    EXPECT_TRUE(files.Bytes("/c/set17.bmp").empty());
    EXPECT_EQ(ui.Shown,
              (std::vector<ShownMessage>{{"File saved.", "Quorvant", Buttons::Ok, Icon::None}}));

    Load(TestPicture(96, 72, 24, 40));
    Button("cmdAdd")->click();
    Entry("mnuSaveInPlace")->trigger();
    EXPECT_EQ(ui.SaveDialogFolders.size(), 1u);
    EXPECT_FALSE(form.Assembler().Document().IsModified());
    Image::ImageData written;
    ASSERT_TRUE(Image::ReadBitmap("/c/other.bmp", written, files, Platform::RunStraight));
    EXPECT_EQ(written, TestSupport::ComposeExhaustively(form.Assembler().Grid()));

    // Undone past the opening, the grid is not the file's: Save asks.
    Entry("mnuSetClear")->trigger();
    Entry("mnuUndo")->trigger();
    const std::size_t asked = ui.SaveDialogFolders.size();
    ui.SaveNames = {"/c/elsewhere.bmp"};
    press(QKeySequence(Qt::Key_F2));
    EXPECT_EQ(ui.SaveDialogFolders.size(), asked + 1);
    ui.OpenNames = {"/c/other.bmp"};
    Entry("mnuOpen")->trigger();
    Entry("mnuUndo")->trigger();
    ui.SaveNames = {"/c/undone.bmp"};
    press(QKeySequence(Qt::Key_F2));
    EXPECT_EQ(ui.SaveDialogFolders.size(), asked + 2);
    EXPECT_EQ(files.Bytes("/c/undone.bmp"), files.Bytes("/c/elsewhere.bmp"));
    ui.OpenNames = {"/c/other.bmp"};
    Entry("mnuOpen")->trigger();

    ClickDrive(form, "Empty (D:)"); // the list elsewhere: Save As keeps to the tileset's folder
    ui.SaveNames = {"/c/as.bmp"};
    press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    EXPECT_EQ(ui.SaveDialogFolders.back(), "/c");
    EXPECT_EQ(ui.SaveDialogOffered.back(), "other.bmp");
    EXPECT_EQ(files.Bytes("/c/as.bmp"), files.Bytes("/c/other.bmp"));
    ui.SaveNames = {"/d/button.bmp"};
    Button("cmdSave")->click();
    EXPECT_EQ(ui.SaveDialogFolders.back(), "/d");
    EXPECT_EQ(ui.SaveDialogOffered.back(), "");
    EXPECT_EQ(files.Bytes("/d/button.bmp"), files.Bytes("/c/other.bmp"));
}

TEST_F(MainWindow, ATilesetOpensIntoTheGridAndSavesAsTheSamePicture)
{
    // A tileset of 14 tiles made by the program itself.
    AddTiles(14);
    ui.SaveNames = {"/c/made.bmp"};
    Button("cmdSave")->click();
    Load(TestPicture(96, 72, 8, 90));
    Button("cmdAdd")->click(); // unsaved now
    ui.OpenNames = {"/c/made.bmp"};
    ui.Answers = {Answer::No}; // not kept
    Entry("mnuOpen")->trigger();
    EXPECT_EQ(ui.Shown.back().Buttons, Buttons::YesNoCancel);
    // Two columns of 12: the ten blank cells the save filled are free cells, not tiles.
    EXPECT_EQ(form.Assembler().Grid().TileCount(), 14);
    EXPECT_FALSE(form.Assembler().Document().IsModified());
    EXPECT_EQ(form.Assembler().Zoom().ViewColumn, 0);
    ui.SaveNames = {"/c/again.bmp"};
    Button("cmdSave")->click();
    EXPECT_EQ(files.Bytes("/c/again.bmp"), files.Bytes("/c/made.bmp"));
    // A tile added takes the first free cell: the tileset stays two columns wide.
    Button("cmdAdd")->click();
    EXPECT_EQ(form.Assembler().Grid().TileCount(), 15);
    ui.SaveNames = {"/c/grown.bmp"};
    Button("cmdSave")->click();
    const auto& grown = files.Bytes("/c/grown.bmp");
    EXPECT_EQ(Image::ParseBitmapHeader(grown.data(), grown.size()).Width, 192);

    // Every shape of tileset, opened and saved, is the same file.
    for (const TestSupport::TilesetShape& shape : TestSupport::TilesetShapes()) {
        SCOPED_TRACE(TestSupport::Describe(shape));
        files.Put("/c/shape.bmp", MakeBmp(TestSupport::TestTileset(shape)));
        ui.OpenNames = {"/c/shape.bmp"};
        Entry("mnuOpen")->trigger();
        EXPECT_EQ(form.Assembler().Grid().Rows, shape.Rows);
        ui.SaveNames = {"/c/shape again.bmp"};
        Button("cmdSave")->click();
        EXPECT_EQ(files.Bytes("/c/shape again.bmp"), files.Bytes("/c/shape.bmp"));
    }

    // From the Ripper: "Edit in Assembler" on the rip source, back on the Assembler tab.
    SelectTab(2);
    ClickDrive(form, "Work (C:)");
    ClickFile(form, "made.bmp");
    Button("cmdEditInAssembler")->click();
    EXPECT_EQ(form.SelectedTab(), Tab::Assembler);
    EXPECT_EQ(form.Assembler().Grid().TileCount(), 14);

    // Anything else is refused with one message naming the file.
    files.Put("/c/deep.bmp", MakeBmp(TestPicture(288, 144, 24)));
    ui.OpenNames = {"/c/deep.bmp"};
    ui.Shown.clear();
    Entry("mnuOpen")->trigger();
    ASSERT_EQ(ui.Shown.size(), 1u);
    EXPECT_EQ(ui.Shown[0].Text,
              "/c/deep.bmp cannot be opened as a tileset: it has 24 bits per pixel; a tileset "
              "has 8.");
    EXPECT_EQ(form.Assembler().Grid().TileCount(), 14);
}

TEST_F(MainWindow, TheSavedColoursShowWhatASaveWrites)
{
    AddTiles(14);
    Bar("HScroll1")->setValue(0);
    Bar("VScroll1")->setValue(2);
    auto* zoom = Picture("Picture2");
    const QImage tiles = zoom->Image();
    QTest::keySequence(&form, QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_TRUE(Entry("mnuShowSaved")->isChecked());
    Image::ImageData composed;
    Platform::NoProgress quiet;
    Assembler::ComposeReport report;
    Assembler::ComposeTileset(form.Assembler().Grid(), composed, quiet, &report);
    // Cell (1, 0), the 13th tile, and (1, 1), a fill cell, as the save writes them.
    for (int y = 0; y < 144; y += 7)
        for (int x = 96; x < 192; x += 5) {
            const Image::PaletteEntry& e =
                composed.Palette[composed.Pixels[std::size_t(y) * 192 + x]];
            ASSERT_EQ(zoom->GetPixel(x, y), e.rgbRed + 256 * e.rgbGreen + 65536 * e.rgbBlue)
                << x << ", " << y;
        }
    const QString line = Find<FittedLabel>("lblSavedColours")->FullText();
    EXPECT_EQ(line.toStdString(), Assembler::DescribeSavedColours(report));
    EXPECT_TRUE(line.contains(" levels (")) << line.toStdString();
    EXPECT_TRUE(Find<QLabel>("lblKeyColour")->isVisible());
    Entry("mnuShowSaved")->trigger(); // off: the tiles in their own colours again
    EXPECT_EQ(zoom->Image(), tiles);
    EXPECT_FALSE(Find<QLabel>("lblSavedColours")->isVisible());
}

TEST_F(WindowOnDisk, SavingOntoALinkedTilesetKeepsTheLink)
{
    Put("c/real.bmp", {'o', 'l', 'd'});
    std::error_code made;
    std::filesystem::create_symlink(dir.Path() / "c/real.bmp", dir.Path() / "c/Maps/link.bmp",
                                    made);
    if (made) // Wine makes none, nor Windows without the privilege
        GTEST_SKIP() << "this system makes no symbolic links here: " << made.message();
    Click("a.bmp");
    Find<QPushButton>("cmdAdd")->click();
    ui.SaveNames = {dir / "c/Maps/link.bmp"};
    Find<QPushButton>("cmdSave")->click();
    EXPECT_EQ(ui.Shown.back().Text, "File saved.");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "c/Maps/link.bmp"));
    EXPECT_EQ(Bytes("c/real.bmp").size(), 54u + 1024 + 96 * 72);
    EXPECT_EQ(ui.SaveDialogFolders, (std::vector<std::string>{dir / "c/Maps"}));
}

TEST_F(AtTheScreensScale, TilesAreDrawnAsWholePixels)
{
    AddTiles(2);
    PictureBox* preview = Picture("pbxTilePreview");
    EXPECT_EQ(BlockSize(preview->grab().toImage(), preview->Image().copy(0, 0, 96, 72)), scale);
    // The zoom view at each of its magnifications, its first cell the first tile.
    PictureBox* zoom = Picture("Picture2");
    const QImage first = ToQImage(Assembler::TileOf(form.Assembler().Grid(), 0));
    for (const auto& [entry, times] :
         {std::pair{"mnuZoom1", 1}, {"mnuZoom2", 2}, {"mnuZoom3", 3}}) {
        Entry(entry)->trigger();
        EXPECT_EQ(BlockSize(zoom->grab().toImage(), first), times * scale) << entry;
    }
    // The tiling preview of the second tile, at 1 x and 2 x.
    Entry("mnuZoom1")->trigger();
    QTest::mouseClick(zoom, Qt::LeftButton, {}, CellCentre(0, 1));
    Entry("mnuTilingAssembler")->trigger();
    auto* tiling = form.findChild<TilingWindow*>("frmTilingAssembler");
    ASSERT_NE(tiling, nullptr);
    const QImage repeated = tiling->Repeated();
    for (const int times : {1, 2}) {
        tiling->SetMagnification(times);
        EXPECT_EQ(BlockSize(tiling->findChild<QLabel*>("lblRepeated")->grab().toImage(), repeated),
                  times * scale)
            << times << " x";
    }
}

} // namespace

namespace {

using namespace WindowTests;

// A tile read while a failure of the disk was passed over has gaps: it is shown, as the policy
// wants, but never goes into the tileset.
TEST(TileReadWithAGap, IsShownButNotAdded)
{
    Fakes::MemoryFileSystem memory;
    Fakes::FaultyFileSystem files{memory};
    Fakes::ScriptedUserInterface ui;
    Platform::TableDrives drives{{{'C', {"/c", Platform::DriveKind::Fixed, "WORK"}}}};
    memory.Put("/c/t.bmp", MakeBmp(TestPicture(96, 72, 8, 4)));
    Form1 form(files, drives, ui, 15.0);
    form.show();
    ClickDrive(form, "Work (C:)");
    const auto& log = files.Log();
    const int reads = int(std::count_if(
        log.begin(), log.end(), [](const std::string& line) { return line.starts_with("Read "); }));
    files.Fail(Fakes::FaultyFileSystem::Call::Read, reads + 3, Platform::DiskError::DiskFull);
    ui.Answers = {Answer::Ignore}; // the palette's read is passed over
    ClickFile(form, "t.bmp");
    EXPECT_EQ(form.Assembler().CurrentTile().Width, 96);
    ui.Shown.clear();
    Control<QPushButton>(form, "cmdAdd")->click();
    EXPECT_TRUE(form.Assembler().Grid().Empty());
    ASSERT_EQ(ui.Shown.size(), 1u);
    EXPECT_EQ(ui.Shown[0].Text, "This tile is not added to the tileset: a failure of the disk was "
                                "passed over while it was read, so some of the picture is "
                                "missing.");
}

// A tileset the user may not read, asked for through Open Tileset: the one box says why.
TEST(OpenTilesetThatCannotBeRead, SaysWhyOnce)
{
    Fakes::MemoryFileSystem memory;
    Fakes::FaultyFileSystem files{memory};
    Fakes::ScriptedUserInterface ui;
    Platform::TableDrives drives{{{'C', {"/c", Platform::DriveKind::Fixed, "WORK"}}}};
    memory.Put("/c/set.bmp", MakeBmp(TestPicture(288, 72, 8)));
    Form1 form(files, drives, ui, 15.0);
    form.show();
    const auto& log = files.Log();
    const int opens = int(std::count_if(
        log.begin(), log.end(), [](const std::string& line) { return line.starts_with("Open "); }));
    // Its header's look and its read both meet the refusal.
    files.Fail(Fakes::FaultyFileSystem::Call::Open, opens + 1, Platform::DiskError::AccessError, 2);
    ui.OpenNames = {"/c/set.bmp"};
    Control<QAction>(form, "mnuOpen")->trigger();
    ASSERT_EQ(ui.Shown.size(), 1u);
    EXPECT_EQ(ui.Shown[0].Text, "Unknown Error\r\nScripted failure 75");
    EXPECT_TRUE(form.Assembler().Grid().Empty());
}

} // namespace

// The zoom view at 2 x and 3 x: whole cells in sharp blocks, clicked and pointed at as at 1 x;
// Ctrl and the wheel step through the three; the cells' lines and the free cells on request.
TEST_F(MainWindow, TheZoomViewMagnifiesInSharpBlocksAndShowsItsCells)
{
    AddTiles(14);
    PictureBox* zoom = Picture("Picture2");
    const struct
    {
        const char* entry;
        int times;
        QSize size; // the box: the whole cells the 3 x 3 room holds, magnified
    } zooms[] = {
        {"mnuZoom2", 2, {192, 144}}, {"mnuZoom3", 3, {288, 216}}, {"mnuZoom1", 1, {288, 216}}};
    for (const auto& z : zooms) {
        SCOPED_TRACE(z.entry);
        Entry(z.entry)->trigger();
        EXPECT_EQ(form.Assembler().Magnification(), z.times);
        EXPECT_EQ(zoom->size(), z.size);
        EXPECT_EQ(zoom->Image().size(), z.size / z.times);
        const QImage shown = zoom->grab().toImage();
        for (const QPoint at : {QPoint(5, 7), QPoint(40, 30), QPoint(95, 71)})
            for (int dx = 0; dx < z.times; ++dx)
                EXPECT_EQ(shown.pixel(at * z.times + QPoint(dx, z.times - 1 - dx)),
                          zoom->Image().pixel(at));
        // The scroll bars lie along the picture.
        EXPECT_EQ(Bar("HScroll1")->geometry().top(), zoom->geometry().bottom() + 1);
        EXPECT_EQ(Bar("VScroll1")->geometry().left(), zoom->geometry().right() + 1);
    }
    // A click on the first cell's middle selects its tile, whatever the magnification.
    Entry("mnuZoom2")->trigger();
    const int first = form.Assembler().Zoom().ViewColumn * 12 + form.Assembler().Zoom().ViewRow;
    QTest::mouseClick(zoom, Qt::LeftButton, {}, QPoint(96, 72));
    EXPECT_EQ(form.Assembler().Workshop().Selected(), std::optional<int>(first));
    QWheelEvent back(QPointF(10, 10), zoom->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, -120),
                     Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(zoom, &back);
    EXPECT_EQ(form.Assembler().Magnification(), 1);

    // The cells: every shown cell of the grid's 12 rows has its lines; the free ones are the
    // cells after tile 14 in the two columns the tiles take.
    EXPECT_TRUE(zoom->Cells().empty());
    Entry("mnuCellGrid")->trigger();
    const Assembler::ViewOffsets& view = form.Assembler().Zoom();
    int expectedFree = 0;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            expectedFree += view.ViewColumn + c == 1 && view.ViewRow + r >= 2;
    EXPECT_EQ(zoom->Cells().size(), 9u);
    EXPECT_EQ(int(zoom->FreeCells().size()), expectedFree);
    for (const QRect& cell : zoom->FreeCells()) {
        const int column = view.ViewColumn + cell.x() / 96;
        const int row = view.ViewRow + cell.y() / 72;
        EXPECT_EQ(column, 1);
        EXPECT_GE(column * 12 + row, 14);
    }
    Entry("mnuCellGrid")->trigger();
    EXPECT_TRUE(zoom->Cells().empty());
}

// Files of the list dragged onto the zoom view go in before the tile they are dropped on, or
// after the last on a cell with no tile; several at once, one step to undo.
TEST_F(MainWindow, TilesDraggedFromTheListGoInWhereTheyAreDropped)
{
    AddTiles(3);
    files.Put("/c/x.bmp", MakeBmp(TestPicture(96, 72, 8, 7)));
    files.Put("/c/y.bmp", MakeBmp(TestPicture(96, 72, 8, 8)));
    ClickDrive(form, "Work (C:)");
    ClickFile(form, "x.bmp");
    ClickFile(form, "y.bmp", Qt::ControlModifier);
    QListWidget* list = List();
    const auto drag = [&](QPoint at) {
        std::unique_ptr<QMimeData> data(
            list->model()->mimeData(list->selectionModel()->selectedIndexes()));
        ASSERT_EQ(data->urls().size(), 2);
        EXPECT_EQ(data->urls()[0].toLocalFile(), "/c/x.bmp");
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Picture("Picture2"), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Picture("Picture2"), &drop);
    };
    const auto tile = [&](int index) {
        return form.Assembler().Grid().TileGrid[0].Tiles[std::size_t(index)];
    };
    // The view's first row shows tile `top`: the drop goes on the tile below it.
    const int top = form.Assembler().Zoom().ViewRow;
    ASSERT_LE(top, 1);
    const Image::ImageData under = tile(top + 1);
    drag(CellCentre(0, 1));
    ASSERT_EQ(form.Assembler().Grid().TileCount(), 5);
    EXPECT_EQ(tile(top + 1).Pixels, TestPicture(96, 72, 8, 7).Pixels);
    EXPECT_EQ(tile(top + 2).Pixels, TestPicture(96, 72, 8, 8).Pixels);
    EXPECT_EQ(tile(top + 3), under);
    EXPECT_EQ(Entry("mnuUndo")->text(), "&Undo Insert Tiles");
    Entry("mnuUndo")->trigger();
    EXPECT_EQ(form.Assembler().Grid().TileCount(), 3);
    // On a cell with no tile: after the last.
    drag(CellCentre(1, 1));
    ASSERT_EQ(form.Assembler().Grid().TileCount(), 5);
    EXPECT_EQ(tile(4).Pixels, TestPicture(96, 72, 8, 8).Pixels);
}

// Several tiles selected with Shift and Ctrl, by the mouse and the arrows, are removed, moved,
// duplicated and dragged together, one step each.
TEST_F(MainWindow, SeveralSelectedTilesAreRemovedMovedDuplicatedAndDraggedTogether)
{
    AddTiles(6);
    const std::vector<Image::ImageData> start = Assembler::TilesOf(form.Assembler().Grid());
    PictureBox* zoom = Picture("Picture2");
    const auto click = [&](int index, Qt::KeyboardModifiers keys = {}) {
        const Assembler::ViewOffsets& view = form.Assembler().Zoom();
        QTest::mouseClick(zoom, Qt::LeftButton, keys,
                          CellCentre(0, index - view.ViewRow - view.ViewColumn * 12));
    };
    const auto tiles = [&] { return Assembler::TilesOf(form.Assembler().Grid()); };
    const auto selection = [&] { return form.Assembler().Workshop().Selection(); };
    Entry("mnuZoom1")->trigger();
    zoom->setFocus();
    QTest::keyClick(zoom, Qt::Key_Home);
    QTest::keyClick(zoom, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(zoom, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selection(), (std::set<int>{0, 1, 2}));
    EXPECT_EQ(zoom->ChosenAreas().size(), 3u);
    EXPECT_TRUE(Find<FittedLabel>("lblStatus")->FullText().contains("3 tiles selected"));

    // Remove: the three go as one step.
    Entry("mnuRemove")->trigger();
    EXPECT_EQ(tiles(), (std::vector<Image::ImageData>{start[3], start[4], start[5]}));
    EXPECT_EQ(Entry("mnuUndo")->text(), "&Undo Remove Tiles");
    Entry("mnuUndo")->trigger();
    EXPECT_EQ(tiles(), start);

    // Ctrl adds one apart; Ctrl+Down moves both one place later, as a block.
    QTest::keyClick(zoom, Qt::Key_Home);
    click(2, Qt::ControlModifier);
    EXPECT_EQ(selection(), (std::set<int>{0, 2}));
    Entry("mnuMoveLater")->trigger();
    EXPECT_EQ(tiles(), (std::vector<Image::ImageData>{start[1], start[0], start[3], start[2],
                                                      start[4], start[5]}));
    EXPECT_EQ(selection(), (std::set<int>{1, 3}));
    Entry("mnuUndo")->trigger();
    EXPECT_EQ(tiles(), start);

    // Duplicate: copies of both after the last of them, selected.
    QTest::keyClick(zoom, Qt::Key_Home);
    click(2, Qt::ControlModifier);
    Entry("mnuDuplicate")->trigger();
    EXPECT_EQ(tiles(), (std::vector<Image::ImageData>{start[0], start[1], start[2], start[0],
                                                      start[2], start[3], start[4], start[5]}));
    EXPECT_EQ(selection(), (std::set<int>{3, 4}));
    Entry("mnuUndo")->trigger();

    // A drag of one of several takes them all: 0 and 1 dropped on tile 2 land after it.
    QTest::keyClick(zoom, Qt::Key_Home);
    click(1, Qt::ShiftModifier);
    EXPECT_EQ(selection(), (std::set<int>{0, 1}));
    const Assembler::ViewOffsets view = form.Assembler().Zoom();
    const QPoint from = CellCentre(0, 0 - view.ViewRow);
    const QPoint to = CellCentre(0, 2 - view.ViewRow);
    ASSERT_TRUE(zoom->rect().contains(to));
    QTest::mousePress(zoom, Qt::LeftButton, {}, from);
    EXPECT_EQ(selection(), (std::set<int>{0, 1})); // kept for the drag
    QMouseEvent move(QEvent::MouseMove, QPointF(to), zoom->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(zoom, &move);
    QTest::mouseRelease(zoom, Qt::LeftButton, {}, to);
    EXPECT_EQ(tiles(), (std::vector<Image::ImageData>{start[2], start[0], start[1], start[3],
                                                      start[4], start[5]}));
    EXPECT_EQ(selection(), (std::set<int>{1, 2}));
    EXPECT_EQ(Entry("mnuUndo")->text(), "&Undo Move Tiles");
    // A plain click on one of several, let go where it was pressed, selects it alone.
    click(2);
    EXPECT_EQ(selection(), (std::set<int>{2}));
}

namespace {

// What quorvant-tool build writes for the recipe at `path`: the grid it makes, composed and
// written to `out`.
std::vector<std::uint8_t> BuiltFrom(const std::string& path, const std::string& out,
                                    Platform::FileSystem& files)
{
    const auto recipe = Assembler::ReadRecipe(path, files);
    EXPECT_TRUE(recipe) << (recipe ? "" : recipe.Error().Reason);
    if (!recipe)
        return {};
    const auto grid = Assembler::BuildGrid(recipe.Value(), path, files);
    EXPECT_TRUE(grid) << (grid ? "" : grid.Error().Reason);
    if (!grid)
        return {};
    Image::ImageData tileset;
    Platform::NoProgress quiet;
    Assembler::ComposeTileset(grid.Value(), tileset, quiet);
    EXPECT_TRUE(Image::WritePicture(out, tileset, files));
    std::ifstream in(TestSupport::PathOf(out), std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// A tileset made in the window from files with effects, moved about and saved with its recipe:
// the recipe makes the same bytes, in its folder or moved with its sources; every save keeps it
// up to date; opened, it gives the grid again, a source that is gone taken from the tileset.
TEST_F(WindowOnDisk, ARecipeMakesTheSavedTilesetAgainAndOpensIntoTheGrid)
{
    Put("c/Maps/b.bmp", MakeBmp(TestPicture(96, 72, 24, 5)));
    Put("c/Maps/c.bmp", MakeBmp(TestPicture(96, 72, 8, 9)));
    auto* list = Find<QListWidget>("lstFiles");
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->count() == 3; })); // a, b and c
    const auto add = [this](const char* name, std::vector<const char*> effects) {
        Click(name);
        for (const char* effect : effects)
            Find<QAction>(effect)->trigger();
        Find<QPushButton>("cmdAdd")->click();
    };
    add("a.bmp", {});
    add("b.bmp", {"mnuMirror"});
    add("c.bmp", {"mnuNegative", "mnuFlip"});
    add("b.bmp", {"mnuNegative"}); // the preview keeps its mirror, and the key colour it took
    Find<QAction>("mnuMoveEarlier")->trigger(); // the last tile one place up
    const std::string set = dir / "c/Maps/set.bmp";
    ui.SaveNames = {set};
    Find<QPushButton>("cmdSave")->click();
    ui.TextNames = {dir / "c/Maps/set.quorvant"};
    Find<QAction>("mnuSaveRecipe")->trigger();
    EXPECT_EQ(ui.TextOffered, (std::vector<std::string>{"set.quorvant"}));
    EXPECT_EQ(ui.Shown.back().Text, "Recipe saved.");
    EXPECT_EQ(BuiltFrom(dir / "c/Maps/set.quorvant", dir / "built.bmp", files),
              Bytes("c/Maps/set.bmp"));

    std::filesystem::create_directories(dir.Path() / "moved");
    for (const char* name : {"a.bmp", "b.bmp", "c.bmp", "set.quorvant"})
        std::filesystem::copy_file(dir.Path() / "c/Maps" / name, dir.Path() / "moved" / name);
    EXPECT_EQ(BuiltFrom(dir / "moved/set.quorvant", dir / "moved/set.bmp", files),
              Bytes("c/Maps/set.bmp"));

    // A save keeps the recipe beside the tileset up to date.
    add("c.bmp", {"mnuMirror"});
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_F2);
    EXPECT_EQ(Bytes("c/Maps/set.bmp").size(), 54u + 1024 + 96 * 72 * 5);
    EXPECT_EQ(BuiltFrom(dir / "c/Maps/set.quorvant", dir / "built.bmp", files),
              Bytes("c/Maps/set.bmp"));

    // Opened, it is the grid again; a source gone is named, its tile the tileset's.
    const Image::ImageData composed = [&] {
        Image::ImageData made;
        Platform::NoProgress quiet;
        Assembler::ComposeTileset(form->Assembler().Grid(), made, quiet);
        return made;
    }();
    std::filesystem::remove(dir.Path() / "c/Maps/b.bmp");
    Find<QAction>("mnuSetClear")->trigger();
    ui.Shown.clear();
    ui.OpenNames = {dir / "c/Maps/set.quorvant"};
    Find<QAction>("mnuOpen")->trigger();
    ASSERT_EQ(ui.Shown.size(), 1u);
    EXPECT_NE(ui.Shown[0].Text.find(dir / "c/Maps/b.bmp"), std::string::npos) << ui.Shown[0].Text;
    EXPECT_EQ(form->Assembler().Grid().TileCount(), 5);
    EXPECT_EQ(form->Assembler().Workshop().TilesetPath(), set);
    EXPECT_EQ(form->Assembler().Workshop().GoneSourceCount(), 2); // b.bmp's two tiles, marked
    Image::ImageData again;
    Platform::NoProgress quiet;
    Assembler::ComposeTileset(form->Assembler().Grid(), again, quiet);
    EXPECT_EQ(again, composed);
}

// The cells of an opened tileset are its recipe's base: saved back over it, moved and saved
// again, the recipe still makes what the file holds.
TEST_F(WindowOnDisk, ARecipeFollowsItsBaseTilesetThroughSavesInPlace)
{
    Put("c/Maps/base.bmp", MakeBmp(TestSupport::TestTileset({2, 5, false, true})));
    const std::string base = dir / "c/Maps/base.bmp";
    ui.OpenNames = {base};
    Find<QAction>("mnuOpen")->trigger();
    ASSERT_EQ(form->Assembler().Grid().TileCount(), 10);
    Click("a.bmp");
    Find<QPushButton>("cmdAdd")->click();
    ui.TextNames = {dir / "c/Maps/base.quorvant"};
    Find<QAction>("mnuSaveRecipe")->trigger();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The added tile a place earlier each round: the base's cells move with the saves.
        Find<QAction>("mnuMoveEarlier")->trigger();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form.get(), Qt::Key_F2);
        EXPECT_EQ(ui.Shown.back().Text, "File saved.");
        EXPECT_EQ(BuiltFrom(dir / "c/Maps/base.quorvant", dir / "built.bmp", files),
                  Bytes("c/Maps/base.bmp"));
    }
}

// A tile follows its file: saved again or replaced by a rename, the tile is marked and Refresh
// Changed Tiles takes the new pixels as one step that Undo takes back; a file gone is marked too.
TEST_F(WindowOnDisk, TilesFollowTheirSourceFilesUntilRefreshed)
{
    Put("c/Maps/b.bmp", MakeBmp(TestPicture(96, 72, 8, 5)));
    auto* list = Find<QListWidget>("lstFiles");
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->count() == 2; }));
    for (const char* name : {"a.bmp", "b.bmp"}) {
        Click(name);
        Find<QPushButton>("cmdAdd")->click();
    }
    const Commands::Workshop& workshop = form->Assembler().Workshop();
    auto* refresh = Find<QAction>("mnuRefreshChanged");
    auto* status = Find<FittedLabel>("lblStatus");
    const Image::ImageData before = Assembler::TileOf(workshop.Grid(), 1);
    EXPECT_FALSE(refresh->isEnabled());

    const struct
    {
        const char* how;
        int seed;
        bool renamed;
    } changes[] = {{"saved again", 6, false}, {"replaced by a rename", 7, true}};
    for (const auto& change : changes) {
        SCOPED_TRACE(change.how);
        const Image::ImageData drawn = TestPicture(96, 72, 8, change.seed);
        Put(change.renamed ? "c/b.new" : "c/Maps/b.bmp", MakeBmp(drawn));
        if (change.renamed)
            std::filesystem::rename(dir.Path() / "c/b.new", dir.Path() / "c/Maps/b.bmp");
        ASSERT_TRUE(QTest::qWaitFor([&] { return workshop.NewerSourceCount() == 1; }));
        EXPECT_EQ(Find<PictureBox>("Picture2")->FlaggedAreas().size(), 1u);
        EXPECT_TRUE(status->FullText().contains("1 tile has a newer source"))
            << status->FullText().toStdString();
        ASSERT_TRUE(refresh->isEnabled());
        refresh->trigger();
        EXPECT_EQ(Assembler::TileOf(workshop.Grid(), 1).Pixels, drawn.Pixels);
        EXPECT_EQ(workshop.NewerSourceCount(), 0);
        EXPECT_TRUE(Find<PictureBox>("Picture2")->FlaggedAreas().empty());
        EXPECT_EQ(workshop.Document().UndoLabel(), "Refresh Changed Tiles");
    }
    Find<QAction>("mnuUndo")->trigger();
    Find<QAction>("mnuUndo")->trigger();
    EXPECT_EQ(Assembler::TileOf(workshop.Grid(), 1), before);

    std::filesystem::remove(dir.Path() / "c/Maps/b.bmp");
    ASSERT_TRUE(QTest::qWaitFor([&] { return workshop.GoneSourceCount() == 1; }));
    EXPECT_EQ(Find<PictureBox>("Picture2")->GoneAreas().size(), 1u);
    EXPECT_TRUE(status->FullText().contains("1 tile's source is gone"));
    EXPECT_FALSE(refresh->isEnabled());
    EXPECT_EQ(workshop.Grid().TileCount(), 2); // nothing taken away
}

// Save Renumbering... tells where each tile of the tileset as opened went: moved, or gone.
TEST_F(WindowOnDisk, TheRenumberingOfAReopenedTilesetTellsWhereEachTileWent)
{
    Put("c/Maps/set17.bmp", MakeBmp(TestSupport::TestTileset({2, 5, false, false})));
    ui.OpenNames = {dir / "c/Maps/set17.bmp"};
    Find<QAction>("mnuOpen")->trigger();
    auto* picture = Find<PictureBox>("Picture2");
    QTest::mouseClick(picture, Qt::LeftButton, {}, CellCentre(0, 0));
    Find<QAction>("mnuMoveLater")->trigger();
    Find<QAction>("mnuMoveLater")->trigger(); // the first tile is third now
    QTest::mouseClick(picture, Qt::LeftButton, {}, CellCentre(1, 4));
    Find<QAction>("mnuRemove")->trigger(); // the tenth is gone
    ui.TextNames = {dir / "c/Maps/set17 renumbering.tsv"};
    ASSERT_TRUE(Find<QAction>("mnuSaveRenumbering")->isEnabled());
    Find<QAction>("mnuSaveRenumbering")->trigger();
    EXPECT_EQ(ui.TextOffered, (std::vector<std::string>{"set17 renumbering.tsv"}));
    EXPECT_EQ(ui.TextDialogFolders, (std::vector<std::string>{dir / "c/Maps"}));
    const std::vector<std::uint8_t> bytes = Bytes("c/Maps/set17 renumbering.tsv");
    std::string expected = "old\tnew\tturned\n1\t3\tas it is\n2\t1\tas it is\n3\t2\tas it is\n";
    // Tiles 5 and 6 of this tileset are alike: each is found as the earlier.
    for (int n = 4; n <= 9; ++n)
        expected += std::to_string(n) + "\t" + std::to_string(n == 6 ? 5 : n) + "\tas it is\n";
    expected += "10\tgone\t\n";
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
    // A grid that was not opened from a tileset has nothing to renumber.
    Find<QAction>("mnuSetClear")->trigger();
    Click("a.bmp");
    Find<QPushButton>("cmdAdd")->click();
    EXPECT_FALSE(Find<QAction>("mnuSaveRenumbering")->isEnabled());
}

// A recipe the window cannot use is one box, and the grid stays as it was.
TEST_F(WindowOnDisk, ARecipeThatCannotBeUsedIsOneBoxAndTheGridStays)
{
    Click("a.bmp");
    Find<QPushButton>("cmdAdd")->click();
    const std::string head = "{\"format\": \"Quorvant recipe\", \"tileset\": \"out.bmp\", "
                             "\"columns\": 0, \"rows\": 12, \"key colour\": \"#000000\", ";
    const struct
    {
        const char* what;
        std::string text;
        const char* said;
    } cases[] = {
        {"a missing source and no tileset",
         head + "\"version\": 1, \"tiles\": [{\"file\": \"gone.bmp\"}]}", "gone.bmp"},
        {"an unknown version", head + "\"version\": 2, \"tiles\": []}", "version 2"},
        {"a damaged file", head.substr(0, 30), "it is not a recipe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Put("c/Maps/r.quorvant", {c.text.begin(), c.text.end()});
        ui.Shown.clear();
        ui.OpenNames = {dir / "c/Maps/r.quorvant"};
        Find<QAction>("mnuOpen")->trigger();
        ASSERT_EQ(ui.Shown.size(), 1u);
        EXPECT_NE(ui.Shown[0].Text.find(c.said), std::string::npos) << ui.Shown[0].Text;
        EXPECT_EQ(form->Assembler().Grid().TileCount(), 1);
        EXPECT_TRUE(form->Assembler().Document().IsModified());
    }
}

// A blank tile the grid keeps after its last one is a cell of its base too: saved over the base,
// the recipe still makes it.
TEST_F(WindowOnDisk, ARecipeKeepsABlankLastTileOfItsBase)
{
    Image::ImageData set = TestPicture(96, 216, 8, 3);
    std::fill(set.Pixels.begin() + 96 * 72, set.Pixels.begin() + 96 * 144, set.Pixels[0]);
    Put("c/Maps/gap.bmp", MakeBmp(set));
    ui.OpenNames = {dir / "c/Maps/gap.bmp"};
    Find<QAction>("mnuOpen")->trigger();
    ASSERT_EQ(form->Assembler().Grid().TileCount(), 3); // the blank cell before the last a tile
    QTest::mouseClick(Find<PictureBox>("Picture2"), Qt::LeftButton, {}, CellCentre(0, 2));
    Find<QAction>("mnuRemove")->trigger();
    ui.TextNames = {dir / "c/Maps/gap.quorvant"};
    Find<QAction>("mnuSaveRecipe")->trigger();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_F2);
    EXPECT_EQ(BuiltFrom(dir / "c/Maps/gap.quorvant", dir / "built.bmp", files),
              Bytes("c/Maps/gap.bmp"));
}

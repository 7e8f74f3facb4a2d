#include <QApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

#include "app/form1.h"
#include "assembler/composition.h"
#include "assembler/grid_edit.h"
#include "assembler/tile_grid.h"
#include "image/bmp_file.h"
#include "image/image_effects.h"
#include "image/tile_image.h"
#include "platform/memory_surface.h"
#include "platform/progress.h"
#include "platform/this_machine.h"
#include "ripper/rip_tiles.h"
#include "tests/fakes/memory_file_system.h"
#include "tests/fakes/scripted_user_interface.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/composition_oracle.h"
#include "tests/support/temp_folder.h"

namespace {

using Fakes::ShownMessage;
using Platform::Answer;
using Platform::Buttons;
using Platform::Icon;
using TestSupport::MakeBmp;
using TestSupport::TestPicture;

const std::string kExitOffer = "You really otta save your set before you exit the Quorvant...";

// A control of the window, by its object name.
template<typename T> T* Control(Form1& in, const char* name)
{
    T* found = in.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// A click on a tab.
void SelectTab(Form1& in, int tab)
{
    auto* strip = Control<QTabBar>(in, "tsTabStrip");
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(tab - 1).center());
}

// A click on a drive's node in the tree.
void ClickDrive(Form1& in, const char* text)
{
    auto* tree = Control<QTreeWidget>(in, "DirTree");
    const auto found = tree->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(found.first()).center());
}

// A click on an entry of the file list.
void ClickFile(Form1& in, const std::string& name)
{
    auto* list = Control<QListWidget>(in, "lstFiles");
    const auto found = list->findItems(QString::fromStdString(name), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name;
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found.first()).center());
}

// The main window as a user meets it: files on drive C: (the folder "/c" of a disk held in
// memory; D: is an empty one), reached through the tree and the list, and every command given
// through its button, menu entry or key.
class MainWindow : public ::testing::Test
{
protected:
    Fakes::MemoryFileSystem files;
    Fakes::ScriptedUserInterface ui;
    Platform::TableDrives drives{{{'C', {"/c", Platform::DriveKind::Fixed, "WORK"}},
                                  {'D', {"/d", Platform::DriveKind::Fixed, "EMPTY"}}}};
    std::unique_ptr<Form1> window = MakeWindow(ui);
    Form1& form = *window;
    int loaded = 0;

    std::unique_ptr<Form1> MakeWindow(Fakes::ScriptedUserInterface& user)
    {
        auto made = std::make_unique<Form1>(files, drives, user, 15.0);
        made->show();
        // Active, as the window a user works in is: the keyboard's focus and shortcuts reach it.
        made->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(made.get()));
        return made;
    }
    template<typename T> T* Find(const char* name) { return Control<T>(form, name); }
    QAction* Entry(const char* name) { return Find<QAction>(name); }
    QPushButton* Button(const char* name) { return Find<QPushButton>(name); }
    QScrollBar* Bar(const char* name) { return Find<QScrollBar>(name); }
    PictureBox* Picture(const char* name) { return Find<PictureBox>(name); }
    QListWidget* List() { return Find<QListWidget>("lstFiles"); }
    bool Shown(const char* menu) { return Find<QMenu>(menu)->menuAction()->isVisible(); }
    static FrmStatus* StatusWindow()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == "frmStatus")
                return static_cast<FrmStatus*>(window);
        return nullptr;
    }

    void SelectTab(int tab) { ::SelectTab(form, tab); }
    // Puts `picture` on drive C: and loads it on the selected tab through the tree and the list.
    void Load(const ImageData& picture, Form1& in)
    {
        const std::string name = "f" + std::to_string(++loaded) + ".bmp";
        files.Put("/c/" + name, MakeBmp(picture));
        ClickDrive(in, "Work (C:)");
        ClickFile(in, name);
    }
    void Load(const ImageData& picture) { Load(picture, form); }
    void AddTiles(int count)
    {
        for (int i = 0; i < count; ++i) {
            Load(TestPicture(96, 72, i % 3 == 2 ? 24 : 8, i + 1));
            Button("cmdAdd")->click();
        }
    }
};

TEST_F(MainWindow, LoadsWithItsCaptionSizeAndAssemblerMenus)
{
    EXPECT_EQ(form.windowTitle(), "Quorvant - eat 'em up, yum!");
    // The area below the menu bar is 10230 x 8670 twips; the window is that and the bar.
    const QWidget* client = form.centralWidget();
    EXPECT_EQ(client->size(), QSize(682, 578));
    EXPECT_EQ(form.size(), QSize(682, 578 + form.menuBar()->height()));
    EXPECT_EQ(Picture("Picture2")->size(), QSize(288, 216));
    EXPECT_EQ(Picture("pbxTilePreview")->size(), QSize(96, 72));
    EXPECT_EQ(Bar("HScroll1")->geometry().top(), Picture("Picture2")->geometry().bottom() + 1);
    EXPECT_EQ(Bar("VScroll1")->geometry().left(), Picture("Picture2")->geometry().right() + 1);
    EXPECT_EQ(Button("cmdRip")->text(), "\"Rip that sucker to pieces!\"");
    auto* strip = Find<QTabBar>("tsTabStrip");
    EXPECT_EQ(strip->count(), 3);
    EXPECT_EQ(strip->tabToolTip(1), "Rip individual tiles from an existing tileset");
    const struct
    {
        const char* entry;
        const char* caption;
        const char* shortcut;
    } entries[] = {
        {"mnuSetClear", "Clear &Tileset", "Ctrl+T"},
        {"mnuSave", "S&ave Tileset", "Ctrl+S"},
        {"mnuExit", "&Exit", "Ctrl+E"},
        {"mnuFlip", "Flip Tile", ""},
        {"mnuMirror", "Mirror Image", ""},
        {"mnuNegative", "Negative", ""},
        {"mnuRip", "Rip tiles", ""},
        {"mnuAbout", "A&bout", "Ctrl+B"},
        {"mnuNotes", "&Notes", "Ctrl+N"},
    };
    for (const auto& e : entries) {
        EXPECT_EQ(Entry(e.entry)->text(), e.caption);
        EXPECT_EQ(Entry(e.entry)->shortcut(), QKeySequence(e.shortcut)) << e.caption;
    }
    const std::pair<const char*, const char*> menus[] = {{"mnuFile", "&File"},
                                                         {"mnuTile", "&Tile Effects"},
                                                         {"mnuTileset", "Tile&set"},
                                                         {"mnuHelp", "&Help"}};
    for (auto [menu, title] : menus)
        EXPECT_EQ(Find<QMenu>(menu)->title(), title);
    EXPECT_FALSE(Entry("mnuSetClear")->isEnabled());
    EXPECT_FALSE(Entry("mnuSave")->isEnabled());
    EXPECT_FALSE(Entry("mnuFlip")->isEnabled());
    EXPECT_FALSE(Entry("mnuRip")->isEnabled());
    EXPECT_TRUE(Shown("mnuTile"));
    EXPECT_FALSE(Shown("mnuTileset"));
    EXPECT_FALSE(Find<QGroupBox>("FrFrame(2)")->isVisibleTo(&form));
    EXPECT_FALSE(Find<QProgressBar>("pbProgress")->isVisibleTo(&form));
    EXPECT_FALSE(form.Assembler().Document().IsModified());
}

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
    PictureBox* zoom = Picture("Picture2");
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 96; ++x)
            ASSERT_EQ(zoom->GetPixel(x, y),
                      TileModule::PixelColour(grid[0].Tiles[10],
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
    EXPECT_EQ(form.Assembler().CurrentTile(), ImageData{});
    Button("cmdAdd")->click();
    EXPECT_TRUE(form.Assembler().Grid().Empty());

    SelectTab(1); // no tile loaded: the effects stay off, and so does Save
    EXPECT_FALSE(Entry("mnuFlip")->isEnabled());
    EXPECT_FALSE(Entry("mnuSave")->isEnabled());
}

TEST_F(MainWindow, ClicksWheelAndKeysOnTheTabStripAllRunTheTabSelection)
{
    SelectTab(2);
    EXPECT_EQ(form.SelectedTab(), Tab::Ripper);
    EXPECT_TRUE(Find<QGroupBox>("FrFrame(2)")->isVisible());
    EXPECT_TRUE(Shown("mnuTileset"));
    auto* strip = Find<QTabBar>("tsTabStrip");
    strip->setFocus();
    QTest::keyClick(strip, Qt::Key_Right); // as the wheel or an arrow key does
    EXPECT_EQ(form.SelectedTab(), Tab::Viewer);
    EXPECT_TRUE(Find<QGroupBox>("FrFrame(3)")->isVisible());
    EXPECT_FALSE(Find<QGroupBox>("FrFrame(2)")->isVisible());
    EXPECT_FALSE(Shown("mnuTileset"));
}

TEST_F(MainWindow, EachTabShowsItsFrameAndMenus)
{
    AddTiles(1);
    SelectTab(2);
    Load(TestPicture(288, 72, 8));
    SelectTab(2);
    EXPECT_TRUE(Find<QGroupBox>("FrFrame(2)")->isVisibleTo(&form));
    EXPECT_FALSE(Find<QGroupBox>("FrFrame(1)")->isVisibleTo(&form));
    EXPECT_EQ(Find<QGroupBox>("FrFrame(2)")->geometry(), QRect(200, 56, 473, 513));
    EXPECT_FALSE(Shown("mnuTile"));
    EXPECT_TRUE(Shown("mnuTileset"));
    EXPECT_FALSE(Entry("mnuSave")->isEnabled());
    EXPECT_FALSE(Entry("mnuRip")->isEnabled()); // 72 is below 96
    EXPECT_FALSE(Button("cmdRip")->isEnabled());
    Load(TestPicture(288, 144, 8));
    SelectTab(2);
    EXPECT_TRUE(Entry("mnuRip")->isEnabled());
    EXPECT_TRUE(Button("cmdRip")->isEnabled());

    SelectTab(1);
    EXPECT_TRUE(Entry("mnuSave")->isEnabled());
    SelectTab(3);
    EXPECT_FALSE(Shown("mnuTile"));
    EXPECT_FALSE(Shown("mnuTileset"));
    EXPECT_TRUE(Entry("mnuSave")->isEnabled()); // kept from tab 1
    EXPECT_TRUE(Find<QGroupBox>("FrFrame(3)")->isVisibleTo(&form));
}

TEST_F(MainWindow, EachEffectChangesTheTileAndRepaintsThePreview)
{
    AddTiles(1); // a grid with a key colour, so the negative's key-colour rule has work to do
    const struct
    {
        const char* entry;
        std::function<void(ImageData&)> effect;
    } effects[] = {
        {"mnuFlip", modImageEffects::FlipVertical},
        {"mnuMirror", modImageEffects::MirrorImage},
        {"mnuNegative",
         [&](ImageData& tile) {
             modImageEffects::NegativeImage(tile);
             tile.Palette[tile.Pixels[0]] =
                 TileModule::ColourToQuad(form.Assembler().Grid().KeyColour);
         }},
    };
    for (const auto& e : effects) {
        const ImageData tile = TestPicture(96, 72, 8, 7);
        Load(tile);
        Entry(e.entry)->trigger();
        ImageData expected = tile;
        e.effect(expected);
        EXPECT_EQ(form.Assembler().CurrentTile(), expected) << e.entry;
        Platform::MemorySurface drawn(96, 72);
        TileModule::DrawImage(drawn, expected);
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
    EXPECT_EQ(form.Assembler().CurrentTile(), ImageData{});
    EXPECT_EQ(ui.Shown.size(), 1u);
}

TEST_F(MainWindow, AFileTheReaderRefusesShowsItsBox)
{
    const struct
    {
        const char* name;
        TestSupport::BmpOptions options;
        ShownMessage box;
    } cases[] = {
        {"rle.bmp",
         {.Compression = 1},
         {"Image format unsupported", "Error", Buttons::Ok, Icon::Critical}},
        {"cut.bmp",
         {.TruncateTo = 2000},
         {"The file /c/cut.bmp is damaged and cannot be read: the pixel data is larger than the "
          "file holds.",
          "Error", Buttons::Ok, Icon::Critical}},
    };
    for (const auto& c : cases) {
        files.Put(std::string("/c/") + c.name, MakeBmp(TestPicture(96, 72, 8), c.options));
        ClickDrive(form, "Work (C:)");
        ui.Shown.clear();
        ClickFile(form, c.name);
        EXPECT_EQ(ui.Shown, std::vector<ShownMessage>{c.box}) << c.name;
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
    ImageData written;
    modFileBMP::ReadBitmap("/c/set.bmp", written, files, Platform::RunStraight);
    EXPECT_EQ(written, TestSupport::ComposeExhaustively(form.Assembler().Grid()));
}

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

TEST_F(MainWindow, ExitOffersToSaveUnsavedTilesOnEveryTab)
{
    const struct
    {
        int tab;
        bool dirty;
        Answer answer;
        bool offered, saveAsked;
    } cases[] = {
        {1, true, Answer::Yes, true, true},    {1, true, Answer::No, true, false},
        {1, false, Answer::Yes, false, false}, {2, true, Answer::Yes, true, true},
        {2, false, Answer::Yes, false, false}, {3, true, Answer::Yes, true, true},
        {3, true, Answer::No, true, false},
    };
    for (const auto& c : cases) {
        Fakes::ScriptedUserInterface user;
        auto other = MakeWindow(user);
        if (c.dirty) {
            Load(TestPicture(96, 72, 8), *other);
            Control<QPushButton>(*other, "cmdAdd")->click();
        }
        ::SelectTab(*other, c.tab);
        user.Answers = {c.answer};
        // Through the control the user would use on that tab.
        if (c.tab == 1)
            EXPECT_THROW(Control<QPushButton>(*other, "cmdDone")->click(), Fakes::ProgramEnded);
        else if (c.tab == 2)
            EXPECT_THROW(Control<QPushButton>(*other, "cmdDoneRip")->click(), Fakes::ProgramEnded);
        else
            EXPECT_THROW(Control<QAction>(*other, "mnuExit")->trigger(), Fakes::ProgramEnded);
        const std::vector<ShownMessage> offer = {
            {kExitOffer, "Quorvant", Buttons::YesNo, Icon::None}};
        EXPECT_EQ(user.Shown, c.offered ? offer : std::vector<ShownMessage>{}) << c.tab;
        EXPECT_EQ(user.SaveDialogFolders.size(), c.saveAsked ? 1u : 0u) << c.tab;
    }
}

TEST_F(MainWindow, AClosingWindowNotClosedByTheUserClosesWithoutAnOffer)
{
    AddTiles(1);
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(ui.Shown.empty());
}

TEST_F(MainWindow, EveryFrameAndTheFileListLieInsideTheWindow)
{
    const QRect area = form.centralWidget()->rect();
    for (int tab = 1; tab <= 3; ++tab) {
        SelectTab(tab);
        for (QWidget* control : form.centralWidget()->findChildren<QWidget*>()) {
            if (!control->isVisible() || control->parentWidget() != form.centralWidget())
                continue;
            EXPECT_TRUE(area.contains(control->geometry()))
                << control->objectName().toStdString() << " on tab " << tab;
        }
    }
    const QWidget* list = List();
    const QRect inWindow(list->mapTo(form.centralWidget(), QPoint(0, 0)), list->size());
    EXPECT_TRUE(area.contains(inWindow));
}

TEST_F(MainWindow, AFileIsLoadedOnlyWhenTheUserChoosesIt)
{
    files.Put("/c/a.bmp", MakeBmp(TestPicture(96, 72, 8, 1)));
    files.Put("/c/b.bmp", MakeBmp(TestPicture(96, 72, 8, 2)));
    ClickDrive(form, "Work (C:)");
    // The focus arrives at the list by Tab: its first row is current, but nobody chose it.
    auto* tree = Find<QTreeWidget>("DirTree");
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Tab);
    ASSERT_TRUE(List()->hasFocus());
    EXPECT_EQ(form.Assembler().CurrentTile(), ImageData{});
    // An arrow key chooses the next entry, which loads it.
    QTest::keyClick(List(), Qt::Key_Down);
    EXPECT_EQ(form.Assembler().CurrentTile(), TestPicture(96, 72, 8, 2));
    QTest::keyClick(List(), Qt::Key_Up);
    EXPECT_EQ(form.Assembler().CurrentTile(), TestPicture(96, 72, 8, 1));
    // Shift+Tab away and back: nothing new is loaded either.
    QTest::keyClick(List(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(form.Assembler().CurrentTile(), TestPicture(96, 72, 8, 1));
    EXPECT_TRUE(ui.Shown.empty());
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

TEST_F(MainWindow, EveryMenuOpensFromTheKeyboard)
{
    const struct
    {
        QKeySequence keys;
        const char* menu;
    } cases[] = {
        {QKeySequence(Qt::ALT | Qt::Key_F), "mnuFile"},
        {QKeySequence(Qt::ALT | Qt::Key_T), "mnuTile"},
        {QKeySequence(Qt::ALT | Qt::Key_H), "mnuHelp"},
        {QKeySequence(Qt::Key_F10), "mnuFile"},
    };
    for (const auto& c : cases) {
        QTest::keySequence(&form, c.keys);
        QMenu* menu = Find<QMenu>(c.menu);
        EXPECT_TRUE(menu->isVisible()) << c.menu;
        menu->close();
    }
    SelectTab(2);
    QTest::keySequence(&form, QKeySequence(Qt::ALT | Qt::Key_S));
    EXPECT_TRUE(Find<QMenu>("mnuTileset")->isVisible());
    Find<QMenu>("mnuTileset")->close();
}

TEST_F(MainWindow, TheViewerShowsWhatTheReaderReadsAndFitsItBothWays)
{
    SelectTab(3);
    auto* viewer = Find<QLabel>("imgViewer");
    const ImageData wide = TestPicture(1056, 504, 8);
    Load(wide);
    // 1056 x 504 fits at 40 %, inside the frame, not at full size cut off on both sides.
    EXPECT_EQ(viewer->size(), QSize(422, 202));
    EXPECT_GE(viewer->x(), 0);
    EXPECT_TRUE(ui.Shown.empty());

    // A top-down tileset: shown upright at its real height.
    ImageData upright = TestPicture(288, 216, 8, 4);
    for (int y = 0; y < 8; ++y) // a corner of one colour, whatever the stretch to the frame
        std::fill_n(upright.Pixels.begin() + y * 288, 8, upright.Pixels[0]);
    files.Put("/c/top.bmp", MakeBmp(upright, {.TopDown = true}));
    ClickDrive(form, "Work (C:)");
    ClickFile(form, "top.bmp");
    EXPECT_EQ(viewer->size(), QSize(288, 216));
    const QImage shown = viewer->pixmap().toImage();
    const RGBQUAD& corner = upright.Palette[upright.Pixels[0]];
    EXPECT_EQ(shown.pixel(0, 0), qRgb(corner.rgbRed, corner.rgbGreen, corner.rgbBlue));
    EXPECT_TRUE(ui.Shown.empty());

    // A tileset cut short: the reader refuses it, so it is a picture that cannot be loaded.
    files.Put("/c/cut.bmp", MakeBmp(TestPicture(288, 216, 8, 5), {.TruncateTo = 5000}));
    ClickDrive(form, "Work (C:)");
    ClickFile(form, "cut.bmp");
    EXPECT_EQ(ui.Shown,
              (std::vector<ShownMessage>{{"Unknown Error", "Quorvant", Buttons::Ok, Icon::None}}));
    EXPECT_EQ(viewer->pixmap().toImage().pixel(0, 0), shown.pixel(0, 0)); // the picture before
}

// The workshop: the zoom view's cells, by a click at their middle.
QPoint CellCentre(int column, int row)
{
    return QPoint(column * 96 + 48, row * 72 + 36);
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
    const std::vector<ImageData> before = TileModule::TilesOf(form.Assembler().Grid());
    Bar("HScroll1")->setValue(0);
    Bar("VScroll1")->setValue(2);
    QTest::mouseClick(Picture("Picture2"), Qt::LeftButton, {}, CellCentre(0, 1)); // tile 1
    QTest::keyClick(Picture("Picture2"), Qt::Key_Delete);
    std::vector<ImageData> expected = before;
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(TileModule::TilesOf(form.Assembler().Grid()), expected);
    EXPECT_EQ(form.Assembler().Grid().LastColumn, 1);
    EXPECT_EQ(form.Assembler().Grid().RowsInLastColumn, 1);
    // The bars as the last of 13 adds leaves them.
    EXPECT_EQ(Bar("HScroll1")->maximum(), 1);
    EXPECT_EQ(Bar("HScroll1")->value(), 1);
    EXPECT_EQ(Bar("VScroll1")->maximum(), 12);
    EXPECT_EQ(Bar("VScroll1")->value(), 1);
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

TEST_F(MainWindow, ReplaceAndMoveChangeTheSelectedTile)
{
    AddTiles(3);
    auto* zoom = Picture("Picture2");
    Bar("VScroll1")->setValue(2); // rows 0 to 2 in view
    QTest::mouseClick(zoom, Qt::LeftButton, {}, CellCentre(0, 0));
    std::vector<ImageData> tiles = TileModule::TilesOf(form.Assembler().Grid());
    QTest::keySequence(&form, QKeySequence(Qt::CTRL | Qt::Key_Down)); // the first moves later
    std::swap(tiles[0], tiles[1]);
    EXPECT_EQ(TileModule::TilesOf(form.Assembler().Grid()), tiles);
    EXPECT_EQ(zoom->Frame(), QRect(0, 72, 96, 72)); // the selection moved with it
    Load(TestPicture(96, 72, 8, 77));
    Entry("mnuReplace")->trigger();
    ImageData replaced = TestPicture(96, 72, 8, 77);
    TileModule::AssemblerState grid = form.Assembler().Grid(); // the rule reads the key colour
    TileModule::ApplyKeyColour(grid, replaced);
    EXPECT_EQ(form.Assembler().Grid().TileGrid[0].Tiles[1].Pixels, replaced.Pixels);
    EXPECT_EQ(form.Assembler().Grid().TileGrid[0].Tiles[1].Palette, replaced.Palette);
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
        std::vector<std::vector<ImageData>> states = {{}};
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
                states.push_back(TileModule::TilesOf(w.Assembler().Grid()));
                ++at;
                if (*step == 'c')
                    saved = at;
            }
            if (*step == 's')
                saved = at;
            EXPECT_EQ(TileModule::TilesOf(w.Assembler().Grid()), states[at]) << step - sequence;
            EXPECT_EQ(w.Assembler().Document().IsModified(), at != saved) << step - sequence;
        }
    }
}

TEST_F(MainWindow, UndoAndRedoHaveTheirKeys)
{
    AddTiles(2);
    const auto two = TileModule::TilesOf(form.Assembler().Grid());
    QTest::keySequence(&form, QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(form.Assembler().Grid().TileCount(), 1);
    QTest::keySequence(&form, QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_TRUE(form.Assembler().Grid().Empty());
    EXPECT_FALSE(form.Assembler().Document().IsModified()); // back where the session started
    QTest::keySequence(&form, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    QTest::keySequence(&form, QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(TileModule::TilesOf(form.Assembler().Grid()), two);
    EXPECT_TRUE(form.Assembler().Document().IsModified());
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
    EXPECT_EQ(ui.Shown.back().Buttons, Buttons::YesNo);
    EXPECT_EQ(form.Assembler().Grid().TileCount(), 14);
    EXPECT_FALSE(form.Assembler().Document().IsModified());
    EXPECT_EQ(form.Assembler().Zoom().ViewColumn, 0);
    ui.SaveNames = {"/c/again.bmp"};
    Button("cmdSave")->click();
    EXPECT_EQ(files.Bytes("/c/again.bmp"), files.Bytes("/c/made.bmp"));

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
    ImageData composed;
    Platform::NoProgress quiet;
    TileModule::ComposeReport report;
    TileModule::ComposeTileset(form.Assembler().Grid(), composed, quiet, &report);
    // Cell (1, 0), the 13th tile, and (1, 1), a fill cell, as the save writes them.
    for (int y = 0; y < 144; y += 7)
        for (int x = 96; x < 192; x += 5) {
            const RGBQUAD& e = composed.Palette[composed.Pixels[std::size_t(y) * 192 + x]];
            ASSERT_EQ(zoom->GetPixel(x, y), e.rgbRed + 256 * e.rgbGreen + 65536 * e.rgbBlue)
                << x << ", " << y;
        }
    const QString line = Find<QLabel>("lblSavedColours")->text();
    EXPECT_TRUE(line.startsWith(QString::number(report.PixelsChanged) +
                                " pixels change colour in the save; the largest change is " +
                                QString::number(report.LargestChange)))
        << line.toStdString();
    EXPECT_TRUE(Find<QLabel>("lblKeyColour")->isVisible());
    Entry("mnuShowSaved")->trigger(); // off: the tiles in their own colours again
    EXPECT_EQ(zoom->Image(), tiles);
    EXPECT_FALSE(Find<QLabel>("lblSavedColours")->isVisible());
}

// The window on real folders, for what only a real disk shows: links, and the files a rip
// must leave alone.
class WindowOnDisk : public ::testing::Test
{
protected:
    TestSupport::TempFolder dir;
    Platform::MachineFileSystem files;
    Fakes::ScriptedUserInterface ui;
    Platform::TableDrives drives;
    std::unique_ptr<Form1> form;

    void SetUp() override
    {
        std::filesystem::create_directories(dir.Path() / "c/Maps");
        drives.Set('C', {dir / "c", Platform::DriveKind::Fixed, "WORK DISK"});
        Put("c/Maps/a.bmp", MakeBmp(TestPicture(96, 72, 8)));
        Put("c/Maps/d.bmp", MakeBmp(TestPicture(1056, 864, 8)));
        Put("c/Maps/f.bmp", MakeBmp(TestPicture(288, 72, 8)));
        Put("c/Maps/grass1.bmp", MakeBmp(TestPicture(288, 144, 8)));
        form = std::make_unique<Form1>(files, drives, ui, 15.0);
        form->show();
        auto* tree = form->findChild<QTreeWidget*>("DirTree");
        QTreeWidgetItem* drive = tree->topLevelItem(0);
        drive->setExpanded(true);
        QTreeWidgetItem* maps = drive->child(0);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(maps).center());
    }
    void Put(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::vector<std::uint8_t> Bytes(const std::string& name)
    {
        std::ifstream in(dir / name, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    void Click(const std::string& name) { ClickFile(*form, name); }
    template<typename T> T* Find(const char* name) { return form->findChild<T*>(name); }
};

TEST_F(WindowOnDisk, ClickingAFileLoadsItForTheTab)
{
    EXPECT_EQ(form->File1().Folder(), "C:\\Maps");
    Click("a.bmp");
    EXPECT_EQ(form->Assembler().CurrentTile(), TestPicture(96, 72, 8));
    EXPECT_TRUE(Find<QAction>("mnuFlip")->isEnabled());
    const ImageData& tile = form->Assembler().CurrentTile();
    const RGBQUAD& entry = tile.Palette[tile.Pixels[5 * 96 + 5]];
    EXPECT_EQ(Find<PictureBox>("pbxTilePreview")->GetPixel(5, 5),
              entry.rgbRed + 256 * entry.rgbGreen + 65536 * entry.rgbBlue);

    SelectTab(*form, 2);
    Click("f.bmp"); // 288 x 72
    EXPECT_EQ(form->Ripper().RipSource().Width, 288);
    EXPECT_TRUE(Find<QAction>("mnuRip")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("cmdRip")->isEnabled());
    SelectTab(*form, 1);
    SelectTab(*form, 2);
    EXPECT_FALSE(Find<QAction>("mnuRip")->isEnabled()); // 72 is below 96
    EXPECT_FALSE(Find<QPushButton>("cmdRip")->isEnabled());

    SelectTab(*form, 3);
    Click("d.bmp"); // 1056 x 864: shown at 40 %
    auto* viewer = Find<QLabel>("imgViewer");
    EXPECT_TRUE(viewer->isVisibleTo(form.get()));
    EXPECT_EQ(viewer->size(), QSize(422, 346));
    EXPECT_FALSE(viewer->pixmap().isNull());
    EXPECT_TRUE(ui.Shown.empty());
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

TEST_F(WindowOnDisk, SavingOntoALinkedTilesetKeepsTheLink)
{
    Put("c/real.bmp", {'o', 'l', 'd'});
    std::filesystem::create_symlink(dir.Path() / "c/real.bmp", dir.Path() / "c/Maps/link.bmp");
    Click("a.bmp");
    Find<QPushButton>("cmdAdd")->click();
    ui.SaveNames = {dir / "c/Maps/link.bmp"};
    Find<QPushButton>("cmdSave")->click();
    EXPECT_EQ(ui.Shown.back().Text, "File saved.");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "c/Maps/link.bmp"));
    EXPECT_EQ(Bytes("c/real.bmp").size(), 54u + 1024 + 96 * 72);
    EXPECT_EQ(ui.SaveDialogFolders, (std::vector<std::string>{dir / "c/Maps"}));
}

// Files dragged from a file manager and dropped on `target`, through Qt's own events.
void Drop(QWidget* target, const std::vector<std::string>& paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& path : paths)
        urls.append(QUrl::fromLocalFile(QString::fromStdString(path)));
    data.setUrls(urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

TEST_F(WindowOnDisk, DroppedFilesAreAddedOrLoadedAsTheirPlaceSays)
{
    Put("t1.bmp", MakeBmp(TestPicture(96, 72, 8, 1)));
    Put("t2.bmp", MakeBmp(TestPicture(96, 72, 24, 2)));
    Put("big.bmp", MakeBmp(TestPicture(288, 144, 8, 3)));
    Put("notes.txt", {'h', 'i'});
    // Onto the zoom view: the tiles in the order given; the rest named in one message.
    Drop(Find<PictureBox>("Picture2"),
         {dir / "t2.bmp", dir / "big.bmp", dir / "t1.bmp", dir / "notes.txt"});
    const std::vector<ImageData> expected = TileModule::TilesOf(
        TestSupport::GridOf({TestPicture(96, 72, 24, 2), TestPicture(96, 72, 8, 1)}));
    EXPECT_EQ(TileModule::TilesOf(form->Assembler().Grid()), expected);
    ASSERT_EQ(ui.Shown.size(), 1u);
    EXPECT_EQ(ui.Shown[0].Text, "These files are not 96 x 72 tiles of 8 or 24 bits and were not "
                                "added:\n" +
                                    dir / "big.bmp" + "\n" + dir / "notes.txt");
    EXPECT_TRUE(form->Assembler().Document().IsModified());
    EXPECT_EQ(form->Assembler().CurrentTile(), ImageData{}); // the current tile is not touched
    EXPECT_EQ(Find<QScrollBar>("VScroll1")->maximum(), 2);

    // Onto the preview: the first file becomes the current tile.
    Drop(Find<PictureBox>("pbxTilePreview"), {dir / "t1.bmp", dir / "t2.bmp"});
    EXPECT_EQ(form->Assembler().CurrentTile(), TestPicture(96, 72, 8, 1));
    EXPECT_TRUE(Find<QAction>("mnuFlip")->isEnabled());

    // A tileset onto the Ripper's tab loads as a click on it would, and onto the Viewer's.
    SelectTab(*form, 2);
    Drop(Find<QGroupBox>("FrFrame(2)"), {dir / "big.bmp"});
    EXPECT_EQ(form->Ripper().RipSource(), TestPicture(288, 144, 8, 3));
    EXPECT_TRUE(Find<QPushButton>("cmdRip")->isEnabled());
    SelectTab(*form, 3);
    Drop(Find<QGroupBox>("FrFrame(3)"), {dir / "big.bmp"});
    EXPECT_EQ(Find<QLabel>("imgViewer")->size(), QSize(288, 144));
    EXPECT_EQ(ui.Shown.size(), 1u);
}

// As on a 192-dpi screen: these run on their own with QT_SCALE_FACTOR=2, beside the layout
// tests of the window, and are left out of the run at the usual scale.
class AtTwiceTheScale : public MainWindow
{
protected:
    void SetUp() override { ASSERT_EQ(form.devicePixelRatioF(), 2.0); }
};

TEST_F(AtTwiceTheScale, TilesAreDrawnAsWholePixels)
{
    Load(TestPicture(96, 72, 24, 7));
    Button("cmdAdd")->click();
    for (const char* name : {"Picture2", "pbxTilePreview"}) {
        PictureBox* box = Picture(name);
        const QImage drawn = box->grab().toImage();
        ASSERT_EQ(drawn.size(), box->size() * 2) << name;
        // Every screen pixel of the tile is the colour of the picture pixel it belongs to.
        for (int y = 0; y < 72 * 2; ++y)
            for (int x = 0; x < 96 * 2; ++x)
                ASSERT_EQ(drawn.pixel(x, y), box->Image().pixel(x / 2, y / 2))
                    << name << " at " << x << "," << y;
    }
}

TEST_F(AtTwiceTheScale, TheViewerUsesTheScreensPixelsAndKeepsTheColoursUnblurred)
{
    SelectTab(3);
    auto* viewer = Find<QLabel>("imgViewer");
    const ImageData tileset = TestPicture(288, 216, 8, 3);
    Load(tileset);
    const QPixmap shown = viewer->pixmap();
    EXPECT_EQ(shown.devicePixelRatio(), 2.0);
    EXPECT_EQ(shown.size(), viewer->contentsRect().size() * 2);
    // Enlarged, no pixel is a blend of its neighbours: each is a colour of the palette.
    std::set<QRgb> palette;
    for (const RGBQUAD& entry : tileset.Palette)
        palette.insert(qRgb(entry.rgbRed, entry.rgbGreen, entry.rgbBlue));
    const QImage image = shown.toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_TRUE(palette.count(image.pixel(x, y))) << x << "," << y;
}

} // namespace

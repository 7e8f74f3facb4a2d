#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "app/form1.h"
#include "assembler/composition.h"
#include "assembler/tile_grid.h"
#include "image/bmp_file.h"
#include "image/image_effects.h"
#include "image/tile_image.h"
#include "platform/memory_surface.h"
#include "ripper/rip_tiles.h"
#include "tests/fakes/memory_file_system.h"
#include "tests/fakes/scripted_user_interface.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/composition_oracle.h"

namespace {

using Fakes::ShownMessage;
using Platform::Answer;
using Platform::Buttons;
using Platform::Icon;
using TestSupport::TestPicture;

const std::string kExitOffer = "You really otta save your set before you exit the Quorvant...";

class MainWindow : public ::testing::Test
{
protected:
    Fakes::MemoryFileSystem files;
    Fakes::ScriptedUserInterface ui;
    Platform::TableDrives drives; // no drives: the tree stays empty
    Form1 form{files, drives, ui, 15.0};

    // A tile loaded on the Assembler tab, as a click in the file list leaves it.
    void Load(const ImageData& tile)
    {
        if (form.lstFiles->count() == 0)
            form.lstFiles->addItem("a.bmp");
        form.CurrentTile = tile;
        form.pbxTilePreview->Clear();
        TileModule::DrawImage(*form.pbxTilePreview, tile);
        form.EnableEffects(true);
    }
    void AddTiles(int count)
    {
        for (int i = 0; i < count; ++i) {
            Load(TestPicture(96, 72, i % 3 == 2 ? 24 : 8, i + 1));
            form.cmdAdd->click();
        }
    }
    bool Shown(QMenu* menu) { return menu->menuAction()->isVisible(); }
};

TEST_F(MainWindow, LoadsWithItsCaptionSizeAndAssemblerMenus)
{
    EXPECT_EQ(form.windowTitle(), "Quorvant - eat 'em up, yum!");
    EXPECT_EQ(form.size(), QSize(682, 578));
    EXPECT_EQ(form.Picture2->size(), QSize(288, 216));
    EXPECT_EQ(form.pbxTilePreview->size(), QSize(96, 72));
    EXPECT_EQ(form.HScroll1->geometry().top(), form.Picture2->geometry().bottom() + 1);
    EXPECT_EQ(form.VScroll1->geometry().left(), form.Picture2->geometry().right() + 1);
    EXPECT_EQ(form.cmdRip->text(), "\"Rip that sucker to pieces!\"");
    EXPECT_EQ(form.tsTabStrip->count(), 3);
    EXPECT_EQ(form.tsTabStrip->tabToolTip(1), "Rip individual tiles from an existing tileset");
    const struct
    {
        QAction* entry;
        const char* caption;
        const char* shortcut;
    } entries[] = {
        {form.mnuSetClear, "Clear &Tileset", "Ctrl+T"},
        {form.mnuSave, "S&ave Tileset", "Ctrl+S"},
        {form.mnuExit, "&Exit", "Ctrl+E"},
        {form.mnuFlip, "Flip Tile", ""},
        {form.mnuMirror, "Mirror Image", ""},
        {form.mnuNegative, "Negative", ""},
        {form.mnuRip, "Rip tiles", ""},
        {form.mnuAbout, "A&bout", "Ctrl+B"},
        {form.mnuNotes, "&Notes", "Ctrl+N"},
    };
    for (const auto& e : entries) {
        EXPECT_EQ(e.entry->text(), e.caption);
        EXPECT_EQ(e.entry->shortcut(), QKeySequence(e.shortcut)) << e.caption;
    }
    const std::pair<QMenu*, const char*> menus[] = {{form.mnuFile, "File"},
                                                    {form.mnuTile, "Tile Effects"},
                                                    {form.mnuTileset, "Tileset"},
                                                    {form.mnuHelp, "Help"}};
    for (auto [menu, title] : menus)
        EXPECT_EQ(menu->title(), title);
    EXPECT_FALSE(form.mnuSetClear->isEnabled());
    EXPECT_FALSE(form.mnuSave->isEnabled());
    EXPECT_FALSE(form.mnuFlip->isEnabled());
    EXPECT_FALSE(form.mnuRip->isEnabled());
    EXPECT_TRUE(Shown(form.mnuTile));
    EXPECT_FALSE(Shown(form.mnuTileset));
    EXPECT_FALSE(form.FrFrame[2]->isVisibleTo(&form));
    EXPECT_FALSE(form.pbProgress->isVisibleTo(&form));
    EXPECT_FALSE(form.TilesetDirty);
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
        EXPECT_EQ(form.HScroll1->maximum(), c.hMax) << c.tiles;
        EXPECT_EQ(form.HScroll1->value(), c.hValue) << c.tiles;
        EXPECT_EQ(form.VScroll1->maximum(), c.vMax) << c.tiles;
        EXPECT_EQ(form.VScroll1->value(), c.vValue) << c.tiles;
        EXPECT_EQ(form.Assembler().ViewColumn, c.viewColumn) << c.tiles;
        EXPECT_EQ(form.Assembler().ViewRow, c.viewRow) << c.tiles;
        EXPECT_TRUE(form.mnuSave->isEnabled());
        EXPECT_TRUE(form.mnuSetClear->isEnabled());
        EXPECT_TRUE(form.TilesetDirty);
    }
    ASSERT_EQ(ui.Shown.size(), 1u); // the 133rd tile: the grid is full
    EXPECT_EQ(ui.Shown[0].Title, "Capt'n, she can't take no more...");
    EXPECT_EQ(form.Assembler().TileCount(), 132);
}

TEST_F(MainWindow, TheViewShowsTheCellsTheBarsChoose)
{
    AddTiles(13);
    form.HScroll1->setValue(0);
    form.VScroll1->setValue(12); // rows 10 and 11 of column 0, then 12 is past the column
    const auto& grid = form.Assembler().TileGrid;
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 96; ++x)
            ASSERT_EQ(form.Picture2->GetPixel(x, y),
                      TileModule::PixelColour(grid[0].Tiles[10],
                                              (y * 96 + x) * (grid[0].Tiles[10].BitCount / 8)));
    EXPECT_EQ(form.Picture2->GetPixel(100, 0), form.Picture2->BackColour()); // column 1 row 10
}

TEST_F(MainWindow, AddingWithAnEmptyFileListOnlyMarksTheTilesetChanged)
{
    form.CurrentTile = TestPicture(96, 72, 8);
    form.cmdAdd->click();
    EXPECT_TRUE(form.Assembler().Empty());
    EXPECT_EQ(form.VScroll1->maximum(), 0);
    EXPECT_FALSE(form.mnuSave->isEnabled());
    EXPECT_TRUE(form.TilesetDirty);
    EXPECT_TRUE(ui.Shown.empty());
}

TEST_F(MainWindow, AddingBeforeAnyTileIsLoadedChangesNothingInTheGrid)
{
    form.lstFiles->addItem("a.bmp");
    form.cmdAdd->click();
    EXPECT_TRUE(form.Assembler().Empty());
    EXPECT_TRUE(ui.Shown.empty());
}

TEST_F(MainWindow, ClearEmptiesTheGridAndTheMenusFollowTheTabs)
{
    AddTiles(13);
    form.RipSource = TestPicture(288, 144, 8);
    form.SelectTab(2); // the rip commands on
    form.SelectTab(1);
    form.mnuSetClear->trigger();
    EXPECT_TRUE(form.Assembler().Empty());
    EXPECT_FALSE(form.TilesetDirty);
    for (QScrollBar* bar : {form.HScroll1, form.VScroll1}) {
        EXPECT_EQ(bar->maximum(), 0);
        EXPECT_EQ(bar->value(), 0);
    }
    for (QAction* entry : {form.mnuSave, form.mnuSetClear, form.mnuRip, form.mnuFlip,
                           form.mnuMirror, form.mnuNegative})
        EXPECT_FALSE(entry->isEnabled()) << entry->text().toStdString();
    EXPECT_FALSE(form.cmdRip->isEnabled());
    EXPECT_EQ(form.Picture2->GetPixel(10, 10), ButtonFaceColour());
    EXPECT_EQ(form.CurrentTile.Pixels, TestPicture(96, 72, 8, 13).Pixels); // the tile stays

    form.SelectTab(1); // a tile is still loaded: the effects come back, Save does not
    EXPECT_TRUE(form.mnuFlip->isEnabled());
    EXPECT_FALSE(form.mnuSave->isEnabled());
}

TEST_F(MainWindow, ClicksWheelAndKeysOnTheTabStripAllRunTheTabSelection)
{
    form.show();
    QTest::mouseClick(form.tsTabStrip, Qt::LeftButton, {}, form.tsTabStrip->tabRect(1).center());
    EXPECT_EQ(form.SelectedTab(), 2);
    EXPECT_TRUE(form.FrFrame[2]->isVisible());
    EXPECT_TRUE(Shown(form.mnuTileset));
    form.tsTabStrip->setCurrentIndex(2); // as the wheel or an arrow key does
    EXPECT_TRUE(form.FrFrame[3]->isVisible());
    EXPECT_FALSE(form.FrFrame[2]->isVisible());
    EXPECT_FALSE(Shown(form.mnuTileset));
}

TEST_F(MainWindow, EachTabShowsItsFrameAndMenus)
{
    AddTiles(1);
    form.RipSource = TestPicture(288, 72, 8);
    form.SelectTab(2);
    EXPECT_TRUE(form.FrFrame[2]->isVisibleTo(&form));
    EXPECT_FALSE(form.FrFrame[1]->isVisibleTo(&form));
    EXPECT_EQ(form.FrFrame[2]->geometry(), QRect(200, 56, 473, 513));
    EXPECT_FALSE(Shown(form.mnuTile));
    EXPECT_TRUE(Shown(form.mnuTileset));
    EXPECT_FALSE(form.mnuSave->isEnabled());
    EXPECT_FALSE(form.mnuRip->isEnabled()); // 72 is below 96
    EXPECT_FALSE(form.cmdRip->isEnabled());
    form.RipSource = TestPicture(288, 144, 8);
    form.SelectTab(2);
    EXPECT_TRUE(form.mnuRip->isEnabled());
    EXPECT_TRUE(form.cmdRip->isEnabled());

    form.SelectTab(1);
    EXPECT_TRUE(form.mnuSave->isEnabled());
    form.SelectTab(3);
    EXPECT_FALSE(Shown(form.mnuTile));
    EXPECT_FALSE(Shown(form.mnuTileset));
    EXPECT_TRUE(form.mnuSave->isEnabled()); // kept from tab 1
    EXPECT_TRUE(form.FrFrame[3]->isVisibleTo(&form));
}

TEST_F(MainWindow, EachEffectChangesTheTileAndRepaintsThePreview)
{
    AddTiles(1); // a grid with a key colour, so the negative's key-colour rule has work to do
    const struct
    {
        QAction* entry;
        std::function<void(ImageData&)> effect;
    } effects[] = {
        {form.mnuFlip, modImageEffects::FlipVertical},
        {form.mnuMirror, modImageEffects::MirrorImage},
        {form.mnuNegative,
         [&](ImageData& tile) {
             modImageEffects::NegativeImage(tile);
             tile.Palette[tile.Pixels[0]] = TileModule::ColourToQuad(form.Assembler().KeyColour);
         }},
    };
    for (const auto& e : effects) {
        const ImageData tile = TestPicture(96, 72, 8, 7);
        Load(tile);
        e.entry->trigger();
        ImageData expected = tile;
        e.effect(expected);
        EXPECT_EQ(form.CurrentTile, expected) << e.entry->text().toStdString();
        Platform::MemorySurface drawn(96, 72);
        TileModule::DrawImage(drawn, expected);
        for (int y = 0; y < 72; ++y)
            for (int x = 0; x < 96; ++x)
                ASSERT_EQ(form.pbxTilePreview->GetPixel(x, y), drawn.GetPixel(x, y));
    }

    form.CurrentTile = ImageData{}; // effects on an empty tile do nothing, and do not fail
    for (const auto& e : effects)
        e.entry->trigger();
    EXPECT_EQ(form.CurrentTile, ImageData{});
    EXPECT_TRUE(ui.Shown.empty());
}

TEST_F(MainWindow, SavingShowsProgressAndWritesTheComposedTileset)
{
    AddTiles(13);
    std::vector<QString> stages;
    bool disabledWhileComposing = true;
    bool progressShownMeanwhile = true;
    QObject::connect(form.frmStatus, &FrmStatus::stageChanged, [&](const QString& stage) {
        stages.push_back(stage);
        disabledWhileComposing &= !form.isEnabled();
        progressShownMeanwhile &= form.frmStatus->isVisible();
    });
    ui.SaveNames = {"C:\\set.bmp"};
    form.CurrentHostFolder = "C:\\maps";
    form.cmdSave->click();
    EXPECT_EQ(stages, (std::vector<QString>{"Initializing Tileset",
                                            "Initialization complete.  Assembling Tileset.",
                                            "Final processing..."}));
    EXPECT_TRUE(disabledWhileComposing);
    EXPECT_TRUE(progressShownMeanwhile);
    EXPECT_TRUE(form.isEnabled());
    EXPECT_FALSE(form.frmStatus->isVisible());
    EXPECT_EQ(form.frmStatus->pbProgress->maximum(), 192 * 864);
    EXPECT_EQ(form.frmStatus->pbProgress->value(), 192 * 864);
    EXPECT_EQ(ui.SaveDialogFolders, (std::vector<std::string>{"C:\\maps"}));
    EXPECT_EQ(ui.Shown,
              (std::vector<ShownMessage>{{"File saved.", "Quorvant", Buttons::Ok, Icon::None}}));
    EXPECT_FALSE(form.TilesetDirty);
    ImageData written;
    modFileBMP::ReadBitmap("C:\\set.bmp", written, files, ui);
    ImageData expected = TestSupport::ComposeExhaustively(form.Assembler());
    modImageEffects::FlipVertical(expected);
    EXPECT_EQ(written, expected);
}

TEST_F(MainWindow, RippingWritesTheTilesWithTheBarShownMeanwhile)
{
    form.RipSource = TestPicture(288, 144, 8);
    form.SelectTab(2);
    ui.SaveNames = {"C:\\t.bmp"};
    bool shownMeanwhile = true;
    QObject::connect(form.pbProgress, &QProgressBar::valueChanged, [&](int tiles) {
        if (tiles > 0) // the bar is set to 0 before it is shown
            shownMeanwhile &= form.pbProgress->isVisible();
    });
    form.show();
    form.cmdRip->click();
    EXPECT_TRUE(shownMeanwhile);
    Fakes::MemoryFileSystem core;
    Ripper::RipTiles(form.RipSource, "C:\\t.bmp", core, [](std::int16_t) {});
    for (int n = 1; n <= 6; ++n) {
        const std::string name = "C:\\t" + std::to_string(n) + ".bmp";
        EXPECT_EQ(files.Bytes(name), core.Bytes(name)) << n;
    }
    EXPECT_EQ(form.pbProgress->maximum(), 6);
    EXPECT_FALSE(form.pbProgress->isVisible());
    EXPECT_EQ(ui.Shown.back().Text,
              "Tiles Ripped.  You may want to inspect them to delete empties.");
    form.mnuRip->trigger(); // the menu entry runs the same command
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
        Form1 window(files, drives, user, 15.0);
        window.lstFiles->addItem("a.bmp");
        window.CurrentTile = TestPicture(96, 72, 8);
        window.cmdAdd->click();
        window.SelectTab(c.tab);
        window.TilesetDirty = c.dirty;
        user.Answers = {c.answer};
        // Through the control the user would use on that tab.
        if (c.tab == 1)
            EXPECT_THROW(window.cmdDone->click(), Fakes::ProgramEnded);
        else if (c.tab == 2)
            EXPECT_THROW(window.cmdDoneRip->click(), Fakes::ProgramEnded);
        else
            EXPECT_THROW(window.mnuExit->trigger(), Fakes::ProgramEnded);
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

} // namespace

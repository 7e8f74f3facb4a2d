#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

#include "app/commands/workshop.h"
#include "assembler/grid_edit.h"
#include "assembler/tile_grid.h"
#include "tests/support/bmp_builder.h"

namespace {

using namespace TileModule;
using TestSupport::TestPicture;
using What = WorkshopNotice::What;

// A workshop of `count` tiles that notes every notice it sends.
class WorkshopTest : public ::testing::Test
{
protected:
    Workshop workshop;
    std::vector<WorkshopNotice> notices;

    void SetUp() override
    {
        workshop.SetListener([this](const WorkshopNotice& notice) { notices.push_back(notice); });
    }
    void Fill(int count)
    {
        std::vector<ImageData> tiles;
        for (int n = 0; n < count; ++n)
            tiles.push_back(TestPicture(96, 72, 8, n + 1));
        workshop.AddTiles(tiles);
        notices.clear();
    }
    std::vector<ImageData> Tiles() const { return TilesOf(workshop.Grid()); }
};

// The table is the one place the Edit and Tile entries stand: every row has its own id and
// object name, and no two rows share a key.
TEST(WorkshopTable, EveryRowIsWholeAndNoKeyServesTwoCommands)
{
    std::set<CommandId> ids;
    std::set<std::string> names, keys;
    for (const WorkshopCommand& row : Workshop::Commands()) {
        SCOPED_TRACE(row.Name);
        EXPECT_TRUE(ids.insert(row.Id).second);
        EXPECT_TRUE(names.insert(row.Name).second);
        const std::string menu = row.Menu;
        EXPECT_TRUE(menu == "Edit" || menu == "Tile");
        EXPECT_TRUE(row.Enabled && row.Run);
        for (const char* key : row.Shortcuts)
            EXPECT_TRUE(keys.insert(key).second) << key;
        EXPECT_EQ(&Workshop::Command(row.Id), &row);
    }
    // The window's own keys and the other tabs' are not taken.
    for (const char* theirs : {"Ctrl+O", "Ctrl+T", "Ctrl+S", "Ctrl+E", "Ctrl+B", "Ctrl+N", "Ctrl+0",
                               "Ctrl+1", "Ctrl+2", "Ctrl+G", "Ctrl+Tab"})
        EXPECT_EQ(keys.count(theirs), 0u) << theirs;
}

// The README and the Notes tell every key of the table.
TEST(WorkshopTable, TheReadmeAndTheNotesTellEveryKey)
{
    for (const char* document : {"README.md", "assets/readMe.txt"}) {
        std::ifstream in(std::string(QUORVANT_SOURCE_DIR) + "/" + document);
        ASSERT_TRUE(in) << document;
        std::stringstream text;
        text << in.rdbuf();
        for (const WorkshopCommand& row : Workshop::Commands())
            for (std::string key : row.Shortcuts) {
                // As people write them.
                if (key == "Del")
                    key = "Delete";
                if (key == "Ins")
                    key = "Insert";
                EXPECT_NE(text.str().find(key), std::string::npos)
                    << document << " does not tell " << key << " (" << row.Name << ")";
            }
    }
}

TEST_F(WorkshopTest, TheSelectionEnablesItsCommandsAndTheHistoryUndoAndRedo)
{
    const auto enabled = [this] {
        std::vector<CommandId> on;
        for (const WorkshopCommand& row : Workshop::Commands())
            if (workshop.Enabled(row.Id))
                on.push_back(row.Id);
        return on;
    };
    EXPECT_EQ(enabled(),
              (std::vector<CommandId>{CommandId::ShowSavedColours, CommandId::MarkChangedPixels,
                                      CommandId::UsePalette}));
    Fill(3);
    workshop.LoadCurrentTile(TestPicture(96, 72, 8, 40), "t.bmp");
    workshop.Select(1);
    // All but Redo, and going back to the first tile's palette, which is in use.
    EXPECT_EQ(enabled().size(), Workshop::Commands().size() - 2);
    EXPECT_EQ(workshop.MenuText(CommandId::Undo), "&Undo Add Tiles");
    EXPECT_EQ(workshop.MenuText(CommandId::Redo), "&Redo");
    // A command that is off does nothing and tells nothing.
    notices.clear();
    EXPECT_EQ(workshop.Run(CommandId::Redo).Place, std::nullopt);
    EXPECT_TRUE(notices.empty());
}

// Each command changes the grid as its edit says, selects the place it touched (a moved tile
// where it went, and where it came back to when undone), and sends exactly one notice.
TEST_F(WorkshopTest, EachCommandTouchesItsPlaceAndSendsOneNotice)
{
    Fill(5);
    workshop.LoadCurrentTile(TestPicture(96, 72, 8, 50), "t.bmp");
    const struct
    {
        CommandId id;
        int select;
        int place;       // selected afterwards
        int undonePlace; // selected after Undo
        int count;       // tiles afterwards
    } cases[] = {
        {CommandId::Remove, 2, 2, 2, 4},      {CommandId::Replace, 2, 2, 2, 5},
        {CommandId::MoveEarlier, 2, 1, 2, 5}, {CommandId::MoveLater, 2, 3, 2, 5},
        {CommandId::Insert, 2, 2, 2, 6},      {CommandId::Duplicate, 2, 3, 3, 6},
        {CommandId::MoveLater, 4, 4, 4, 5}, // nothing after the last: no change
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Workshop::Command(c.id).Name + std::string(" at ") + std::to_string(c.select));
        const auto before = Tiles();
        workshop.Select(c.select);
        notices.clear();
        const CommandResult result = workshop.Run(c.id);
        EXPECT_EQ(workshop.Grid().TileCount(), c.count);
        EXPECT_EQ(workshop.Selected(), c.place);
        if (Tiles() == before) {
            EXPECT_TRUE(notices.empty());
            continue;
        }
        EXPECT_EQ(result.Place, c.place);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].Change, What::Edited);
        EXPECT_EQ(notices[0].Place, c.place);
        workshop.Run(CommandId::Undo);
        EXPECT_EQ(Tiles(), before);
        EXPECT_EQ(workshop.Selected(), c.undonePlace);
    }
}

TEST_F(WorkshopTest, RefusalsComeBackForTheWindowsBox)
{
    Fill(132);
    workshop.Select(0);
    workshop.LoadCurrentTile(TestPicture(96, 72, 8, 60), "t.bmp");
    for (CommandId id : {CommandId::Insert, CommandId::Duplicate}) {
        const CommandResult result = workshop.Run(id);
        ASSERT_TRUE(result.Refused);
        EXPECT_EQ(result.Refused->What, Refusal::Kind::GridFull);
    }
    // A tile read with a gap, or none at all: no tile goes in.
    workshop.LoadCurrentTile(TestPicture(96, 72, 8, 61), "gap.bmp",
                             Refusal{Refusal::Kind::Incomplete, "part of it could not be read"});
    EXPECT_EQ(workshop.Run(CommandId::Replace).Refused->What, Refusal::Kind::Incomplete);
    workshop.ForgetCurrentTile();
    EXPECT_EQ(workshop.Run(CommandId::Replace).Refused, std::nullopt);
    EXPECT_EQ(workshop.Grid().TileCount(), 132);
}

TEST_F(WorkshopTest, TheEffectsChangeTheCurrentTileAndTheSavedColoursFollowTheGrid)
{
    EXPECT_FALSE(workshop.Enabled(CommandId::Flip));
    const ImageData tile = TestPicture(96, 72, 8, 70);
    workshop.LoadCurrentTile(tile, "t.bmp");
    EXPECT_TRUE(workshop.Enabled(CommandId::Flip));
    notices.clear();
    workshop.Run(CommandId::Flip);
    workshop.Run(CommandId::Flip);
    EXPECT_EQ(workshop.CurrentTile(), tile);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1].Change, What::CurrentTile);

    Fill(2);
    workshop.Run(CommandId::ShowSavedColours);
    EXPECT_TRUE(workshop.ShowingSavedColours());
    EXPECT_EQ(workshop.SavedColours().Width, 96);
    EXPECT_EQ(workshop.SavedColours().Height, 144);
    workshop.AddCurrentTile();
    EXPECT_EQ(workshop.SavedColours().Height, 216); // composed anew after the change
    workshop.Clear();
    EXPECT_FALSE(workshop.EffectsOn());
    EXPECT_EQ(workshop.Selected(), std::nullopt);
    EXPECT_EQ(notices.back().Change, What::Cleared);
}

TEST_F(WorkshopTest, APaletteChosenIsWhatTheSaveComposesOntoUntilTheFirstTilesIsTakenBack)
{
    Fill(4);
    const ImageData firstTiles = workshop.SavedColours();
    std::vector<RGBQUAD> colours = {{0, 0, 0, 0}, {255, 255, 255, 0}, {0, 0, 255, 0}};
    EXPECT_TRUE(workshop.Checked(CommandId::UseFirstTilesPalette));
    EXPECT_EQ(workshop.Run(CommandId::UsePalette).Opens, CommandResult::Window::PaletteFile);
    workshop.UsePalette(colours, "three.gpl");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices.back().Change, What::View);
    EXPECT_FALSE(workshop.Checked(CommandId::UseFirstTilesPalette));
    EXPECT_EQ(workshop.PaletteName(), "three.gpl");
    EXPECT_TRUE(workshop.Document().IsModified());
    // Every pixel on one of the three colours, the rest of the 256 entries the first again.
    const ImageData& saved = workshop.SavedColours();
    ASSERT_EQ(saved.Palette.size(), 256u);
    EXPECT_EQ(std::vector<RGBQUAD>(saved.Palette.begin(), saved.Palette.begin() + 3), colours);
    EXPECT_EQ(saved.Palette[255], colours[0]);
    EXPECT_TRUE(std::all_of(saved.Pixels.begin(), saved.Pixels.end(),
                            [](std::uint8_t index) { return index < 3; }));
    EXPECT_FALSE(workshop.ChangesByTile().empty());
    // A step of its own: undone, the first tile's palette is back, and redone the chosen one.
    EXPECT_EQ(workshop.MenuText(CommandId::Undo), "&Undo Use Palette");
    workshop.Run(CommandId::Undo);
    EXPECT_EQ(workshop.SavedColours(), firstTiles);
    EXPECT_EQ(workshop.PaletteName(), "");
    workshop.Run(CommandId::Redo);
    EXPECT_EQ(workshop.PaletteName(), "three.gpl");
    workshop.Run(CommandId::UseFirstTilesPalette);
    EXPECT_EQ(workshop.SavedColours(), firstTiles);
    EXPECT_TRUE(workshop.Checked(CommandId::UseFirstTilesPalette));
    // Clear gives a new grid the first tile's palette.
    workshop.UsePalette(colours, "three.gpl");
    workshop.Clear();
    EXPECT_TRUE(workshop.Grid().ChosenPalette.empty());
}

TEST_F(WorkshopTest, TheReportsAndTheMarksFollowTheGrid)
{
    Fill(3);
    EXPECT_EQ(workshop.Run(CommandId::ColoursReport).Opens, CommandResult::Window::Colours);
    EXPECT_EQ(workshop.Run(CommandId::FindDuplicates).Opens, CommandResult::Window::Duplicates);
    EXPECT_TRUE(workshop.Duplicates().empty());
    notices.clear();
    workshop.Run(CommandId::MarkChangedPixels);
    EXPECT_TRUE(workshop.Checked(CommandId::MarkChangedPixels));
    EXPECT_EQ(notices.back().Change, What::View);
    // A tile with the key colour in its four corners, then the same mirrored.
    ImageData tile = TestPicture(96, 72, 8, 9);
    for (const std::size_t corner : {95, 71 * 96, 71 * 96 + 95})
        tile.Pixels[corner] = tile.Pixels[0];
    workshop.AddTiles({tile});
    workshop.LoadCurrentTile(tile, "tile.bmp");
    workshop.Run(CommandId::Mirror);
    workshop.AddCurrentTile();
    const std::vector<Duplicate> found = workshop.Duplicates();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(DescribeDuplicate(found[0]), "tile 5 is tile 4 mirrored");
    // A line chosen selects both tiles, the duplicate the current one.
    workshop.SelectTiles({4, 3}, 4);
    EXPECT_EQ(workshop.Selected(), 4);
    EXPECT_EQ(workshop.Selection(), (std::set<int>{3, 4}));
    // What a save changes is worked out again after an edit.
    const std::vector<TileChange> before = workshop.ChangesByTile();
    workshop.Select(0);
    workshop.Run(CommandId::Remove);
    EXPECT_EQ(workshop.ChangesByTile(), ChangesByTile(workshop.Grid(), workshop.SavedColours()));
}

} // namespace

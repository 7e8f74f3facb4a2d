#include <algorithm>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

#include "app/commands/menu_table.h"
#include "app/commands/workshop.h"
#include "assembler/grid_edit.h"
#include "assembler/tile_grid.h"
#include "tests/support/bmp_builder.h"

namespace {

using namespace Image;

using namespace Assembler;

using namespace Commands;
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

// The menu table is the one place every entry stands: each name once, each workshop command a
// row of the Edit or Tile menu, and no key that two entries shown on one tab would share.
TEST(MenuTable, EveryRowIsWholeAndNoKeyServesTwoEntriesOfOneTab)
{
    std::set<std::string> names;
    for (const MenuEntry& row : MenuEntries())
        EXPECT_TRUE(names.insert(row.Name).second) << row.Name;
    std::set<CommandId> ids;
    for (const WorkshopCommand& command : Workshop::Table()) {
        SCOPED_TRACE(command.Name);
        EXPECT_TRUE(ids.insert(command.Id).second);
        const MenuEntry& row = EntryNamed(command.Name);
        EXPECT_TRUE(row.Menu == MenuId::Edit || row.Menu == MenuId::Tile);
        EXPECT_EQ(row.Owner, EntryOwner::Assembler);
        EXPECT_TRUE(command.Enabled && command.Run);
        EXPECT_EQ(&Workshop::Command(command.Id), &command);
    }
    EXPECT_THROW(EntryNamed("mnuNoSuchEntry"), std::out_of_range);
    EXPECT_THROW(Workshop::Command(CommandId(-1)), std::out_of_range);
    for (const EntryOwner tab : {EntryOwner::Assembler, EntryOwner::Ripper, EntryOwner::Viewer}) {
        std::set<std::string> keys;
        for (const MenuEntry& row : MenuEntries()) {
            if (!ShownTogether(row, tab))
                continue;
            for (const char* key : row.Shortcuts)
                EXPECT_TRUE(keys.insert(key).second) << key << " (" << row.Name << ")";
        }
    }
}

// Qt runs an entry by its access key only when no other entry of its menu shown with it has the
// same letter (a clash just moves the highlight), and opens a menu by its letter the same way.
TEST(MenuTable, AccessKeysAreUniqueInEachMenuOfEachTabAndInTheBar)
{
    EXPECT_EQ(AccessKey("&Undo"), 'U');
    EXPECT_EQ(AccessKey("Tile&set"), 'S');
    EXPECT_EQ(AccessKey("Salt && &Pepper"), 'P');
    EXPECT_EQ(AccessKey("Flip Tile"), 0);
    std::set<char> titles;
    for (const MenuTitle& title : MenuTitles())
        EXPECT_TRUE(titles.insert(AccessKey(title.Text)).second) << title.Text;
    for (const EntryOwner tab : {EntryOwner::Assembler, EntryOwner::Ripper, EntryOwner::Viewer})
        for (const MenuTitle& title : MenuTitles()) {
            std::set<char> letters;
            for (const MenuEntry& row : MenuEntries()) {
                const char key = AccessKey(row.Text);
                if (row.Menu != title.Id || !ShownTogether(row, tab) || key == 0)
                    continue;
                EXPECT_TRUE(letters.insert(key).second)
                    << row.Name << " takes " << key << " in " << title.Text;
            }
        }
}

// The README and the Notes tell every key of the table.
TEST(MenuTable, TheReadmeAndTheNotesTellEveryKey)
{
    for (const char* document : {"README.md", "assets/readMe.txt"}) {
        std::ifstream in(std::string(QUORVANT_SOURCE_DIR) + "/" + document);
        ASSERT_TRUE(in) << document;
        std::stringstream text;
        text << in.rdbuf();
        for (const MenuEntry& row : MenuEntries())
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

// Each command's own rule: the moves need room on their side, Replace and Insert a previewed
// tile, the others a selection; none of them acts where it is off. On a full grid Insert and
// Duplicate stay on to tell why no tile goes in (RefusalsComeBackForTheWindowsBox).
TEST_F(WorkshopTest, EachSelectionCommandIsOnExactlyWhereItCanAct)
{
    using enum CommandId;
    const CommandId commands[] = {Remove, Replace, MoveEarlier, MoveLater, Insert, Duplicate};
    const struct
    {
        const char* state;
        int tiles;
        std::optional<int> selected;
        bool tileLoaded;
        std::set<CommandId> on;
    } cases[] = {
        {"nothing selected", 3, std::nullopt, true, {}},
        {"the first tile", 3, 0, true, {Remove, Replace, MoveLater, Insert, Duplicate}},
        {"a middle tile", 3, 1, true, {Remove, Replace, MoveEarlier, MoveLater, Insert, Duplicate}},
        {"the last tile", 3, 2, true, {Remove, Replace, MoveEarlier, Insert, Duplicate}},
        {"the only tile", 1, 0, true, {Remove, Replace, Insert, Duplicate}},
        {"an empty preview", 3, 1, false, {Remove, MoveEarlier, MoveLater, Duplicate}},
        {"a full grid",
         Assembler::GridColumns * 12,
         131,
         true,
         {Remove, Replace, MoveEarlier, Insert, Duplicate}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        workshop.Clear();
        Fill(c.tiles);
        if (c.tileLoaded)
            workshop.LoadCurrentTile(TestPicture(96, 72, 8, 40), "t.bmp");
        workshop.Select(c.selected);
        for (const CommandId id : commands) {
            EXPECT_EQ(workshop.Enabled(id), c.on.contains(id))
                << EntryNamed(Workshop::Command(id).Name).Text;
            if (!c.on.contains(id)) {
                const auto before = Tiles();
                notices.clear();
                EXPECT_TRUE(workshop.Run(id));
                EXPECT_EQ(Tiles(), before);
                EXPECT_TRUE(notices.empty());
            }
        }
    }
    // Several tiles selected move as a block: not past the first nor the last.
    workshop.Clear();
    Fill(4);
    workshop.Select(0);
    workshop.ExtendSelectionTo(1);
    EXPECT_FALSE(workshop.Enabled(MoveEarlier));
    EXPECT_TRUE(workshop.Enabled(MoveLater));
    workshop.Select(3);
    workshop.ExtendSelectionTo(2);
    EXPECT_TRUE(workshop.Enabled(MoveEarlier));
    EXPECT_FALSE(workshop.Enabled(MoveLater));
}

TEST_F(WorkshopTest, TheSelectionEnablesItsCommandsAndTheHistoryUndoAndRedo)
{
    const auto enabled = [this] {
        std::vector<CommandId> on;
        for (const WorkshopCommand& row : Workshop::Table())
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
    // All but Redo, going back to the first tile's palette, which is in use, and refreshing
    // tiles whose sources are as they were read.
    EXPECT_EQ(enabled().size(), Workshop::Table().size() - 3);
    EXPECT_EQ(workshop.MenuText(CommandId::Undo), "&Undo Add Tiles");
    EXPECT_EQ(workshop.MenuText(CommandId::Redo), "&Redo");
    // A command that is off does nothing and tells nothing.
    notices.clear();
    EXPECT_EQ(workshop.Run(CommandId::Redo)->Place, std::nullopt);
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
        const auto result = workshop.Run(c.id);
        EXPECT_EQ(workshop.Grid().TileCount(), c.count);
        EXPECT_EQ(workshop.Selected(), c.place);
        if (Tiles() == before) {
            EXPECT_TRUE(notices.empty());
            continue;
        }
        EXPECT_EQ(result->Place, c.place);
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].Change, What::Edited);
        EXPECT_EQ(notices[0].Place, c.place);
        EXPECT_TRUE(workshop.Run(CommandId::Undo));
        EXPECT_EQ(Tiles(), before);
        EXPECT_EQ(workshop.Selected(), c.undonePlace);
    }
}

// Undoing a step of several tiles chooses all of them again, and redoing it chooses them where
// the step put them: a Delete after the Undo removes the whole selection again.
TEST_F(WorkshopTest, UndoAndRedoOfAStepOfSeveralTilesBringBackTheWholeSelection)
{
    const std::set<int> four = {1, 2, 4, 5};
    const struct
    {
        const char* name;
        std::function<void()> step;
        std::set<int> after; // chosen after the step and after Redo
    } cases[] = {
        {"remove", [&] { (void)workshop.Run(CommandId::Remove); }, {1}},
        {"duplicate", [&] { (void)workshop.Run(CommandId::Duplicate); }, {6, 7, 8, 9}},
        {"move later", [&] { (void)workshop.Run(CommandId::MoveLater); }, {2, 3, 5, 6}},
        {"drag", [&] { workshop.MoveSelectionTo(7); }, {3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        workshop.Clear();
        Fill(8);
        const auto before = Tiles();
        workshop.Select(1);
        for (const int i : {2, 4, 5})
            workshop.ToggleInSelection(i);
        ASSERT_EQ(workshop.Selection(), four);
        c.step();
        EXPECT_EQ(workshop.Selection(), c.after);
        const auto done = Tiles();
        ASSERT_TRUE(workshop.Run(CommandId::Undo));
        EXPECT_EQ(Tiles(), before);
        EXPECT_EQ(workshop.Selection(), four);
        ASSERT_TRUE(workshop.Run(CommandId::Redo));
        EXPECT_EQ(Tiles(), done);
        EXPECT_EQ(workshop.Selection(), c.after);
    }
    // Delete after the undo removes all four again.
    workshop.Clear();
    Fill(8);
    workshop.Select(1);
    for (const int i : {2, 4, 5})
        workshop.ToggleInSelection(i);
    (void)workshop.Run(CommandId::Remove);
    ASSERT_TRUE(workshop.Run(CommandId::Undo));
    (void)workshop.Run(CommandId::Remove);
    EXPECT_EQ(workshop.Grid().TileCount(), 4);
}

TEST_F(WorkshopTest, RefusalsComeBackForTheWindowsBox)
{
    Fill(132);
    workshop.Select(0);
    workshop.LoadCurrentTile(TestPicture(96, 72, 8, 60), "t.bmp");
    for (CommandId id : {CommandId::Insert, CommandId::Duplicate}) {
        const auto result = workshop.Run(id);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.Error().What, Platform::Failure::Kind::GridFull);
    }
    // A tile read with a gap, or none at all: no tile goes in.
    workshop.LoadCurrentTile(
        TestPicture(96, 72, 8, 61), "gap.bmp",
        Platform::Failure{Platform::Failure::Kind::Incomplete, "part of it could not be read"});
    EXPECT_EQ(workshop.Run(CommandId::Replace).Error().What, Platform::Failure::Kind::Incomplete);
    workshop.ForgetCurrentTile();
    EXPECT_TRUE(workshop.Run(CommandId::Replace));
    EXPECT_EQ(workshop.Grid().TileCount(), 132);
}

TEST_F(WorkshopTest, TheEffectsChangeTheCurrentTileAndTheSavedColoursFollowTheGrid)
{
    EXPECT_FALSE(workshop.Enabled(CommandId::Flip));
    const ImageData tile = TestPicture(96, 72, 8, 70);
    workshop.LoadCurrentTile(tile, "t.bmp");
    EXPECT_TRUE(workshop.Enabled(CommandId::Flip));
    notices.clear();
    EXPECT_TRUE(workshop.Run(CommandId::Flip));
    EXPECT_TRUE(workshop.Run(CommandId::Flip));
    EXPECT_EQ(workshop.CurrentTile(), tile);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1].Change, What::CurrentTile);

    Fill(2);
    EXPECT_TRUE(workshop.Run(CommandId::ShowSavedColours));
    EXPECT_TRUE(workshop.ShowingSavedColours());
    EXPECT_EQ(workshop.SavedColours().Width, 96);
    EXPECT_EQ(workshop.SavedColours().Height, 144);
    EXPECT_TRUE(workshop.AddCurrentTile());
    EXPECT_EQ(workshop.SavedColours().Height, 216); // composed anew after the change
    workshop.Clear();
    EXPECT_FALSE(workshop.EffectsOn());
    EXPECT_EQ(workshop.Selected(), std::nullopt);
    EXPECT_EQ(notices.back().Change, What::Cleared);
}

// Undo brings back the palette file with the palette, so that a recipe names the one in use.
TEST_F(WorkshopTest, UndoBringsBackThePaletteFileWithItsColours)
{
    Fill(2);
    const std::vector<PaletteEntry> colours = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    workshop.UsePalette(colours, "a.gpl", "/p/a.gpl");
    workshop.UsePalette(colours, "b.gpl", "/p/b.gpl");
    (void)workshop.Run(CommandId::Undo);
    EXPECT_EQ(workshop.Grid().ChosenPaletteFile, "/p/a.gpl");
    (void)workshop.Run(CommandId::UseFirstTilesPalette);
    (void)workshop.Run(CommandId::Undo);
    EXPECT_EQ(workshop.Grid().ChosenPaletteFile, "/p/a.gpl");
}

TEST_F(WorkshopTest, APaletteChosenIsWhatTheSaveComposesOntoUntilTheFirstTilesIsTakenBack)
{
    Fill(4);
    const ImageData firstTiles = workshop.SavedColours();
    std::vector<PaletteEntry> colours = {{0, 0, 0, 0}, {255, 255, 255, 0}, {0, 0, 255, 0}};
    EXPECT_TRUE(workshop.Checked(CommandId::UseFirstTilesPalette));
    EXPECT_EQ(workshop.Run(CommandId::UsePalette)->Opens, CommandResult::Window::PaletteFile);
    workshop.UsePalette(colours, "three.gpl");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices.back().Change, What::View);
    EXPECT_FALSE(workshop.Checked(CommandId::UseFirstTilesPalette));
    EXPECT_EQ(workshop.PaletteName(), "three.gpl");
    EXPECT_TRUE(workshop.Document().IsModified());
    // Every pixel on one of the three colours, the rest of the 256 entries the first again.
    const ImageData& saved = workshop.SavedColours();
    ASSERT_EQ(saved.Palette.size(), 256u);
    EXPECT_EQ(std::vector<PaletteEntry>(saved.Palette.begin(), saved.Palette.begin() + 3), colours);
    EXPECT_EQ(saved.Palette[255], colours[0]);
    EXPECT_TRUE(std::all_of(saved.Pixels.begin(), saved.Pixels.end(),
                            [](std::uint8_t index) { return index < 3; }));
    EXPECT_FALSE(workshop.ChangesByTile().empty());
    // A step of its own: undone, the first tile's palette is back, and redone the chosen one.
    EXPECT_EQ(workshop.MenuText(CommandId::Undo), "&Undo Use Palette");
    EXPECT_TRUE(workshop.Run(CommandId::Undo));
    EXPECT_EQ(workshop.SavedColours(), firstTiles);
    EXPECT_EQ(workshop.PaletteName(), "");
    EXPECT_TRUE(workshop.Run(CommandId::Redo));
    EXPECT_EQ(workshop.PaletteName(), "three.gpl");
    EXPECT_TRUE(workshop.Run(CommandId::UseFirstTilesPalette));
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
    EXPECT_EQ(workshop.Run(CommandId::ColoursReport)->Opens, CommandResult::Window::Colours);
    EXPECT_EQ(workshop.Run(CommandId::FindDuplicates)->Opens, CommandResult::Window::Duplicates);
    EXPECT_TRUE(workshop.Duplicates().empty());
    notices.clear();
    EXPECT_TRUE(workshop.Run(CommandId::MarkChangedPixels));
    EXPECT_TRUE(workshop.Checked(CommandId::MarkChangedPixels));
    EXPECT_EQ(notices.back().Change, What::View);
    // A tile with the key colour in its four corners, then the same mirrored.
    ImageData tile = TestPicture(96, 72, 8, 9);
    for (const std::size_t corner : {95, 71 * 96, 71 * 96 + 95})
        tile.Pixels[corner] = tile.Pixels[0];
    workshop.AddTiles({tile});
    workshop.LoadCurrentTile(tile, "tile.bmp");
    EXPECT_TRUE(workshop.Run(CommandId::Mirror));
    EXPECT_TRUE(workshop.AddCurrentTile());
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
    EXPECT_TRUE(workshop.Run(CommandId::Remove));
    EXPECT_EQ(workshop.ChangesByTile(), ChangesByTile(workshop.Grid(), workshop.SavedColours()));
}

} // namespace

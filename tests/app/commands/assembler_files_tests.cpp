#include <gtest/gtest.h>

#include "app/commands/assembler_files.h"
#include "assembler/tile_grid.h"
#include "platform/file_error.h"
#include "tests/fakes/faulty_file_system.h"
#include "tests/fakes/memory_file_system.h"
#include "tests/fakes/scripted_user_interface.h"
#include "tests/support/bmp_builder.h"

namespace {

using namespace Image;

using namespace Assembler;

using namespace Commands;
using Fakes::FaultyFileSystem;
using Platform::Answer;
using TestSupport::MakeBmp;
using TestSupport::TestPicture;

// The Assembler's file steps on a disk in memory that fails on demand, the user scripted.
class AssemblerFilesTest : public ::testing::Test
{
protected:
    Fakes::MemoryFileSystem memory;
    FaultyFileSystem files{memory};
    Fakes::ScriptedUserInterface ui;
    Workshop workshop;
    int saves = 0;
    bool saveWrites = true;
    AssemblerFiles steps{workshop, files, ui, [this] {
                             ++saves;
                             if (saveWrites)
                                 workshop.MarkSaved();
                             return saveWrites;
                         }};

    void Put(const std::string& path, const ImageData& picture)
    {
        memory.Put(path, MakeBmp(picture));
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : ui.Shown)
            texts.push_back(box.Text);
        return texts;
    }
};

// Unsaved tiles are offered for saving: Yes saves and goes on only when the save wrote them, No
// lets them go, Cancel keeps everything; nothing is asked of a grid the disk holds.
TEST_F(AssemblerFilesTest, TheOfferToSaveGoesOnOnlyWhenTheTilesAreSafeOrLetGo)
{
    const struct
    {
        const char* what;
        bool modified;
        Answer answer;
        bool writes;
        bool goesOn;
        int saved;
    } cases[] = {
        {"nothing to save", false, Answer::Yes, true, true, 0},
        {"Yes, written", true, Answer::Yes, true, true, 1},
        {"Yes, not written", true, Answer::Yes, false, false, 1},
        {"No", true, Answer::No, true, true, 0},
        {"Cancel", true, Answer::Cancel, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        workshop.Clear();
        saves = 0;
        ui.Shown.clear();
        saveWrites = c.writes;
        if (c.modified)
            workshop.AddTiles({TestPicture(96, 72, 8, 1)});
        ui.Answers = {c.answer};
        EXPECT_EQ(steps.OfferToSave("Save them?"), c.goesOn);
        EXPECT_EQ(saves, c.saved);
        ASSERT_EQ(ui.Shown.size(), c.modified ? 1u : 0u);
        for (const auto& box : ui.Shown)
            EXPECT_EQ(box.Buttons, Platform::Buttons::YesNoCancel);
    }
}

// A tileset file opens into the grid once the tiles before it were offered for saving; a damaged
// one is named with the reader's reason and leaves the grid as it was.
TEST_F(AssemblerFilesTest, OpeningATilesetOffersToSaveFirstAndADamagedOneChangesNothing)
{
    Put("/c/set.bmp", TestPicture(192, 216, 8, 3));
    auto damaged = MakeBmp(TestPicture(192, 216, 8, 4));
    damaged.resize(60);
    memory.Put("/c/bad.bmp", damaged);
    workshop.AddTiles({TestPicture(96, 72, 8, 1)});

    EXPECT_FALSE(steps.OpenTilesetFile("/c/bad.bmp"));
    ASSERT_EQ(ui.Shown.size(), 1u);
    EXPECT_NE(ui.Shown[0].Text.find("/c/bad.bmp"), std::string::npos) << ui.Shown[0].Text;
    EXPECT_EQ(workshop.Grid().TileCount(), 1);

    ui.Answers = {Answer::Cancel};
    EXPECT_FALSE(steps.OpenTilesetFile("/c/set.bmp"));
    EXPECT_EQ(workshop.Grid().TileCount(), 1);
    ui.Answers = {Answer::No};
    EXPECT_TRUE(steps.OpenTilesetFile("/c/set.bmp"));
    EXPECT_EQ(workshop.Grid().TileCount(), 6);
    EXPECT_EQ(workshop.TilesetPath(), "/c/set.bmp");
    EXPECT_EQ(saves, 0);
}

// A picture whose header already shows it is no tileset is refused by the header, before a byte
// of its pixels is read: a large one would otherwise be read whole for nothing.
TEST_F(AssemblerFilesTest, APictureItsHeaderShowsIsNoTilesetIsRefusedUnread)
{
    const struct
    {
        ImageData picture;
        const char* says;
    } cases[] = {
        {TestPicture(192, 144, 24), "it has 24 bits per pixel; a tileset has 8"},
        {TestPicture(100, 72, 8), "its sides (100 x 72) are not whole tiles of 96 x 72"},
        {TestPicture(96 * 12, 72, 8), "it has 12 columns of 1 tiles"},
    };
    for (const auto& c : cases) {
        // Cut after its headers: reading it would say it is damaged.
        auto bytes = MakeBmp(c.picture);
        bytes.resize(60);
        memory.Put("/c/big.bmp", bytes);
        ui.Shown.clear();
        EXPECT_FALSE(steps.OpenTilesetFile("/c/big.bmp"));
        ASSERT_EQ(ui.Shown.size(), 1u) << c.says;
        EXPECT_EQ(ui.Shown[0].Text.rfind("/c/big.bmp cannot be opened as a tileset: ", 0), 0u)
            << ui.Shown[0].Text;
        EXPECT_NE(ui.Shown[0].Text.find(c.says), std::string::npos) << ui.Shown[0].Text;
    }
}

// Files added together: the tiles in order as one step, the others named in one box, and the
// grid's limit told once.
TEST_F(AssemblerFilesTest, AddedFilesGoInInOrderAndTheOthersAreNamedInOneBox)
{
    Put("/c/a.bmp", TestPicture(96, 72, 8, 1));
    Put("/c/b.bmp", TestPicture(96, 72, 24, 2));
    Put("/c/set.bmp", TestPicture(192, 216, 8, 3));
    steps.AddFiles({"/c/a.bmp", "/c/set.bmp", "/c/gone.bmp", "/c/b.bmp"});
    EXPECT_EQ(workshop.Grid().TileCount(), 2);
    EXPECT_EQ(workshop.Document().UndoLabel(), "Add Tiles");
    EXPECT_EQ(Texts(), std::vector<std::string>{"These files are not 96 x 72 tiles of 8 or 24 bits "
                                                "and were not added:\n/c/set.bmp\n/c/gone.bmp"});
    // Before tile 2, and past the grid's end.
    ui.Shown.clear();
    steps.AddFiles({"/c/b.bmp"}, {}, 1);
    EXPECT_EQ(workshop.Selected(), 1);
    std::vector<std::string> many(GridColumns * 12, "/c/a.bmp");
    steps.AddFiles(many);
    EXPECT_EQ(workshop.Grid().TileCount(), GridColumns * 12);
    EXPECT_EQ(Texts(), std::vector<std::string>{GridFullText});
}

// A click on a file reads over the current tile under the disk-error policy: a failure of the
// disk asks the user, Retry reads again.
TEST_F(AssemblerFilesTest, ATileIsLoadedThroughTheDiskErrorDialog)
{
    Put("/c/a.bmp", TestPicture(96, 72, 8, 5));
    files.Fail(FaultyFileSystem::Call::Open, 1, Platform::DiskError::DiskFull);
    ui.Answers = {Answer::Retry};
    steps.LoadTile("/c/a.bmp");
    ASSERT_EQ(ui.Shown.size(), 1u);
    EXPECT_EQ(ui.Shown[0].Buttons, Platform::Buttons::AbortRetryIgnore);
    EXPECT_EQ(workshop.CurrentTilePath(), "/c/a.bmp");
    EXPECT_TRUE(workshop.TileLoaded());
    EXPECT_TRUE(workshop.EffectsOn());
}

} // namespace

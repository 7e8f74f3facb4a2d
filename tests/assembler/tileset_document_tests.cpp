/*
 * Checks the document that wraps the grid with undo history, step labels and an unsaved mark.
 * Changes go in through Add, AddAll, Apply, Clear and Open, and the tests then read back the grid,
 * the labels and IsModified. Within each test all steps act on one document, so each result
 * depends on the steps before it.
 */
#include <gtest/gtest.h>

#include "assembler/tileset_document.h"
#include "image/tile_image.h"
#include "tests/support/bmp_builder.h"

namespace {

using namespace Image;

using namespace Assembler;
using TestSupport::TestPicture;

// Whether the tileset is unsaved follows the grid's history: set by every Add (even one that
// finds nothing to add or no room), cleared by a save and by Clear, back when the history
// returns to the state on disk.
TEST(TilesetDocument, IsModifiedExactlyWhenTheGridIsNotTheOneOnDisk)
{
    TilesetDocument document;
    ImageData none;
    // The rows run in order on the same document and can't be rearranged. The failed add marks the
    // document as modified but records no step, so the undo after it takes back the first add, and
    // the redo returns to the saved grid.
    const struct
    {
        const char* step;
        std::function<void()> run;
        bool modified;
    } steps[] = {
        {"a fresh document", [] {}, false},
        {"add",
         [&] {
             ImageData t = TestPicture(96, 72, 8, 1);
             EXPECT_TRUE(document.Add(t));
         },
         true},
        {"save", [&] { document.MarkSaved(); }, false},
        {"add with nothing to add", [&] { EXPECT_FALSE(document.Add(none)); }, true},
        {"undo: the grid before the save", [&] { document.Undo(); }, true},
        {"redo: the grid saved", [&] { document.Redo(); }, false},
        {"add from an empty list", [&] { document.MarkModified(); }, true},
        {"a save cancelled or failed", [] {}, true},
        {"clear", [&] { document.Clear(); }, false},
        {"add again",
         [&] {
             ImageData t = TestPicture(96, 72, 24, 2);
             EXPECT_TRUE(document.Add(t));
         },
         true},
        {"undo to the cleared grid", [&] { document.Undo(); }, false},
        {"redo", [&] { document.Redo(); }, true},
        {"open a tileset",
         [&] {
             document.Open({{TestPicture(96, 72, 8, 3)}, 7});
         },
         false},
        {"remove",
         [&] {
             // The function's result tells whether the grid changed. The removal returns true and
             // becomes a step; the later edit returns false and doesn't, so a single undo is
             // enough to get back to the opened tileset.
             document.Apply("Remove Tile", [](AssemblerState& grid) {
                 RemoveTile(grid, 0);
                 return true;
             });
         },
         true},
        {"an edit that changes nothing",
         [&] { document.Apply("Move Tile Later", [](AssemblerState&) { return false; }); }, true},
        {"undo to the opened tileset", [&] { document.Undo(); }, false},
    };
    for (const auto& s : steps) {
        s.run();
        EXPECT_EQ(document.IsModified(), s.modified) << s.step;
    }
    // The end state is the opened tileset: its one tile is back after the removal was undone,
    // along with the key colour 7 it was opened with.
    EXPECT_EQ(document.Grid().TileCount(), 1);
    EXPECT_EQ(document.Grid().KeyColour, 7);
}

TEST(TilesetDocument, EachStepCarriesItsLabelAndTheZoomBackground)
{
    TilesetDocument document;
    ImageData first = TestPicture(96, 72, 24, 4);
    EXPECT_TRUE(document.Add(first));
    EXPECT_EQ(document.Grid().ZoomBackground, PixelColour(first, 0));
    // Two tiles added together make one step, labelled "Add Tiles", so one undo takes both back.
    EXPECT_EQ(document.AddAll({TestPicture(96, 72, 8, 5), TestPicture(96, 72, 8, 6)}), 2u);
    document.Apply("Move Tile Earlier", [](AssemblerState& grid) { return MoveTile(grid, 1, -1); });
    document.Clear();
    EXPECT_EQ(document.Grid().ZoomBackground, std::nullopt);
    const char* labels[] = {"Clear Tileset", "Move Tile Earlier", "Add Tiles", "Add Tile"};
    // Labels come back newest first, and each moves from undo to redo as its step is undone.
    for (const char* label : labels) {
        EXPECT_EQ(document.UndoLabel(), label);
        document.Undo();
        EXPECT_EQ(document.RedoLabel(), label);
    }
    EXPECT_FALSE(document.CanUndo());
    EXPECT_EQ(document.UndoLabel(), "");
    EXPECT_TRUE(document.Grid().Empty());
    // One redo from the start brings back just the first tile, along with the zoom background
    // taken from its top-left pixel.
    document.Redo();
    EXPECT_EQ(document.Grid().ZoomBackground, PixelColour(first, 0));
}

TEST(TilesetDocument, AddingStopsAtAFullGridAndSaysHowManyWentIn)
{
    TilesetDocument document;
    std::vector<ImageData> tiles(140, TestPicture(96, 72, 8, 1));
    // Of 140 tiles, 132 fill the 11 columns of 12 and the last 8 are left out, while the ones that
    // fitted stay in.
    EXPECT_EQ(document.AddAll(tiles), 132u);
    ImageData one = TestPicture(96, 72, 8, 2);
    EXPECT_EQ(TestSupport::FailureOf(document.Add(one)),
              (Platform::Failure{Platform::Failure::Kind::GridFull, GridFullText}));
    EXPECT_EQ(document.Grid().TileCount(), 132);
    // The refused tile added no step, so the next undo is still the earlier AddAll.
    EXPECT_EQ(document.UndoLabel(), "Add Tiles");
}

} // namespace

#include <gtest/gtest.h>

#include "app/commands/sentences.h"
#include "app/commands/zoom_position.h"
#include "assembler/tile_grid.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/composition_oracle.h"

namespace {

using namespace Image;

using namespace Assembler;

using namespace Commands;
using TestSupport::TestPicture;

// The status lines count in the right number, and a rip source's place in tiles is its own.
TEST(Sentences, TheStatusLinesCountInTheRightNumber)
{
    EXPECT_EQ(RipperStatus("a.bmp", 96, 216),
              "a.bmp \u00b7 96 x 216 \u00b7 3 tiles, 1 column of 3");
    EXPECT_EQ(RipperStatus("a.bmp", 96, 72), "a.bmp \u00b7 96 x 72 \u00b7 1 tile, 1 column of 1");
    EXPECT_EQ(RipperStatus("b.bmp", 288, 144),
              "b.bmp \u00b7 288 x 144 \u00b7 6 tiles, 3 columns of 2");
    EXPECT_EQ(RipperStatus("odd.bmp", 100, 72), "odd.bmp \u00b7 100 x 72");
    AssemblerFacts facts;
    facts.Tiles = 1;
    facts.Rows = 12;
    EXPECT_EQ(AssemblerStatus(facts), "new tileset \u00b7 1 tile");
    facts.TilesetName = "set.bmp";
    facts.Modified = true;
    facts.Tiles = 14;
    facts.SelectedCount = 2;
    facts.Selected = 13;
    facts.Magnification = 2;
    facts.PaletteName = "game.gpl";
    EXPECT_EQ(AssemblerStatus(facts), "set.bmp * \u00b7 14 tiles \u00b7 2 tiles selected \u00b7 "
                                      "tile 14 (column 2, row 2) \u00b7 zoom 2 x \u00b7 palette "
                                      "game.gpl");
    facts.SavesTo = "/maps/set.bmp"; // after the grid's own facts: they are the most useful
    EXPECT_TRUE(
        AssemblerStatus(facts).ends_with("palette game.gpl \u00b7 Save writes /maps/set.bmp"));
    EXPECT_EQ(ComparisonStatus(1, false, "b.bmp"), "1 tile differs from b.bmp");
    EXPECT_EQ(ComparisonStatus(0, false, "b.bmp"), "the same tiles as b.bmp");
    EXPECT_EQ(ComparisonStatus(2, true, "b.bmp"),
              "2 tiles differ from b.bmp, and so does the picture's size or what lies outside the "
              "tiles");
    EXPECT_EQ(Counted(1, "pixel", "pixels"), "1 pixel");
    EXPECT_EQ(Counted(0, "pixel", "pixels"), "0 pixels");
    EXPECT_EQ(DuplicatesReport({}).Summary,
              "No tile is the same as another, nor the same mirrored or flipped.");
    const auto one = DuplicatesReport({{4, 2, Turn::Mirrored}});
    EXPECT_EQ(one.Summary,
              "1 tile is the same as another. A click selects both; nothing is removed.");
    ASSERT_EQ(one.Lines.size(), 1u);
    EXPECT_EQ(one.Lines[0].Tiles, (std::vector<int>{4, 2}));
}

// The 3 x 3 cells around a tile, numbered down each column, none past the grid's edges or its
// last tile.
TEST(Sentences, ATilesNeighboursStopAtTheGridsEdgesAndItsLastTile)
{
    using N = std::array<std::optional<int>, 9>;
    const std::nullopt_t o = std::nullopt;
    EXPECT_EQ(Neighbours(0, 11, 12, 20), (N{o, o, o, o, 0, 12, o, 1, 13}));
    EXPECT_EQ(Neighbours(13, 11, 12, 15), (N{0, 12, o, 1, 13, o, 2, 14, o}));
    EXPECT_EQ(Neighbours(5, 2, 3, 6), (N{1, 4, o, 2, 5, o, o, o, o}));
    EXPECT_EQ(Neighbours(6, 2, 3, 6), N{});
    EXPECT_EQ(Neighbours(-1, 2, 3, 6), N{});
}

// The zoom view's cells as the grid's: the cell under a point of the picture, its tile, and where
// a tile's cell stands in the picture, from the view's top-left cell.
TEST(ZoomPositionCells, PointsAndTilesMeetInOnePlace)
{
    std::vector<ImageData> tiles;
    for (int i = 0; i < 14; ++i)
        tiles.push_back(TestPicture(96, 72, 8, i + 1));
    const AssemblerState grid = TestSupport::GridOf(tiles);
    ZoomPosition view;
    view.Offsets = {1, 0};
    EXPECT_EQ(view.TileAt(grid, 0, 0), 12);
    EXPECT_EQ(view.TileAt(grid, 95, 72 + 71), 13);
    EXPECT_EQ(view.TileAt(grid, 5, 2 * 72), std::nullopt); // row 3 of column 2: no tile
    EXPECT_EQ(view.TileAt(grid, 96, 0), std::nullopt);     // column 3 is empty
    EXPECT_EQ(view.TileAt(grid, -1, 0), 0); // left of the picture: the cell before, out of view
    const auto origin = view.CellOrigin(grid, 13);
    EXPECT_EQ(origin.X, 0);
    EXPECT_EQ(origin.Y, 72);
    EXPECT_EQ(view.CellOrigin(grid, 0).X, -96); // out of view to the left
    for (int index : {12, 13}) {
        const auto at = view.CellOrigin(grid, index);
        EXPECT_EQ(view.TileAt(grid, at.X + 10, at.Y + 10), index);
    }
}

// The view's rules for the hand: a drag lands on the tile dropped on, or after the last on a cell
// with no tile; the free cells are those a save writes blank; the arrows step through the grid.
TEST(ZoomPositionCells, DragsFreeCellsAndArrowsFollowTheGrid)
{
    std::vector<ImageData> tiles;
    for (int i = 0; i < 4; ++i)
        tiles.push_back(TestPicture(96, 72, 8, i + 1));
    AssemblerState grid = TestSupport::GridOf(tiles);
    grid.Columns = 2; // an opened tileset two columns wide: the rest of them is free
    ZoomPosition view;
    using P = ZoomPosition::Point;
    const int w = 288, h = 216;
    EXPECT_EQ(view.DragMove(grid, P{10, 10}, P{10, 150}, w, h), (std::pair{0, 2}));
    EXPECT_EQ(view.DragMove(grid, P{10, 150}, P{200, 10}, w, h), (std::pair{2, 3})); // no tile
    EXPECT_EQ(view.DragMove(grid, P{10, 10}, P{20, 20}, w, h), std::nullopt);        // its own
    EXPECT_EQ(view.DragMove(grid, P{10, 10}, P{10, 300}, w, h), std::nullopt);       // off it
    EXPECT_EQ(view.DragMove(grid, P{200, 10}, P{10, 10}, w, h), std::nullopt);       // no tile
    EXPECT_EQ(ZoomPosition::SelectionLandsAt(1, 3), 4);
    EXPECT_EQ(ZoomPosition::SelectionLandsAt(3, 1), 1);

    int free = 0;
    for (const auto& cell : view.CellsInView(grid)) {
        const auto index = view.TileAt(grid, cell.At.X, cell.At.Y);
        EXPECT_EQ(cell.Free, !index && cell.At.X < 2 * 96) << cell.At.X << ", " << cell.At.Y;
        free += cell.Free;
    }
    EXPECT_EQ(free, 3); // the cells of column 2 the view shows
    EXPECT_EQ(ZoomPosition::ArrowStep(ZoomPosition::Arrow::Right, grid.Rows), 12);
    EXPECT_EQ(ZoomPosition::ArrowStep(ZoomPosition::Arrow::Up, grid.Rows), -1);
}

} // namespace

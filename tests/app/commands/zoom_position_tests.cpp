#include <gtest/gtest.h>

#include "app/commands/zoom_position.h"
#include "assembler/tile_grid.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/composition_oracle.h"

namespace {

using namespace Image;

using namespace Assembler;

using namespace Commands;

// Where adding tile after tile leaves the bars and the view: each add sets the maxima, puts the
// offsets on the last tile, then sets the vertical and the horizontal value, a bar's rule
// running only when its value changes.
TEST(ZoomPosition, AddingTilesLeavesTheBarsAndTheViewAsTheirRulesSay)
{
    const struct
    {
        int tiles;
        BarSetting horizontal, vertical;
        int viewColumn, viewRow;
    } cases[] = {
        {1, {0, 0}, {1, 1}, 0, 0},   {4, {0, 0}, {4, 4}, 0, 2},        {13, {1, 1}, {12, 1}, 1, 0},
        {14, {1, 1}, {12, 2}, 0, 0}, {132, {10, 10}, {12, 12}, 8, 10},
    };
    AssemblerState grid;
    ZoomPosition zoom;
    int added = 0;
    for (const auto& c : cases) {
        for (; added < c.tiles; ++added) {
            EXPECT_TRUE(AddTile(grid, TestSupport::TestPicture(96, 72, 8, added)));
            zoom.ShowLastTile(grid);
        }
        EXPECT_EQ(zoom.Horizontal, c.horizontal) << c.tiles;
        EXPECT_EQ(zoom.Vertical, c.vertical) << c.tiles;
        EXPECT_EQ(zoom.Offsets.ViewColumn, c.viewColumn) << c.tiles;
        EXPECT_EQ(zoom.Offsets.ViewRow, c.viewRow) << c.tiles;
    }
    // Adding to a full grid: the bars keep their values, so no rule runs.
    EXPECT_EQ(TestSupport::KindOf(AddTile(grid, TestSupport::TestPicture(96, 72, 8))),
              Platform::Failure::Kind::GridFull);
    zoom.ShowLastTile(grid);
    EXPECT_EQ(zoom.Offsets, (ViewOffsets{8, 9}));
}

TEST(ZoomPosition, TheHorizontalValueIsTheLeftmostColumnTheGridHas)
{
    const AssemblerState grid = TestSupport::GridOf(TestSupport::TestTiles(25)); // columns 0 to 2
    ZoomPosition zoom;
    zoom.Horizontal.Maximum = 3;
    EXPECT_TRUE(zoom.SetHorizontal(grid, 2));
    EXPECT_EQ(zoom.Offsets.ViewColumn, 2);
    EXPECT_FALSE(zoom.SetHorizontal(grid, 3)); // no column 3
    EXPECT_EQ(zoom.Offsets.ViewColumn, 2);
    EXPECT_EQ(zoom.Horizontal.Value, 3);
    EXPECT_FALSE(zoom.SetHorizontal(grid, 9)); // past the bar's end: its end, unchanged
    EXPECT_EQ(zoom.Horizontal.Value, 3);
}

TEST(ZoomPosition, TheVerticalValueNamesTheBottomRowShown)
{
    const AssemblerState grid = TestSupport::GridOf(TestSupport::TestTiles(24));
    ZoomPosition zoom;
    zoom.Vertical.Maximum = 20;
    EXPECT_TRUE(zoom.SetVertical(grid, 12));
    EXPECT_EQ(zoom.Offsets.ViewRow, 10);
    for (auto [value, row] : {std::pair{2, 0}, {1, 0}, {0, 0}, {5, 3}}) {
        zoom.SetVertical(grid, value);
        EXPECT_EQ(zoom.Offsets.ViewRow, row) << value;
    }
    EXPECT_FALSE(zoom.SetVertical(grid, 13)); // column 0 holds 12 tiles
    EXPECT_EQ(zoom.Offsets.ViewRow, 3);
}

TEST(ZoomPosition, MovingTheBarsOfAnEmptyGridMovesNoView)
{
    const AssemblerState empty;
    ZoomPosition zoom;
    zoom.Horizontal.Maximum = zoom.Vertical.Maximum = 5;
    EXPECT_FALSE(zoom.SetHorizontal(empty, 1));
    EXPECT_FALSE(zoom.SetVertical(empty, 3));
    EXPECT_EQ(zoom.Offsets, ViewOffsets{});
    zoom.Reset();
    EXPECT_EQ(zoom.Horizontal, BarSetting{});
    EXPECT_EQ(zoom.Vertical, BarSetting{});
}

// A bar the user moves where its rule shows nothing new goes back to what the view shows.
TEST(ZoomPosition, ABarMovedPastTheGridGoesBackToTheView)
{
    const AssemblerState grid = TestSupport::GridOf(TestSupport::TestTiles(25)); // columns 0 to 2
    ZoomPosition zoom;
    zoom.Horizontal.Maximum = 5;
    zoom.Vertical.Maximum = 20;
    EXPECT_TRUE(zoom.ScrollHorizontal(grid, 1));
    EXPECT_FALSE(zoom.ScrollHorizontal(grid, 4)); // no column 4
    EXPECT_EQ(zoom.Horizontal.Value, 1);
    EXPECT_TRUE(zoom.ScrollVertical(grid, 7));
    EXPECT_EQ(zoom.Offsets, (ViewOffsets{1, 5}));
    EXPECT_FALSE(zoom.ScrollVertical(grid, 14)); // column 0 holds 12 tiles
    EXPECT_EQ(zoom.Vertical.Value, 7);
    const AssemblerState empty;
    EXPECT_FALSE(zoom.ScrollVertical(empty, 2));
    EXPECT_EQ(zoom.Vertical.Value, 7);
}

// A view larger than 3 x 3 shows the whole grid from its first cell when it fits; otherwise the
// tile in focus among as many cells as fit, with no empty row or column past the grid's end
// while some of it is out of sight.
TEST(ZoomPosition, ALargerViewShowsTheGridItHasRoomFor)
{
    const struct
    {
        const char* what;
        int tiles, rows, shownColumns, shownRows;
        std::optional<int> focus; // nothing: the last tile added
        int viewColumn, viewRow;
    } cases[] = {
        {"30 tiles in 10 x 8", 30, 12, 10, 8, std::nullopt, 0, 0},
        {"30 tiles, tile 11 in focus, in 10 x 8", 30, 12, 10, 8, 11, 0, 4},
        {"30 tiles in 10 x 12", 30, 12, 10, 12, std::nullopt, 0, 0},
        {"4 tiles of a 3 x 1 tileset in 10 x 8", 4, 1, 10, 8, std::nullopt, 0, 0},
        {"8 tiles, the first in focus, in 5 x 8", 8, 12, 5, 8, 0, 0, 0},
        {"9 tiles, the last in focus, in 5 x 8", 9, 12, 5, 8, 8, 0, 1},
        {"132 tiles, tile 0 in focus, in 6 x 5", 132, 12, 6, 5, 0, 0, 0},
        {"132 tiles, the last in focus, in 6 x 5", 132, 12, 6, 5, std::nullopt, 5, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AssemblerState grid;
        grid.Rows = std::int16_t(c.rows);
        ZoomPosition zoom;
        zoom.SetShown(grid, c.shownColumns, c.shownRows);
        for (int n = 0; n < c.tiles; ++n) {
            EXPECT_TRUE(AddTile(grid, TestSupport::TestPicture(96, 72, 8, n)));
            zoom.ShowLastTile(grid);
        }
        if (c.focus)
            zoom.KeepInView(grid, *c.focus);
        EXPECT_EQ(zoom.Offsets.ViewColumn, c.viewColumn);
        EXPECT_EQ(zoom.Offsets.ViewRow, c.viewRow);
        // The bars stand where the view is.
        EXPECT_EQ(zoom.Horizontal.Value, c.viewColumn);
        EXPECT_EQ(std::max(zoom.Vertical.Value - (c.shownRows - 1), 0), c.viewRow);
    }
}

} // namespace

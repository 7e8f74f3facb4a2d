#include <gtest/gtest.h>

#include "app/commands/zoom_position.h"
#include "assembler/tile_grid.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/composition_oracle.h"

namespace {

using namespace TileModule;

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
            AddTile(grid, TestSupport::TestPicture(96, 72, 8, added));
            zoom.ShowLastTile(grid);
        }
        EXPECT_EQ(zoom.Horizontal, c.horizontal) << c.tiles;
        EXPECT_EQ(zoom.Vertical, c.vertical) << c.tiles;
        EXPECT_EQ(zoom.Offsets.ViewColumn, c.viewColumn) << c.tiles;
        EXPECT_EQ(zoom.Offsets.ViewRow, c.viewRow) << c.tiles;
    }
    // Adding to a full grid: the bars keep their values, so no rule runs.
    EXPECT_EQ(AddTile(grid, TestSupport::TestPicture(96, 72, 8)).value_or(Refusal{}).What,
              Refusal::Kind::GridFull);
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

} // namespace

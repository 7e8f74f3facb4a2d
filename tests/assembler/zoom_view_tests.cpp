/*
 * Draws grids of tiles onto an in-memory surface with UpdateViewPBX and checks the result pixel by
 * pixel. Each test builds a grid, picks a column and row offset, and draws a view of 3 by 3 cells,
 * 288 by 216 pixels. ExpectView then asks the test's own lambda which tile belongs in a cell, so
 * the expected layout is stated apart from the drawing code.
 */
#include <gtest/gtest.h>

#include "assembler/zoom_view.h"
#include "image/tile_image.h"
#include "platform/memory_surface.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/composition_oracle.h"

namespace {

using namespace Image;

using namespace Assembler;
using TestSupport::GridOf;
using TestSupport::TestPicture;

// Checks every pixel of the picture: position (i, r) shows the tile `cell(i, r)` returns, or the
// background where it returns none.
void ExpectView(const Platform::MemorySurface& picture, const AssemblerState& state,
                const std::function<const ImageData*(int i, int r)>& cell)
{
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const ImageData* tile = cell(x / 96, y / 72);
            // The offset is in bytes, as rows of 96 pixels need no padding at 8 or 24 bits. At
            // (100, 75) a 24-bit tile in cell (1, 1) is read at (3 * 96 + 4) * 3 = 876.
            const std::int32_t expected =
                tile ? PixelColour(*tile, ((y % 72) * 96 + x % 96) * (tile->BitCount / 8))
                     : picture.BackColour();
            ASSERT_EQ(picture.GetPixel(x, y), expected) << x << ", " << y;
        }
    (void)state;
}

TEST(ZoomView, AnEmptyGridShowsOnlyTheBackground)
{
    AssemblerState state;
    Platform::MemorySurface picture(288, 216, 77);
    // A stray pixel is set first, so the test fails if the update does not clear what the picture
    // held before.
    picture.SetPixelV(5, 5, 1);
    UpdateViewPBX(state, {}, picture, 3, 3);
    EXPECT_EQ(picture.Pixels(), std::vector<std::int32_t>(288 * 216, 77));
    EXPECT_EQ(picture.Refreshes(), 1);
}

TEST(ZoomView, OneTileSitsTopLeftOnItsOwnCornerColour)
{
    AssemblerState state = GridOf(TestSupport::TestTiles(1));
    Platform::MemorySurface picture(288, 216);
    // The colour comes from the tile, so the grid must exist first. The eight empty cells must
    // then show this colour.
    picture.SetBackColour(PixelColour(state.TileGrid[0].Tiles[0], 0));
    UpdateViewPBX(state, {}, picture, 3, 3);
    ExpectView(picture, state, [&](int i, int r) {
        return i == 0 && r == 0 ? &state.TileGrid[0].Tiles[0] : nullptr;
    });
}

TEST(ZoomView, ShowsTheCellsFromItsOffsets)
{
    AssemblerState state = GridOf(TestSupport::TestTiles(14)); // column 1 holds two tiles
    Platform::MemorySurface picture(288, 216, 5);
    // The first offset is the column, so view column 0 shows grid column 1.
    UpdateViewPBX(state, {1, 0}, picture, 3, 3);
    ExpectView(picture, state, [&](int i, int r) {
        return i == 0 && r < 2 ? &state.TileGrid[1].Tiles[r] : nullptr;
    });

    state = GridOf(TestSupport::TestTiles(24));
    // Two full columns of 12: from row 10 only rows 10 and 11 are left, and the third view row
    // stays background.
    UpdateViewPBX(state, {0, 10}, picture, 3, 3);
    ExpectView(picture, state, [&](int i, int r) {
        return i < 2 && r < 2 ? &state.TileGrid[i].Tiles[10 + r] : nullptr;
    });
}

TEST(ZoomView, An8BitAnd24BitTileOfOnePictureLookAlike)
{
    const ImageData indexed = TestPicture(96, 72, 8, 4);
    const ImageData deep = TestSupport::Twin24(indexed);
    AssemblerState state = GridOf({indexed, deep});
    Platform::MemorySurface picture(288, 216);
    UpdateViewPBX(state, {}, picture, 3, 3);
    // The two tiles stand one above the other in column 0, so the 24-bit twin of a pixel lies 72
    // rows lower.
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 96; ++x)
            ASSERT_EQ(picture.GetPixel(x, y), picture.GetPixel(x, y + 72));
}

} // namespace

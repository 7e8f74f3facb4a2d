/*
 * Checks how tiles enter the grid and how the key colour is applied to them. A tile first passes
 * through ApplyKeyColour, which records its top-left colour on an empty grid and otherwise
 * recolours the tile to match, and then through AddTile, which stores or refuses it. The fixture
 * joins these two calls in that order and gives each of its tests a new grid. The remaining tests
 * call the colour functions directly, on tiles and on a drawn surface.
 */
#include <gtest/gtest.h>

#include "assembler/tile_grid.h"
#include "image/tile_image.h"
#include "platform/memory_surface.h"
#include "tests/support/bmp_builder.h"

namespace {

using namespace Image;

using namespace Assembler;
using TestSupport::TestPicture;

class Grid : public ::testing::Test
{
protected:
    AssemblerState state;

    // Adds `tile` as the "Add to tileset" command does; what refused it, if anything did.
    std::optional<Platform::Failure::Kind> Add(ImageData tile)
    {
        // The key colour comes first because the call depends on whether the grid is still empty,
        // which AddTile changes. The tile is taken by value, so the recolouring doesn't reach the
        // caller's picture.
        ApplyKeyColour(state, tile);
        return TestSupport::KindOf(AddTile(state, tile));
    }
};

TEST_F(Grid, FillsDownEachColumnThenTheNext)
{
    // Tiles are added cumulatively from one checkpoint to the next. The 13th has index 12, so it
    // is in column 12 / 12 = 1 as its first row; the 132nd completes column 10.
    const struct
    {
        int tiles, lastColumn, rowsInLastColumn;
    } checkpoints[] = {{1, 0, 1}, {12, 0, 12}, {13, 1, 1}, {132, 10, 12}};
    int added = 0;
    for (const auto& point : checkpoints) {
        for (; added < point.tiles; ++added)
            ASSERT_EQ(Add(TestPicture(96, 72, 8, added)), std::nullopt);
        EXPECT_EQ(state.LastColumn, point.lastColumn) << point.tiles;
        EXPECT_EQ(state.RowsInLastColumn, point.rowsInLastColumn) << point.tiles;
        const int n = point.tiles - 1;
        // Only the pixels are compared: for these 8-bit tiles the key colour is applied by
        // changing a palette entry, so the stored palette may differ from the fresh picture's.
        EXPECT_EQ(state.TileGrid[n / 12].Tiles[n % 12].Pixels, TestPicture(96, 72, 8, n).Pixels);
    }

    const AssemblerState full = state;
    EXPECT_EQ(Add(TestPicture(96, 72, 8, 200)), Platform::Failure::Kind::GridFull);
    EXPECT_EQ(state.TileCount(), 132);
    EXPECT_EQ(state.TileGrid[10].Tiles.size(), full.TileGrid[10].Tiles.size());
}

TEST_F(Grid, TheFirstTileSetsTheZoomBackgroundAndEmptyingStartsAfresh)
{
    ImageData first = TestPicture(96, 72, 24, 3);
    EXPECT_EQ(state.ZoomBackground, std::nullopt);
    Add(first);
    EXPECT_EQ(state.ZoomBackground, PixelColour(first, 0));
    EXPECT_EQ(state.KeyColour, PixelColour(first, 0));

    EmptyTileGrid(state);
    EXPECT_TRUE(state.Empty());
    // An empty grid is marked by -1 rather than 0 rows.
    EXPECT_EQ(state.RowsInLastColumn, -1);
    // Emptying the grid leaves the key colour as it was. The next tile then counts as a first tile
    // again and sets its own zoom background.
    EXPECT_EQ(state.KeyColour, PixelColour(first, 0));

    const ImageData next = TestPicture(96, 72, 8, 9);
    Add(next);
    EXPECT_EQ(state.LastColumn, 0);
    EXPECT_EQ(state.TileGrid[0].Tiles.size(), 1u);
    EXPECT_EQ(state.ZoomBackground, PixelColour(next, 0));
}

TEST_F(Grid, HoldsIndependentCopiesOfMixedDepths)
{
    ImageData tile = TestPicture(96, 72, 8, 1);
    Add(tile);
    Add(tile);
    Add(TestPicture(96, 72, 24, 1));
    // Overwriting the source after it was added shows that the grid doesn't share its pixels.
    tile.Pixels.assign(tile.Pixels.size(), 0);
    const auto& column = state.TileGrid[0].Tiles;
    // The second copy was recoloured to the key colour, but that is already its own corner colour,
    // so both stay equal.
    EXPECT_EQ(column[0], column[1]);
    EXPECT_EQ(column[0].Pixels, TestPicture(96, 72, 8, 1).Pixels);
    EXPECT_EQ(column[2].BitCount, 24);
    EXPECT_EQ(column[2].Palette.size(), 256u);
}

TEST_F(Grid, AnEmptyCurrentTileChangesNothingAndANonTileIsRefused)
{
    // The fixture applies the key colour before AddTile can refuse, so ApplyKeyColour also has to
    // cope with a picture that has no pixels.
    EXPECT_EQ(Add(ImageData{}), Platform::Failure::Kind::NotATile);
    EXPECT_TRUE(state.Empty());
    EXPECT_EQ(Add(TestPicture(100, 72, 8)), Platform::Failure::Kind::NotATile);
    EXPECT_TRUE(state.Empty());
}

TEST(ColourToQuad, SplitsAColourValueIntoBlueGreenRed)
{
    // A colour value is red + 256 * green + 65536 * blue, while the palette entry lists blue
    // first. Here red is 86 and ends up third.
    EXPECT_EQ(ColourToQuad(86 + 256 * 52 + 65536 * 18), (PaletteEntry{18, 52, 86, 0}));
    EXPECT_EQ(ColourToQuad(255), (PaletteEntry{0, 0, 255, 0}));
    EXPECT_EQ(ColourToQuad(16777215), (PaletteEntry{255, 255, 255, 0}));
}

TEST(ApplyKeyColour, RecordsOnAnEmptyGridAndRecoloursLaterTiles)
{
    AssemblerState state;
    ImageData first = TestPicture(96, 72, 8, 1);
    const ImageData firstBefore = first;
    ApplyKeyColour(state, first);
    EXPECT_EQ(first, firstBefore);
    EXPECT_EQ(state.KeyColour, PixelColour(first, 0));
    // Setting these two fields is enough to make ApplyKeyColour treat the grid as occupied,
    // although no tile is stored in it.
    state.LastColumn = 0; // the grid now holds a tile
    state.RowsInLastColumn = 1;

    ImageData same = TestPicture(96, 72, 8, 1);
    ApplyKeyColour(state, same);
    EXPECT_EQ(same, firstBefore);

    ImageData other = TestPicture(96, 72, 8, 2);
    const ImageData otherBefore = other;
    ApplyKeyColour(state, other);
    int changed = 0;
    for (int i = 0; i < 256; ++i)
        changed += other.Palette[i] != otherBefore.Palette[i];
    // For an 8-bit tile just the palette entry used by the top-left pixel changes, and the pixel
    // indices stay the same.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(other.Palette[other.Pixels[0]], ColourToQuad(state.KeyColour));
    EXPECT_EQ(other.Pixels, otherBefore.Pixels);

    // A 24-bit tile: its pixels of the top-left colour take the key colour, no others change.
    ImageData deep = TestPicture(96, 72, 24, 2);
    const std::int32_t corner = PixelColour(deep, 0);
    const ImageData deepBefore = deep;
    ApplyKeyColour(state, deep);
    // Each pixel takes three bytes, so the loop steps by 3 to land on whole pixels.
    for (std::size_t p = 0; p < deep.Pixels.size(); p += 3)
        ASSERT_EQ(PixelColour(deep, p), PixelColour(deepBefore, p) == corner
                                            ? state.KeyColour
                                            : PixelColour(deepBefore, p));
}

TEST(SetTileTransparent, RecordsOnAnEmptyGridAndPaintsTheCornerColourOtherwise)
{
    Assembler::AssemblerState state;
    Platform::MemorySurface surface(96, 72);
    Image::DrawImage(surface, TestPicture(96, 72, 8, 3));
    // This copy of the pixels is the reference for all three calls: the first only records the
    // colour, the second finds it already in place, and the third repaints.
    const auto before = surface.Pixels();
    Assembler::SetTileTransparent(state, surface);
    EXPECT_EQ(state.KeyColour, surface.GetPixel(0, 0));
    EXPECT_EQ(surface.Pixels(), before);

    state.LastColumn = 0;
    state.RowsInLastColumn = 1;
    Assembler::SetTileTransparent(state, surface); // the corner has the key colour already
    EXPECT_EQ(surface.Pixels(), before);

    // Forcing a different key colour makes the third call repaint. Pixels of the corner colour
    // must change wherever they are, and the others must stay as they were.
    state.KeyColour = 0x123456;
    const std::int32_t corner = before[0];
    Assembler::SetTileTransparent(state, surface);
    for (std::size_t i = 0; i < before.size(); ++i)
        ASSERT_EQ(surface.Pixels()[i], before[i] == corner ? 0x123456 : before[i]);
}

} // namespace

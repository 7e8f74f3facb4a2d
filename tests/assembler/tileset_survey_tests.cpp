#include <gtest/gtest.h>

#include "assembler/composition.h"
#include "assembler/grid_edit.h"
#include "assembler/tile_grid.h"
#include "assembler/tileset_survey.h"
#include "image/colour.h"
#include "image/image_effects.h"
#include "image/tile_image.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/composition_oracle.h"

namespace {

using namespace Image;

using namespace Assembler;
using TestSupport::TestPicture;

// A 24-bit tile with no symmetry: each pixel's colour from its place.
ImageData Patterned(int seed)
{
    ImageData tile = TestPicture(96, 72, 24, seed);
    return tile;
}

ImageData Turned(ImageData tile, bool mirror, bool flip)
{
    if (mirror)
        Image::MirrorImage(tile);
    if (flip)
        Image::FlipVertical(tile);
    return tile;
}

std::vector<TilePixels> PixelsOf(const std::vector<ImageData>& tiles)
{
    std::vector<TilePixels> pixels;
    for (const ImageData& tile : tiles)
        pixels.push_back(CellPixels(tile, 0, 0));
    return pixels;
}

TEST(FindDuplicates, NamesEachRepeatWithTheEarliestTileAndItsTurn)
{
    const ImageData a = Patterned(1), b = Patterned(2);
    ImageData blank = TestPicture(96, 72, 24, 3);
    std::fill(blank.Pixels.begin(), blank.Pixels.end(), std::uint8_t(7));
    // The same picture on an 8-bit tile, another palette order: the same by colour.
    ImageData a8 = TestPicture(96, 72, 8, 5);
    ImageData a8Reordered = a8;
    std::reverse(a8Reordered.Palette.begin(), a8Reordered.Palette.end());
    for (auto& index : a8Reordered.Pixels)
        index = std::uint8_t(255 - index);
    const std::vector<ImageData> tiles = {
        a,                                           // 1
        b,                                           // 2
        Turned(a, true, false),                      // 3: 1 mirrored
        a,                                           // 4: 1
        Turned(b, false, true),                      // 5: 2 flipped
        Turned(a, true, true),                       // 6: 1 mirrored and flipped
        blank,                                       // 7: a free cell
        blank,                                       // 8: a free cell, no duplicate
        Turned(Turned(a, true, false), true, false), // 9: 1 again
        a8,                                          // 10
        a8Reordered,                                 // 11: 10
    };
    std::vector<std::string> lines;
    for (const Duplicate& d : FindDuplicates(PixelsOf(tiles), Colour{7, 7, 7}.Value()))
        lines.push_back(DescribeDuplicate(d));
    EXPECT_EQ(lines, (std::vector<std::string>{"tile 3 is tile 1 mirrored", "tile 4 is tile 1",
                                               "tile 5 is tile 2 flipped",
                                               "tile 6 is tile 1 mirrored and flipped",
                                               "tile 9 is tile 1", "tile 11 is tile 10"}));
    // Without a blank colour, the second blank tile repeats the first.
    const auto all = FindDuplicates(PixelsOf({blank, blank}));
    EXPECT_EQ(all, (std::vector<Duplicate>{{1, 0, Turn::Same}}));
}

TEST(CompareTilesets, ComparesByColourCellByCell)
{
    const ImageData first = TestSupport::TestTileset({2, 3, false, false});
    // Its palette reversed, each pixel's index with it: the same colours.
    ImageData reordered = first;
    std::reverse(reordered.Palette.begin(), reordered.Palette.end());
    for (auto& index : reordered.Pixels)
        index = std::uint8_t(255 - index);
    std::int64_t outside = -1;
    EXPECT_TRUE(CompareTilesets(first, reordered, &outside).empty());
    EXPECT_EQ(outside, 0);

    // The same picture in 24 bits, one pixel of tile 5 (column 1, row 1) 12 levels off in red.
    ImageData changed = TestSupport::Twin24(first);
    std::uint8_t& red = changed.Pixels[(std::size_t(72 + 10) * 192 + 96 + 20) * 3 + 2];
    red = std::uint8_t(red >= 12 ? red - 12 : red + 12);
    std::vector<std::string> lines;
    for (const CellDifference& d : CompareTilesets(first, changed))
        lines.push_back(DescribeDifference(d, "a.bmp", "b.bmp"));
    EXPECT_EQ(lines,
              (std::vector<std::string>{"tile 5: 1 pixel differs, the largest change 12 levels"}));

    // Cells only one of them has: the first's numbered as it numbers them, then the second's.
    const ImageData small = TestSupport::TestTileset({1, 2, false, false});
    const auto shapes = CompareTilesets(first, small);
    lines.clear();
    for (const CellDifference& d : shapes)
        if (d.What != CellDifference::Kind::Differs)
            lines.push_back(DescribeDifference(d, "a.bmp", "b.bmp"));
    EXPECT_EQ(lines, (std::vector<std::string>{"tile 3: only in a.bmp", "tile 4: only in a.bmp",
                                               "tile 5: only in a.bmp", "tile 6: only in a.bmp"}));
    lines.clear();
    for (const CellDifference& d : CompareTilesets(small, first))
        if (d.What != CellDifference::Kind::Differs)
            lines.push_back(DescribeDifference(d, "a.bmp", "b.bmp"));
    EXPECT_EQ(lines.front(), "tile 3: only in b.bmp");
    EXPECT_EQ(lines.size(), 4u);
}

TEST(ChangesByTile, PutsTheTilesASaveChangesMostFirstAndMarksTheirPixels)
{
    // The first tile gives the palette: its own pixels never change. The others lose colours
    // in the save, more or fewer.
    std::vector<ImageData> tiles = TestSupport::TestTiles(5);
    const AssemblerState grid = TestSupport::GridOf(tiles);
    const ImageData composed = TestSupport::ComposeExhaustively(grid);
    const std::vector<TileChange> changes = ChangesByTile(grid, composed);
    ASSERT_FALSE(changes.empty());
    for (std::size_t i = 1; i < changes.size(); ++i)
        EXPECT_GE(changes[i - 1].Pixels, changes[i].Pixels);
    for (const TileChange& change : changes) {
        EXPECT_NE(change.Tile, 0);
        const auto marked = ChangedPixels(grid, composed, change.Tile);
        EXPECT_EQ(std::count(marked.begin(), marked.end(), 1), change.Pixels);
        // Each tile's own count, and its largest change, against the pixels themselves.
        const TilePixels own = CellPixels(TileOf(grid, change.Tile), 0, 0);
        const TilePixels saved = CellPixels(composed, change.Tile / 12, change.Tile % 12);
        int largest = 0;
        for (std::size_t p = 0; p < own.size(); ++p)
            largest = std::max(largest,
                               LevelsApart(Colour::FromValue(own[p]), Colour::FromValue(saved[p])));
        EXPECT_EQ(change.LargestLevels, largest);
    }
    EXPECT_EQ(DescribeChange({2, 1, 1}), "tile 3: 1 pixel changes, the largest change 1 level");
}

TEST(ReportColours, CountsEachEntrysPixelsAndTheColoursThePaletteLacks)
{
    std::vector<ImageData> tiles = TestSupport::TestTiles(4);
    // A palette that holds each of its colours twice, and one that brings only a few colours.
    ImageData twice = TestPicture(96, 72, 8, 9);
    std::copy_n(twice.Palette.begin(), 128, twice.Palette.begin() + 128);
    tiles.push_back(twice);
    ImageData few = TestPicture(96, 72, 8, 11);
    for (std::uint8_t& index : few.Pixels)
        index %= 5;
    tiles.push_back(few);
    const AssemblerState grid = TestSupport::GridOf(tiles);
    const ImageData composed = TestSupport::ComposeExhaustively(grid);
    const ColourUse use = ReportColours(composed, &grid);
    std::int64_t pixels = 0;
    for (const auto n : use.PixelsOfEntry)
        pixels += n;
    EXPECT_EQ(pixels, std::int64_t(composed.Width) * composed.Height);
    EXPECT_EQ(use.EntriesUsed,
              int(std::set<std::uint8_t>(composed.Pixels.begin(), composed.Pixels.end()).size()));
    // Exactly the tiles with a colour the palette does not hold, and those colours.
    std::vector<int> expected;
    for (int i = 0; i < grid.TileCount(); ++i) {
        const auto marked = ChangedPixels(grid, composed, i);
        if (std::count(marked.begin(), marked.end(), 1) > 0)
            expected.push_back(i);
    }
    std::vector<int> listed;
    for (const auto& strangers : use.NotHeld)
        listed.push_back(strangers.Tile);
    EXPECT_EQ(listed, expected);
    // Each tile's colours that the palette lacks, ascending and each once, as a set holds them.
    const auto palette = PaletteColours(composed);
    const std::set<std::int32_t> held(palette.begin(), palette.end());
    std::size_t most = 0;
    std::size_t fewest = SIZE_MAX;
    for (const auto& strangers : use.NotHeld) {
        SCOPED_TRACE(strangers.Tile);
        std::set<std::int32_t> lacking;
        for (const std::int32_t colour : CellPixels(TileOf(grid, strangers.Tile), 0, 0))
            if (!held.contains(colour))
                lacking.insert(colour);
        EXPECT_EQ(strangers.Colours, std::vector<std::int32_t>(lacking.begin(), lacking.end()));
        most = std::max(most, strangers.Colours.size());
        fewest = std::min(fewest, strangers.Colours.size());
    }
    // Lists long and short alike.
    EXPECT_GT(most, 200u);
    EXPECT_LT(fewest, 6u);
    EXPECT_EQ(ColourText(Colour{0xC8, 0x1E, 0x0A}.Value()), "#C81E0A");
}

TEST(ChosenPalette, ASaveComposesOntoItByTheNearestRuleAndClearGoesBack)
{
    std::vector<PaletteEntry> chosen;
    for (int i = 0; i < 256; ++i)
        chosen.push_back(
            PaletteEntry{std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i / 2), 0});
    AssemblerState grid = TestSupport::GridOf(TestSupport::TestTiles(14));
    grid.ChosenPalette = chosen;
    ImageData composed;
    ComposeReport report;
    ComposeForView(grid, composed, report);
    EXPECT_EQ(composed.Palette, chosen);
    // Every pixel, and the free cells by the key colour, as the chosen palette's own oracle.
    EXPECT_EQ(composed, TestSupport::ComposeOntoColoursExhaustively(grid, chosen));
    // The first tile's rule is the default, and the grid's without a choice.
    grid.ChosenPalette.clear();
    ComposeForView(grid, composed, report);
    EXPECT_EQ(composed, TestSupport::ComposeExhaustively(grid));
    grid.ChosenPalette = chosen;
    EmptyTileGrid(grid);
    EXPECT_TRUE(grid.ChosenPalette.empty());
}

} // namespace

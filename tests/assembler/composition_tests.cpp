/*
 * Checks palette matching and tileset composing against slower reference answers.
 * NearestPaletteIndex is first pinned down by hand-worked cases, then serves as the reference for
 * PaletteMatcher, while ComposeExhaustively plays that part for ComposeTileset. Tiles are laid
 * into a grid by GridOf, composed into an ImageData, and compared byte by byte or through the
 * palette; a recording fake captures the progress calls. Colours are compared as one packed number
 * with red in the low byte, so nearness means the plain difference of those numbers. The random
 * generators have fixed seeds, so a failure repeats on the same standard library.
 */
#include <gtest/gtest.h>
#include <random>
#include <set>

#include "assembler/composition.h"
#include "image/tile_image.h"
#include "tests/fakes/scripted_user_interface.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/composition_oracle.h"

namespace {

using namespace Image;

using namespace Assembler;
using TestSupport::ComposeExhaustively;
using TestSupport::GridOf;
using TestSupport::TestPicture;

// Packs red lowest and blue highest, so one step of green weighs 256 steps of red and one step of
// blue 65536.
std::int32_t EntryValue(const PaletteEntry& e)
{
    return e.rgbRed + 256 * e.rgbGreen + 65536 * e.rgbBlue;
}

// The inverse of EntryValue: blue goes first and red third in the entry, so Quad(255) is pure red
// and Quad(256) is green 1.
PaletteEntry Quad(std::int32_t colour)
{
    return {std::uint8_t(colour >> 16), std::uint8_t(colour >> 8), std::uint8_t(colour), 0};
}

TEST(NearestPaletteIndex, TakesThePackedDistanceAndTheLowestIndexAmongEquals)
{
    std::vector<PaletteEntry> palette(256, Quad(0xFFFFFF));
    // 100 is 10 away from both 110 and 90. Index 3 must win because it is lower, although it holds
    // the larger colour.
    palette[3] = Quad(110);
    palette[5] = Quad(90);
    EXPECT_EQ(NearestPaletteIndex(100, palette), 3);
    // Now 90 stands at 5 and 7. From 91 both are 1 away and 110 is 19 away, so the answer is the
    // lower of the two equal entries.
    palette[7] = Quad(90);
    EXPECT_EQ(NearestPaletteIndex(91, palette), 5);

    std::vector<PaletteEntry> redOrBlack(256, Quad(0xFFFFFF));
    redOrBlack[0] = Quad(0);
    redOrBlack[1] = Quad(255);
    EXPECT_EQ(NearestPaletteIndex(256, redOrBlack), 1); // green 1 is nearer to red than black
    // The matcher has to agree on exact hits, on the tie at 100, and at both ends of the colour
    // range.
    for (const auto& p : {palette, redOrBlack}) {
        PaletteMatcher matcher(p);
        for (std::int32_t c : {0, 90, 91, 100, 101, 255, 256, 0x800000, 0xFFFFFF})
            EXPECT_EQ(matcher.Nearest(c), NearestPaletteIndex(c, p)) << c;
    }
}

// Palettes drawn from few values, so colours repeat: red even (or odd) from 0 to 80, green 0 or
// 1. Odd reds lie exactly halfway between two even ones, so tiles of odd colours on a palette of
// even ones meet ties at every pixel.
std::vector<PaletteEntry> CrowdedPalette(std::mt19937& random, bool odd = false)
{
    std::vector<PaletteEntry> palette;
    std::uniform_int_distribution<int> red(0, 40), green(0, 1);
    // At most 41 * 2 = 82 different colours can fill the 256 entries, so repeats are certain
    // whatever the generator yields.
    for (int i = 0; i < 256; ++i)
        palette.push_back(Quad(2 * red(random) + (odd ? 1 : 0) + 256 * green(random)));
    return palette;
}

TEST(PaletteMatcher, AgreesWithTheExhaustiveSearchAtEveryBoundary)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> colour(0, 0xFFFFFF);
    std::vector<std::vector<PaletteEntry>> palettes;
    for (int round = 0; round < 10; ++round) {
        auto palette = CrowdedPalette(random);
        // Even rounds keep the crowded palette with its many repeats; odd rounds replace it with
        // colours from the full 24-bit range.
        if (round % 2) // spread over the whole range
            for (auto& e : palette)
                e = Quad(colour(random));
        palettes.push_back(palette);
        // Reversing moves the lowest index of a repeated colour to another copy, and swaps which
        // side wins a tie between two colours.
        std::reverse(palette.begin(), palette.end()); // the same values, indices reversed
        palettes.push_back(palette);
    }
    for (const auto& palette : palettes) {
        const PaletteMatcher matcher(palette);
        std::vector<std::int32_t> probes = {0, 1, 0xFFFFFE, 0xFFFFFF};
        // Using both the value and the value plus 1 covers odd sums, whose midpoint is not whole:
        // 10 and 13 give 11, then 11 and 13 give 12.
        for (const auto& a : palette)
            for (std::int64_t m : {std::int64_t{EntryValue(a)}, std::int64_t{EntryValue(a)} + 1}) {
                // Around each value and around its midpoints with a few others.
                for (const auto& b : {palette[0], palette[100], palette[255]}) {
                    // The winner changes around the midpoint: between 90 and 110 it is 100, so 99
                    // belongs to 90, 101 to 110, and 100 is a tie settled by index. Clamping keeps
                    // probes near black or white inside the 24-bit range.
                    const std::int64_t middle = (m + EntryValue(b)) / 2;
                    for (std::int64_t d = -1; d <= 1; ++d) {
                        probes.push_back(
                            std::int32_t(std::clamp<std::int64_t>(m + d, 0, 0xFFFFFF)));
                        probes.push_back(
                            std::int32_t(std::clamp<std::int64_t>(middle + d, 0, 0xFFFFFF)));
                    }
                }
            }
        for (int i = 0; i < 2000; ++i)
            probes.push_back(colour(random));
        for (std::int32_t c : probes)
            ASSERT_EQ(matcher.Nearest(c), NearestPaletteIndex(c, palette)) << c;
    }
}

ImageData RandomTile(std::mt19937& random, int bits)
{
    ImageData tile = TestPicture(96, 72, bits);
    std::uniform_int_distribution<int> byte(0, 255), red(0, 82), green(0, 1);
    // An 8-bit tile gets random indices and a crowded palette, with odd or even reds by an even
    // chance. A mix of both parities in one grid is what produces the ties.
    if (bits == 8) {
        for (auto& b : tile.Pixels)
            b = std::uint8_t(byte(random));
        tile.Palette = CrowdedPalette(random, byte(random) % 2 == 0);
    } else {
        // Pixels are stored blue, green, red. With blue 0, green 0 or 1 and red up to 82, these
        // colours fall on, between and just beyond the crowded palette's values.
        for (std::size_t p = 0; p < tile.Pixels.size(); p += 3) {
            tile.Pixels[p] = 0;
            tile.Pixels[p + 1] = std::uint8_t(green(random));
            tile.Pixels[p + 2] = std::uint8_t(red(random));
        }
    }
    return tile;
}

TEST(ComposeTileset, GivesExactlyTheExhaustiveSearchesBytes)
{
    std::mt19937 random(11);
    // A column holds 12 tiles, so these counts give a single tile, one full column, the start of a
    // second column, and 11 full columns.
    for (int count : {1, 12, 13, 132}) {
        for (int firstBits : {8, 24}) {
            std::vector<ImageData> tiles;
            // The first tile's depth is chosen by the loop, since the palette comes from that
            // tile. After it, each third tile is 24-bit and the others 8-bit, so both kinds are
            // matched to either kind of palette.
            for (int n = 0; n < count; ++n)
                tiles.push_back(RandomTile(random, n == 0 ? firstBits : (n % 3 ? 8 : 24)));
            const AssemblerState state = GridOf(tiles);
            ImageData composed;
            Fakes::RecordingProgress status;
            ComposeTileset(state, composed, status);
            const ImageData expected = ComposeExhaustively(state);
            ASSERT_EQ(composed, expected) << count << " tiles, first " << firstBits << "-bit";
        }
    }
}

TEST(ComposeTileset, SizesTheImageAndFillsEmptyCellsWithTheFirstTilesCornerIndex)
{
    // Tiles run down a column before starting the next. Five tiles give a height of 5 * 72 = 360,
    // while 13 give two columns at the full 12 * 72 = 864.
    const struct
    {
        int tiles, width, height;
    } cases[] = {{1, 96, 72}, {5, 96, 360}, {12, 96, 864}, {13, 192, 864}, {132, 1056, 864}};
    for (const auto& c : cases) {
        std::vector<ImageData> tiles;
        for (int n = 0; n < c.tiles; ++n)
            tiles.push_back(TestPicture(96, 72, 8, n + 5)); // the first's corner index is 5
        const AssemblerState state = GridOf(tiles);
        ImageData composed;
        Fakes::RecordingProgress status;
        ComposeTileset(state, composed, status);
        EXPECT_EQ(composed.Width, c.width);
        EXPECT_EQ(composed.Height, c.height);
        EXPECT_EQ(composed.BitCount, 8);
        EXPECT_EQ(composed.Palette, state.TileGrid[0].Tiles[0].Palette);
        if (c.tiles == 13) {
            // Column 1, rows 1 to 11: every image row from 72 down.
            const std::uint8_t fill = state.TileGrid[0].Tiles[0].Pixels[0];
            // A nonzero fill matters here: with index 0, pixels that were merely zeroed would pass
            // the loop below as well.
            ASSERT_EQ(fill, 5);
            for (int y = 72; y < 12 * 72; ++y)
                for (int x = 96; x < 192; ++x)
                    ASSERT_EQ(composed.Pixels[y * 192 + x], fill) << x << ", " << y;
        }
    }
}

TEST(ComposeTileset, ReportsItsStagesAndOneValueAndPumpPerPixelRow)
{
    std::vector<ImageData> tiles(13, TestPicture(96, 72, 8));
    ImageData composed;
    Fakes::RecordingProgress status;
    ComposeTileset(GridOf(tiles), composed, status);
    // Thirteen tiles make an image of 192 by 864, so the maximum is 192 * 864 = 165888 pixels. The
    // whole list is compared, so the order of the calls counts too.
    std::vector<std::string> expected = {
        "busy 1",    "value 0",
        "visible 0", "stage Initializing Tileset",
        "refresh",   "stage Initialization complete.  Assembling Tileset.",
        "refresh",   "max 165888",
        "visible 1"};
    // The value is the number of pixels done after each row: 192, 384, and so on up to 165888,
    // which equals the maximum.
    for (int row = 1; row <= 864; ++row) {
        expected.push_back("value " + std::to_string(row * 192));
        expected.push_back("pump");
    }
    for (const char* last : {"stage Final processing...", "refresh", "busy 0"})
        expected.push_back(last);
    EXPECT_EQ(status.Calls, expected);

    // With no tiles, composing returns without touching the output image or making a single
    // progress call.
    AssemblerState empty;
    Fakes::RecordingProgress untouched;
    ImageData image = TestPicture(3, 3, 8);
    ComposeTileset(empty, image, untouched);
    EXPECT_EQ(image, TestPicture(3, 3, 8));
    EXPECT_TRUE(untouched.Calls.empty());
}

TEST(PaletteOfFirstTile, BuildsA24BitTilesPaletteFromItsColours)
{
    ImageData few = TestPicture(96, 72, 24);
    // The blue byte cycles through 3, 43, 83, 123 and 163, so the tile has five colours and its
    // first five pixels show each of them once.
    for (std::size_t p = 0; p < few.Pixels.size(); p += 3) {
        const std::uint8_t v = std::uint8_t((p / 3) % 5 * 40 + 3);
        few.Pixels[p] = v;
        few.Pixels[p + 1] = std::uint8_t(v / 2);
        few.Pixels[p + 2] = 9;
    }
    const TilesetPalette byOrder = PaletteOfFirstTile(few);
    ASSERT_EQ(byOrder.Palette.size(), 256u);
    // The second argument is a byte offset, hence 3 * i for pixel i.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(byOrder.Palette[i], Quad(PixelColour(few, 3 * i))) << i;
    // Entries beyond the five real colours repeat entry 0, which is also the top-left pixel's
    // colour and so the fill.
    EXPECT_EQ(byOrder.Palette[200], byOrder.Palette[0]);
    EXPECT_EQ(byOrder.FillIndex, 0);

    const ImageData many = TestPicture(96, 72, 24, 5); // thousands of colours
    const TilesetPalette cut = PaletteOfFirstTile(many);
    ASSERT_EQ(cut.Palette.size(), 256u);
    std::set<std::int32_t> distinct;
    // Counts different colours rather than entries, as a palette padded with copies would also
    // have 256 entries. The bound of 200 leaves room for some repeats.
    for (const auto& e : cut.Palette)
        distinct.insert(e.rgbRed + 256 * e.rgbGreen + 65536 * e.rgbBlue);
    EXPECT_GT(distinct.size(), 200u);
}

TEST(ComposeTileset, AManyColouredFirstTileKeepsTheKeyColourExactly)
{
    // Noisy 24-bit first tiles of thousands of colours, their top-left colour used elsewhere too:
    // the empty cells and the key-coloured pixels come out in that very colour.
    for (int seed = 1; seed <= 50; ++seed) {
        ImageData first(TestPicture(96, 72, 24));
        std::mt19937 random(seed);
        for (std::uint8_t& byte : first.Pixels)
            byte = std::uint8_t(random());
        // Each 37th pixel takes the top-left pixel's three bytes, which spreads the key colour
        // through the noise.
        for (std::size_t p = 0; p < first.Pixels.size(); p += 3 * 37)
            std::copy_n(first.Pixels.begin(), 3, first.Pixels.begin() + std::ptrdiff_t(p));
        // Packed the same way as EntryValue, from bytes stored blue, green, red, so the two can be
        // compared directly.
        const std::int32_t key = first.Pixels[2] + 256 * first.Pixels[1] + 65536 * first.Pixels[0];
        // Thirteen tiles leave 11 cells of the second column empty, which gives the fill colour
        // somewhere to show.
        std::vector<ImageData> tiles(13, TestPicture(96, 72, 8, seed));
        tiles[0] = first;
        ImageData image;
        Fakes::RecordingProgress progress;
        ComposeTileset(GridOf(tiles), image, progress);
        ASSERT_EQ(image.Width, 192);
        // The bottom row lies in the empty cell (1, 11); the top row starts with the first tile's.
        const std::size_t bottom = std::size_t(image.Height - 1) * 192;
        EXPECT_EQ(EntryValue(image.Palette[image.Pixels[bottom + 100]]), key) << seed;
        // Pixels 0, 37 and 74 of the top row are the ones overwritten with the key colour above.
        for (std::size_t x = 0; x < 96; x += 37)
            EXPECT_EQ(EntryValue(image.Palette[image.Pixels[x]]), key) << seed << " " << x;
    }
}

// Tiles added from files go by the nearest-colour rule, whose lowest index wins among equal
// colours: a tile that uses the second of two equal entries is saved with the first, as its
// 24-bit twin is. Only an opened tileset's own tiles keep their indices on its palette.
TEST(ComposeTileset, TilesFromFilesTakeTheLowestIndexOfARepeatedColour)
{
    ImageData repeated = TestPicture(96, 72, 8, 4);
    // Entries i and i + 128 now hold the same colour, so each index in the upper half has a lower
    // equal.
    std::copy_n(repeated.Palette.begin(), 128, repeated.Palette.begin() + 128);
    for (std::size_t p = 0; p < repeated.Pixels.size(); ++p)
        repeated.Pixels[p] = std::uint8_t(128 + p % 128); // every pixel on the second half
    // The same picture drawn with the lower copies: index 130 becomes 2, and the colours stay as
    // they were.
    ImageData lowered = repeated;
    for (std::uint8_t& index : lowered.Pixels)
        index = std::uint8_t(index - 128);
    const ImageData other = TestPicture(96, 72, 8, 6);

    // The single tile and the first of two supply the palette themselves, and even so their
    // indices are expected to be lowered.
    const struct
    {
        const char* what;
        std::vector<ImageData> tiles;
        std::vector<ImageData> expected; // tiles that save as the same bytes
    } cases[] = {
        {"a single tile", {repeated}, {lowered}},
        {"its 24-bit twin", {other, TestSupport::Twin24(repeated)}, {other, lowered}},
        {"after another tile", {other, repeated}, {other, lowered}},
        {"as the first of two", {repeated, other}, {lowered, other}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fakes::RecordingProgress progress;
        ImageData composed, expected;
        const AssemblerState state = GridOf(c.tiles);
        ComposeTileset(state, composed, progress);
        EXPECT_EQ(composed, ComposeExhaustively(state));
        // Composing the lowered tiles shows that choosing the upper copies makes no difference to
        // the saved pixels.
        ComposeTileset(GridOf(c.expected), expected, progress);
        EXPECT_EQ(composed.Pixels, expected.Pixels);
    }
}

} // namespace

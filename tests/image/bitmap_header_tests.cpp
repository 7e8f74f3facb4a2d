/*
 * Checks what the program learns of a BMP file from its headers alone, and which pictures a list
 * then shows. The first test puts files into a file system in memory, among them a short and a
 * foreign one, and compares the width, height and depth read back. The second needs no files: it
 * hands such header values straight to the two predicates that tell single tiles from tilesets.
 */
#include <gtest/gtest.h>

#include "image/bitmap_header.h"
#include "tests/fakes/memory_file_system.h"
#include "tests/support/bmp_builder.h"

namespace {

using Image::BitmapHeaderInfo;
using Image::IsTileHeader;
using Image::IsTilesetHeader;
using Image::ReadBitmapHeader;

TEST(ReadBitmapHeader, ReturnsTheHeadersSizeAndDepthAsTheFileHoldsThem)
{
    Fakes::MemoryFileSystem files;
    files.Put("tile.bmp", TestSupport::MakeBmp(TestSupport::TestPicture(96, 72, 24)));
    files.Put("top.bmp",
              TestSupport::MakeBmp(TestSupport::TestPicture(96, 144, 8), {.TopDown = true}));
    files.Put("rle.bmp",
              TestSupport::MakeBmp(TestSupport::TestPicture(96, 72, 8), {.BitCount = 4}));
    // Twenty-four bytes end in the middle of the height, which lies at 22 to 25. The width at 18
    // to 21 is whole, four bytes of 1 giving 0x01010101, while the half-held height must read as 0
    // and not as 0x0101.
    std::vector<std::uint8_t> shortFile(24, 1);
    shortFile[0] = 'B';
    shortFile[1] = 'M';
    files.Put("short.bmp", shortFile);
    // A 96 x 72 tile's headers behind another signature: the reader refuses it, so no list
    // may show it.
    auto foreign = TestSupport::MakeBmp(TestSupport::TestPicture(96, 72, 8));
    foreign[0] = 'P';
    files.Put("other.bmp", foreign);
    EXPECT_EQ(ReadBitmapHeader("tile.bmp", files), (BitmapHeaderInfo{96, 72, 24}));
    EXPECT_EQ(ReadBitmapHeader("top.bmp", files), (BitmapHeaderInfo{96, -144, 8}));
    EXPECT_EQ(ReadBitmapHeader("rle.bmp", files), (BitmapHeaderInfo{96, 72, 4}));
    // What the file does not hold reads as 0.
    EXPECT_EQ(ReadBitmapHeader("short.bmp", files), (BitmapHeaderInfo{0x01010101, 0, 0}));
    EXPECT_EQ(ReadBitmapHeader("missing.bmp", files), (BitmapHeaderInfo{0, 0, 0}));
    EXPECT_EQ(ReadBitmapHeader("other.bmp", files), (BitmapHeaderInfo{0, 0, 0}));
}

TEST(SuitsTab, ListsTilesOnTheAssemblerAndLargeTilesetsOnTheOtherTabs)
{
    // 2 x 2 has more tiles than 3 x 1 and yet is no tileset, so the number of tiles alone does not
    // decide. INT32_MIN is among the heights because its positive counterpart does not fit in 32
    // bits.
    const struct
    {
        const char* name;
        BitmapHeaderInfo header;
        bool assembler, ripperAndViewer;
    } cases[] = {
        {"a: 8-bit tile", {96, 72, 8}, true, false},
        {"b: 24-bit tile", {96, 72, 24}, true, false},
        {"c: 4-bit tile", {96, 72, 4}, false, false},
        {"d: full tileset", {1056, 864, 8}, false, true},
        {"e: 2 x 2 tiles", {192, 144, 8}, false, false},
        {"f: 3 x 1 tiles", {288, 72, 8}, false, true},
        {"g: 1 x 3 tiles", {96, 216, 8}, false, true},
        {"h: 100 x 72", {100, 72, 8}, false, false},
        {"24-bit tileset", {288, 216, 24}, false, false},
        {"unreadable", {0, 0, 0}, false, false},
        // Rows stored top-down count by their number.
        {"top-down tile", {96, -72, 8}, true, false},
        {"top-down tileset", {288, -216, 8}, false, true},
        {"top-down 1 x 3 tiles", {96, -216, 8}, false, true},
        {"the lowest height", {96, INT32_MIN, 8}, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsTileHeader(c.header), c.assembler) << c.name;
        EXPECT_EQ(IsTilesetHeader(c.header), c.ripperAndViewer) << c.name;
    }
}

} // namespace

/*
 * Checks the picture effects that work directly on a record, greyscale, mosaic, resampling and
 * quarter turns, and then the saving and loading of whole records. Each effect changes its picture
 * in place, so the tests keep a copy from before and compare pixels or whole records against it.
 * They run at 8 and 24 bits where the two differ: an indexed picture may change in its palette, in
 * its pixels or not at all. Damaged record files are made by altering single fields of a good one.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "image/bmp_file.h"
#include "image/byte_order.h"
#include "image/further_effects.h"
#include "image/image_record.h"
#include "image/tile_image.h"
#include "platform/memory_surface.h"
#include "tests/fakes/memory_file_system.h"
#include "tests/support/bmp_builder.h"

namespace {

using namespace Image;
using TestSupport::TestPicture;

// One 24-bit pixel (blue, green, red) at (x, y).
const std::uint8_t* Pixel(const ImageData& image, int x, int y)
{
    // Rows are stored from the top with their padding, so y counts strides and x counts whole
    // pixels of 1 or 3 bytes. Nothing checks the range: x and y must lie inside the picture.
    return &image.Pixels[y * Image::RowStride(image, image.BitCount) + x * (image.BitCount / 8)];
}

TEST(GreyscaleImage, WeighsRedGreenAndBlueAndRoundsHalvesToEven)
{
    // The greys of the three full colours, 77, 150 and 28, add up to 255, so white stays white.
    const struct
    {
        std::uint8_t blue, green, red, grey;
    } cases[] = {{0, 0, 255, 77}, {0, 255, 0, 150}, {255, 0, 0, 28},
                 {0, 0, 128, 38}, {0, 128, 0, 76},  {255, 255, 255, 255}};
    for (const auto& c : cases) {
        ImageData image = TestPicture(1, 1, 24);
        image.Pixels[0] = c.blue;
        image.Pixels[1] = c.green;
        image.Pixels[2] = c.red;
        GreyscaleImage(image);
        EXPECT_EQ(image.Pixels[0], c.grey);
        EXPECT_EQ(image.Pixels[1], c.grey);
        EXPECT_EQ(image.Pixels[2], c.grey);
        // One pixel of 3 bytes is padded to a row of 4, and the effect must stop before the
        // fourth.
        EXPECT_EQ(image.Pixels[3], 0); // padding is no pixel
    }
    ImageData indexed = TestPicture(96, 72, 8);
    // Full red in the palette must give the same 77 as in a pixel. The indexes stay as they are,
    // since the colours change under them, and the entry's fourth byte keeps its 7.
    indexed.Palette[9] = {0, 0, 255, 7};
    const ImageData before = indexed;
    GreyscaleImage(indexed);
    EXPECT_EQ(indexed.Pixels, before.Pixels);
    EXPECT_EQ(indexed.Palette[9], (PaletteEntry{77, 77, 77, 7}));
}

// Every block of `size` from the top-left corner is one colour, the rounded average of the
// block in `before`.
void ExpectBlocks(const ImageData& after, const ImageData& before, int size)
{
    for (int y0 = 0; y0 < after.Height; y0 += size)
        for (int x0 = 0; x0 < after.Width; x0 += size) {
            // Blocks at the right and bottom edges are cut off at the picture, and the average
            // below divides by the pixels really in the block, not by size squared.
            const int y1 = std::min(y0 + size, after.Height), x1 = std::min(x0 + size, after.Width);
            double sum[3] = {};
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    for (int k = 0; k < 3; ++k)
                        sum[k] += Pixel(before, x, y)[k];
            // lrint rounds halves to even in the default rounding mode, so 2.5 gives 2. A failed
            // ASSERT leaves this helper but not the test that called it.
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    for (int k = 0; k < 3; ++k)
                        ASSERT_EQ(Pixel(after, x, y)[k],
                                  std::lrint(sum[k] / ((y1 - y0) * (x1 - x0))))
                            << "block at " << x0 << ", " << y0;
        }
}

TEST(MosaicImage, AveragesBlocksAndLowersAnOversizedBlock)
{
    const ImageData tile = TestPicture(96, 72, 24);
    ImageData image = tile;
    std::int32_t size = 8;
    MosaicImage(image, size);
    EXPECT_EQ(size, 8);
    ExpectBlocks(image, tile, 8); // 12 x 9 blocks
    image = tile;
    size = 100;
    MosaicImage(image, size);
    // The size is passed by reference, so the caller sees the value really used: 100 is lowered to
    // the shorter side, 72, and the width splits into 72 + 24.
    EXPECT_EQ(size, 72); // two blocks: 72 x 72 and 24 x 72
    ExpectBlocks(image, tile, 72);

    for (std::int32_t unchanged : {0, -3}) {
        image = tile;
        MosaicImage(image, unchanged);
        EXPECT_EQ(image, tile);
    }
    // An indexed picture is left alone; an average of palette indexes would not be an average of
    // colours.
    ImageData indexed = TestPicture(96, 72, 8);
    size = 8;
    MosaicImage(indexed, size);
    EXPECT_EQ(indexed, TestPicture(96, 72, 8));
}

TEST(ResampleImage, TakesTheNearestSourcePixel)
{
    for (int bits : {8, 24}) {
        const ImageData tile = TestPicture(96, 72, bits);
        ImageData half = tile;
        ResampleImage(half, 48, 36);
        ASSERT_EQ(half.Width, 48);
        ASSERT_EQ(half.Height, 36);
        EXPECT_EQ(half.Palette, tile.Palette);
        // Halving the size makes the scale 2, so target (x, y) comes from (2x, 2y), for instance
        // (47, 35) from (94, 70). The comparison takes the pixel's first byte, which at 24 bits is
        // blue.
        for (int y = 0; y < 36; ++y)
            for (int x = 0; x < 48; ++x)
                ASSERT_EQ(*Pixel(half, x, y), *Pixel(tile, 2 * x, 2 * y)) << bits;
    }
    // At a scale of 1.5, column 1 comes from column 2 at 8 bits (1.5 rounds to 2) but from
    // column 1 at 24 bits (4.5 rounds to 4, which falls back to 3).
    ImageData indexed = TestPicture(3, 1, 8), deep = TestPicture(3, 1, 24);
    const ImageData indexedBefore = indexed, deepBefore = deep;
    ResampleImage(indexed, 2, 1);
    ResampleImage(deep, 2, 1);
    EXPECT_EQ(*Pixel(indexed, 1, 0), *Pixel(indexedBefore, 2, 0));
    EXPECT_EQ(*Pixel(deep, 1, 0), *Pixel(deepBefore, 1, 0));

    ImageData same = TestPicture(5, 5, 8);
    // A width of 0 makes no picture, so the call must leave the record unchanged.
    ResampleImage(same, 0, 3);
    EXPECT_EQ(same, TestPicture(5, 5, 8));
}

TEST(RotateImage, TurnsAQuarterEachWayAndFourTurnsGiveThePictureBack)
{
    for (int bits : {8, 24}) {
        const ImageData tile = TestPicture(96, 72, bits);
        ImageData cw = tile, ccw = tile;
        RotateImage(cw, 1);
        RotateImage(ccw, -1);
        ASSERT_EQ(cw.Width, 72);
        ASSERT_EQ(cw.Height, 96);
        // Clockwise, the bottom-left pixel (0, 71) moves to the top-left corner; the other way it
        // is the top-right one, (95, 0). The whole pixel is compared, 1 or 3 bytes.
        EXPECT_TRUE(std::equal(Pixel(cw, 0, 0), Pixel(cw, 0, 0) + bits / 8, Pixel(tile, 0, 71)));
        EXPECT_TRUE(std::equal(Pixel(ccw, 0, 0), Pixel(ccw, 0, 0) + bits / 8, Pixel(tile, 95, 0)));
        for (std::int16_t direction : {1, -1, 7}) {
            ImageData turned = tile;
            for (int i = 0; i < 4; ++i)
                RotateImage(turned, direction);
            EXPECT_EQ(turned, tile) << bits << " " << direction;
        }
    }
    ImageData padded = TestPicture(5, 3, 24); // rows with padding both ways
    RotateImage(padded, 1);
    // Turned, the picture is 3 wide and 5 high: 9 bytes a row, padded to 12. The stride has to be
    // worked out anew, as it was 16 before.
    EXPECT_EQ(padded.Pixels.size(), 12u * 5);
    RotateImage(padded, -1);
    EXPECT_EQ(padded, TestPicture(5, 3, 24));
}

TEST(ImageRecord, ARecordComesBackWholeAndADamagedFileIsRefused)
{
    Fakes::MemoryFileSystem files;
    ImageData copied;
    // Entries that a 24-bit picture does not need are part of the record too and have to survive
    // the round trip, as does the empty record in the list below.
    Image::CopyImage(TestPicture(96, 72, 24), copied); // 24 bits with 256 empty entries
    for (const ImageData& record :
         {TestPicture(96, 72, 8), TestPicture(5, 3, 24), copied, ImageData{}}) {
        EXPECT_TRUE(Image::SaveImageRecord("r.rec", record, files));
        // Starts out with other contents, so that anything the load fails to replace shows in the
        // comparison.
        ImageData back = TestPicture(2, 2, 8, 9);
        EXPECT_TRUE(Image::LoadImageRecord("r.rec", back, files));
        EXPECT_EQ(back, record);
    }

    EXPECT_TRUE(Image::SaveImageRecord("r.rec", TestPicture(5, 3, 24), files));
    const std::vector<std::uint8_t> good = files.Bytes("r.rec");
    // Gives a copy of the good file with the four bytes from at onwards replaced. As used below,
    // the width lies at 10, the palette count at 19 and the number of pixel bytes at 23.
    auto with = [&](std::size_t at, std::uint32_t value) {
        std::uint8_t field[4];
        Image::PutU32(field, value);
        auto bytes = good;
        for (std::size_t i = 0; i < 4; ++i)
            bytes.at(at + i) = field[i];
        return bytes;
    };
    // The good file has 3 rows of 16, 48 pixel bytes, so 47 is one too few. 0x40000000 palette
    // entries of 4 bytes come to 2 to the power of 32, which wraps to 0 in 32-bit arithmetic, and
    // 0xFFFFFFFB is -5 as a signed width.
    const struct
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } damaged[] = {
        {"a bitmap", TestSupport::MakeBmp(TestPicture(5, 3, 24))},
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
        {"a byte to spare",
         [&] {
             auto b = good;
             b.push_back(0);
             return b;
         }()},
        {"too few pixel bytes", with(23, 47)},
        {"an absurd pixel count", with(23, 0xFFFFFFF0)},
        {"an absurd palette", with(19, 0x40000000)},
        {"a negative width", with(10, 0xFFFFFFFB)},
        {"empty", {}},
    };
    for (const auto& d : damaged) {
        files.Put("bad.rec", d.bytes);
        ImageData record = TestPicture(2, 2, 8, 9);
        EXPECT_EQ(TestSupport::KindOf(Image::LoadImageRecord("bad.rec", record, files)),
                  Platform::Failure::Kind::Damaged)
            << d.name;
        // A refused file must not leave its first fields in the record, even where the fault lies
        // at the file's very end.
        EXPECT_EQ(record, TestPicture(2, 2, 8, 9)) << d.name;
    }
}

} // namespace

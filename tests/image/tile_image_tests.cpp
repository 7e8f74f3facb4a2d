/*
 * Checks mirroring, negating, copying, colour lookup and drawing on small in-memory pictures,
 * comparing whole images or single bytes. Widths are picked for their row padding: rows fill up to
 * a multiple of 4 bytes, so 96-pixel rows have none at 8 or 24 bits, while narrow pictures do.
 */
#include <gtest/gtest.h>

#include "image/image_effects.h"
#include "image/tile_image.h"
#include "platform/memory_surface.h"
#include "tests/support/bmp_builder.h"

namespace {

using Image::MirrorImage;
using Image::NegativeImage;
using Image::PixelColour;
using TestSupport::TestPicture;

TEST(MirrorImage, ReversesEachRowAndClearsThePadding)
{
    Image::ImageData image;
    image.Width = 2;
    image.Height = 1;
    image.BitCount = 24;
    // Two 3-byte pixels and 2 bytes of padding: the pixels swap places, but the bytes inside each
    // keep their order.
    image.Pixels = {1, 2, 3, 4, 5, 6, 9, 9};
    MirrorImage(image);
    EXPECT_EQ(image.Pixels, (std::vector<std::uint8_t>{4, 5, 6, 1, 2, 3, 0, 0}));

    // Mirroring clears padding, so twice gives back the start exactly only because these rows have
    // none to lose.
    for (const Image::ImageData& start : {TestPicture(96, 72, 8), TestPicture(96, 72, 24)}) {
        Image::ImageData twice = start;
        MirrorImage(twice);
        EXPECT_NE(twice, start);
        MirrorImage(twice);
        EXPECT_EQ(twice, start);
    }
    for (const Image::ImageData& unchanged : {TestPicture(1, 5, 8), Image::ImageData{}}) {
        Image::ImageData image = unchanged;
        MirrorImage(image);
        EXPECT_EQ(image, unchanged);
    }
}

TEST(NegativeImage, InvertsThePaletteOfAn8BitImageAndThePixelsOfA24BitImage)
{
    Image::ImageData indexed = TestPicture(96, 72, 8);
    indexed.Palette[3] = {10, 20, 30, 7};
    const Image::ImageData before = indexed;
    NegativeImage(indexed);
    // The first three bytes become 255 minus themselves, 10 to 245; the fourth stays 7.
    EXPECT_EQ(indexed.Palette[3], (Image::PaletteEntry{245, 235, 225, 7}));
    EXPECT_EQ(indexed.Pixels, before.Pixels);
    NegativeImage(indexed);
    EXPECT_EQ(indexed, before);

    Image::ImageData deep = TestPicture(5, 2, 24); // 15 bytes of pixels and 1 of padding a row
    NegativeImage(deep);
    // Byte 15 is the first row's padding, inverted along with the pixels.
    EXPECT_EQ(deep.Pixels[15], 255);
    EXPECT_EQ(deep.Pixels[0], 255 - TestPicture(5, 2, 24).Pixels[0]);
}

TEST(CopyImage, AlwaysGivesA256EntryPalette)
{
    Image::ImageData copy;
    Image::CopyImage(TestPicture(96, 72, 24), copy);
    EXPECT_EQ(copy.Palette, std::vector<Image::PaletteEntry>(256));
    EXPECT_EQ(copy.Pixels, TestPicture(96, 72, 24).Pixels);
    // Reusing the copy shows that nothing of the earlier 24-bit picture survives.
    Image::CopyImage(TestPicture(96, 72, 8), copy);
    EXPECT_EQ(copy, TestPicture(96, 72, 8));
}

TEST(PixelColour, PacksRedGreenAndBlue)
{
    Image::ImageData deep;
    deep.BitCount = 24;
    // Bytes lie blue, green, red, while red is the lowest byte of the packed colour.
    deep.Pixels = {0, 0, 255, 0};
    EXPECT_EQ(PixelColour(deep, 0), 255);
    Image::ImageData indexed;
    indexed.BitCount = 8;
    indexed.Palette.assign(256, {});
    indexed.Palette[7] = {255, 0, 0, 0};
    indexed.Pixels = {7};
    EXPECT_EQ(PixelColour(indexed, 0), 255 * 65536);
    EXPECT_EQ(PixelColour(Image::ImageData{}, 0), 0);
}

TEST(DrawImage, PaintsEachPixelInItsColourFromTheTopLeft)
{
    for (int bits : {8, 24}) {
        const Image::ImageData tile = TestPicture(96, 72, bits);
        // Larger than the tile, and filled with -7, which no packed colour equals, so stray
        // painting shows.
        Platform::MemorySurface surface(100, 80, -7);
        Image::DrawImage(surface, tile);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x) {
                // Pixel (1, 1) at 24 bits starts at byte 97 * 3 = 291.
                const std::int32_t expected =
                    x < 96 && y < 72 ? PixelColour(tile, (y * 96 + x) * (bits / 8)) : -7;
                ASSERT_EQ(surface.GetPixel(x, y), expected) << x << ", " << y << " at " << bits;
            }
    }
    Platform::MemorySurface surface(10, 10, -7);
    Image::DrawImage(surface, Image::ImageData{});
    EXPECT_EQ(surface.Pixels(), std::vector<std::int32_t>(100, -7));
}

} // namespace

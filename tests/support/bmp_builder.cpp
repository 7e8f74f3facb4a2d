/*
 * Builds pictures from fixed formulas and writes them out as BMP bytes, so that a test can compare
 * what a reader returns with the picture the file was made from. TestPicture is the root: tiles,
 * 24-bit twins and tilesets start from it and then change pixels or palette. MakeBmp lays a
 * picture out byte by byte, and SampleFiles feeds it small pictures with an option or two turned.
 * Nothing is random or kept between calls, so equal arguments give equal bytes.
 */
#include "tests/support/bmp_builder.h"

#include <algorithm>
#include <cstring>

#include "image/bmp_file.h"
#include "image/bmp_layout.h"
#include "image/byte_order.h"

namespace Image {

void PrintTo(const ImageData& image, std::ostream* out)
{
    unsigned sum = 0;
    for (std::uint8_t byte : image.Pixels)
        sum = sum * 31 + byte;
    *out << image.Width << " x " << image.Height << " at " << int(image.BitCount) << " bits, "
         << image.Palette.size() << " palette entries, " << image.Pixels.size()
         << " pixel bytes (checksum " << sum << ")";
}

} // namespace Image

namespace Platform {

void PrintTo(const Failure& failure, std::ostream* out)
{
    *out << "failure " << int(failure.What) << " \"" << failure.Reason << "\" on \"" << failure.Path
         << "\" (disk " << failure.DiskNumber << (failure.Told ? ", told)" : ")");
}

} // namespace Platform

namespace TestSupport {

using namespace Image;

ImageData Twin24(const ImageData& picture)
{
    ImageData twin = TestPicture(picture.Width, picture.Height, 24);
    // The two depths pad their rows differently: at 97 pixels the strides are 100 and 292 bytes.
    const auto strideIn = std::size_t(Image::RowStride(picture, 8));
    const auto strideOut = std::size_t(Image::RowStride(twin, 24));
    for (std::size_t y = 0; y < std::size_t(picture.Height); ++y)
        for (std::size_t x = 0; x < std::size_t(picture.Width); ++x) {
            const PaletteEntry& entry = picture.Palette[picture.Pixels[y * strideIn + x]];
            std::uint8_t* out = &twin.Pixels[y * strideOut + 3 * x];
            out[0] = entry.rgbBlue;
            out[1] = entry.rgbGreen;
            out[2] = entry.rgbRed;
        }
    return twin;
}

std::vector<ImageData> TestTiles(int count)
{
    std::vector<ImageData> tiles;
    for (int n = 0; n < count; ++n)
        tiles.push_back(TestPicture(96, 72, n % 3 == 2 ? 24 : 8, n + 1));
    return tiles;
}

ImageData TestPicture(int width, int height, int bitCount, int seed)
{
    ImageData image;
    image.Width = width;
    image.Height = height;
    image.BitCount = static_cast<std::uint8_t>(bitCount);
    const std::size_t stride = RowStride(image, bitCount);
    image.Pixels.assign(stride * height, 0);
    // Only bytes that hold pixels get the pattern; the rest of the stride keeps its zeros. At
    // width 5 in 24 bits that is 15 of 16 bytes. Below, x counts bytes, so the channels of one
    // pixel differ too.
    const std::size_t used = std::size_t(width) * bitCount / 8;
    for (int y = 0; y < height; ++y)
        for (std::size_t x = 0; x < used; ++x)
            image.Pixels[y * stride + x] = static_cast<std::uint8_t>(x * 7 + y * 13 + seed);
    if (bitCount == 8) {
        // Blue equals the index, which keeps the entries distinct for any seed. The reserved byte
        // cycles through 0 to 4; TestTileset clears it.
        for (int i = 0; i < PaletteEntries; ++i)
            image.Palette.push_back(
                {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                 static_cast<std::uint8_t>(i * 3 + seed), static_cast<std::uint8_t>(i % 5)});
    }
    return image;
}

std::vector<std::uint8_t> MakeBmp(const ImageData& picture, const BmpOptions& o)
{
    using namespace Image;
    const int bits = picture.BitCount;
    const std::uint32_t clrUsed = o.ClrUsed.value_or(bits == 8 ? 256 : 0);
    const std::size_t stride = RowStride(picture, bits);
    const std::uint32_t pixelBytes = static_cast<std::uint32_t>(stride * picture.Height);
    const std::uint32_t paletteBytes = (bits == 8 ? clrUsed : 0) * 4;
    // Where the pixels really start: 14 + 40 + 1024 = 1078 for a default 8-bit file, 118 with
    // ClrUsed 16. The OffBits override changes the header field alone, not this layout.
    const std::uint32_t offBits = 14 + o.InfoSize + paletteBytes + o.GapBeforePixels;

    std::vector<std::uint8_t> file(offBits + pixelBytes, 0);
    PutU16(&file[Field::bfType], 0x4D42);
    PutU32(&file[Field::bfSize], static_cast<std::uint32_t>(file.size()));
    PutU32(&file[Field::bfOffBits], o.OffBits.value_or(offBits));
    PutU32(&file[Field::biSize], o.InfoSize);
    PutU32(&file[Field::biWidth], static_cast<std::uint32_t>(o.Width.value_or(picture.Width)));
    // An explicit Height wins over the sign that TopDown gives; the row order further down follows
    // TopDown alone.
    const std::int32_t height = o.Height.value_or(o.TopDown ? -picture.Height : picture.Height);
    PutU32(&file[Field::biHeight], static_cast<std::uint32_t>(height));
    PutU16(&file[Field::biPlanes], 1);
    PutU16(&file[Field::biBitCount], o.BitCount.value_or(static_cast<std::uint16_t>(bits)));
    PutU32(&file[Field::biCompression], o.Compression.value_or(0));
    PutU32(&file[Field::biSizeImage], o.SizeImageZero ? 0 : pixelBytes);
    PutU32(&file[Field::biXPelsPerMeter], 2835);
    PutU32(&file[Field::biYPelsPerMeter], 2835);
    PutU32(&file[Field::biClrUsed], clrUsed);
    // The picture's palette must hold at least clrUsed entries, as that many are copied.
    if (paletteBytes > 0)
        std::memcpy(&file[14 + o.InfoSize], picture.Palette.data(), paletteBytes);
    for (std::size_t i = 14 + o.InfoSize + paletteBytes; i < offBits; ++i)
        file[i] = 0xA5; // the gap must never be taken for pixels

    const std::size_t used = std::size_t(picture.Width) * bits / 8;
    // Rows go in after the header fields. With InfoSize 12 they start at byte 26 and overwrite the
    // later fields set above, so the order matters.
    for (int k = 0; k < picture.Height; ++k) {
        const int row = o.TopDown ? k : picture.Height - 1 - k;
        std::uint8_t* out = &file[offBits + k * stride];
        std::memcpy(out, &picture.Pixels[row * stride], used);
        std::memset(out + used, o.PaddingFill, stride - used);
    }
    // Signature and cut are applied to the finished bytes, so bfSize keeps the length from before
    // the cut.
    if (o.Signature)
        std::memcpy(&file[Field::bfType], o.Signature, 2);
    if (o.TruncateTo)
        file.resize(*o.TruncateTo);
    return file;
}

std::string Describe(const TilesetShape& shape)
{
    return std::to_string(shape.Columns) + " x " + std::to_string(shape.Rows) +
           (shape.BlankLastColumn ? ", blank last column" : "") +
           (shape.RepeatedColours ? ", repeated colours" : "");
}

ImageData TestTileset(const TilesetShape& shape, int seed)
{
    ImageData tileset = TestPicture(96 * shape.Columns, 72 * shape.Rows, 8, seed);
    for (PaletteEntry& entry : tileset.Palette)
        entry.rgbReserved = 0;
    // Indices i and i + 128 now show the same colour, so a search by colour alone cannot tell
    // which one a pixel had.
    if (shape.RepeatedColours)
        std::copy_n(tileset.Palette.begin(), 128, tileset.Palette.begin() + 128);
    // Width can serve as the stride because 96 is a multiple of 4, so these rows have no padding.
    if (shape.BlankLastColumn)
        for (int y = 0; y < tileset.Height; ++y)
            std::fill_n(tileset.Pixels.begin() + std::ptrdiff_t(y) * tileset.Width + tileset.Width -
                            96,
                        96, tileset.Pixels[0]);
    return tileset;
}

std::vector<TilesetShape> TilesetShapes()
{
    std::vector<TilesetShape> shapes;
    for (bool repeated : {false, true})
        for (TilesetShape shape :
             {TilesetShape{1, 1}, {3, 1}, {3, 2}, {3, 3}, {2, 12, true}, {11, 12}}) {
            shape.RepeatedColours = repeated;
            shapes.push_back(shape);
        }
    return shapes;
}

ImageData WithPaletteCut(ImageData picture, std::uint32_t entries)
{
    // Entries past the cut become zero instead of being removed, so the palette keeps its size.
    for (std::size_t i = entries; i < picture.Palette.size(); ++i)
        picture.Palette[i] = PaletteEntry{};
    return picture;
}

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> SampleFiles()
{
    const ImageData tile8 = TestPicture(96, 72, 8);
    // Rows of 97 bytes leave 3 bytes of padding and rows of 15 leave 1, which gives PaddingFill
    // something to fill. The truncated file keeps the 1078 bytes before the pixels and 300 of the
    // 500 after, three whole rows.
    const ImageData odd8 = TestPicture(97, 5, 8);
    const ImageData odd24 = TestPicture(5, 3, 24);
    return {
        {"tile8.bmp", MakeBmp(tile8)},
        {"odd8.bmp", MakeBmp(odd8, {.PaddingFill = 0xEE})},
        {"odd24.bmp", MakeBmp(odd24, {.PaddingFill = 0xEE})},
        {"v5.bmp", MakeBmp(odd8, {.InfoSize = 124})},
        {"short_palette.bmp", MakeBmp(odd8, {.ClrUsed = 16})},
        {"gap.bmp", MakeBmp(odd24, {.GapBeforePixels = 10})},
        {"top_down.bmp", MakeBmp(odd8, {.TopDown = true, .SizeImageZero = true})},
        {"rle8.bmp", MakeBmp(odd8, {.Compression = 1})},
        {"four_bit.bmp", MakeBmp(odd8, {.BitCount = 4})},
        {"core_header.bmp", MakeBmp(odd24, {.InfoSize = 12})},
        {"huge_width.bmp", MakeBmp(odd8, {.Width = 0x7FFFFFFF})},
        {"truncated.bmp", MakeBmp(odd8, {.TruncateTo = 1078 + 300})},
    };
}

} // namespace TestSupport

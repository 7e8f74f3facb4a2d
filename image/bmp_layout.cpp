/*
 * Decides from a BMP file's first bytes and its size whether the picture can be read, and works
 * out where its palette and rows lie. The checks run in order, each making the reads after it
 * valid, and the first that fails gives the reason for the refusal. On success ReadBitmap reads
 * the palette and rows from the offsets and sizes computed here, without checking them again.
 */
#include "image/bmp_layout.h"

#include <algorithm>
#include <cstdlib>

#include "image/byte_order.h"

namespace Image {

namespace {

// The failure carries no path, since only bytes are known here; ReadBitmap fills in the file's
// name.
Platform::Failure Refuse(Platform::Failure::Kind kind, std::string reason)
{
    return Platform::Failure(kind, std::move(reason));
}

// What a BMP file whose bit count is right holds instead of plain rows.
std::string CompressionName(std::uint32_t compression)
{
    switch (compression) {
    case 1:
        return "compressed pixel data (RLE8)";
    case 2:
        return "compressed pixel data (RLE4)";
    case 3:
    case 6:
        return "pixel data in bit fields";
    case 4:
        return "JPEG data";
    case 5:
        return "PNG data";
    default:
        return "pixel data of compression method " + std::to_string(compression);
    }
}

} // namespace

bool HasBmpSignature(const std::uint8_t* bytes, std::size_t count)
{
    return count >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

Platform::Result<BmpLayout> CheckBmpLayout(const std::uint8_t* headers, std::size_t headerBytes,
                                           std::uint64_t fileSize)
{
    constexpr auto UnsupportedFormat = Platform::Failure::Kind::UnsupportedFormat;
    constexpr auto Damaged = Platform::Failure::Kind::Damaged;
    if (headerBytes == 0)
        return Refuse(Damaged, "the file is empty");
    if (!HasBmpSignature(headers, headerBytes))
        return Refuse(UnsupportedFormat, "not a BMP or PNG file");
    if (headerBytes < Field::biSize + 4)
        return Refuse(Damaged, "the file is too short to hold a bitmap header");
    // Read before the full headers are asked for, so that a short file with a smaller, older
    // header (size 12, say) is refused as old-style and not as cut short.
    const std::uint32_t infoSize = GetU32(headers + Field::biSize);
    if (infoSize < InfoHeaderSize)
        return Refuse(UnsupportedFormat, "an old-style bitmap header");
    if (headerBytes < HeadersSize)
        return Refuse(Damaged, "the file ends inside its header");
    const int bitCount = GetU16(headers + Field::biBitCount);
    const std::uint32_t compression = GetU32(headers + Field::biCompression);
    // A picture stored whole as JPEG or PNG has no bit count of its own: name what it holds.
    if (bitCount == 0 && compression != 0)
        return Refuse(UnsupportedFormat, CompressionName(compression));
    // Tested before the compression, so a 4-bit RLE4 file is refused for its 4 bits per pixel.
    if (bitCount != 8 && bitCount != 24)
        return Refuse(UnsupportedFormat, std::to_string(bitCount) + " bits per pixel");
    if (compression != 0)
        return Refuse(UnsupportedFormat, CompressionName(compression));

    // Widened to 64 bits so that the absolute value of the lowest 32-bit height does not overflow.
    const std::int64_t width = GetI32(headers + Field::biWidth);
    const std::int64_t height = GetI32(headers + Field::biHeight);
    if (width <= 0 || height == 0)
        return Refuse(Damaged, "a width or height of zero or less");
    if (width > MaxSide || std::abs(height) > MaxSide)
        return Refuse(Damaged, "an impossible width or height");
    if (FileHeaderSize + std::uint64_t{infoSize} > fileSize)
        return Refuse(Damaged, "the header is longer than the file");

    BmpLayout layout;
    layout.Width = static_cast<std::int32_t>(width);
    layout.Height = static_cast<std::int32_t>(std::abs(height));
    layout.TopDown = height < 0;
    layout.BitCount = bitCount;
    // Rounds the row up to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes, and 18 with
    // its two low bits cleared gives 16.
    layout.Stride = static_cast<std::int32_t>((width * bitCount / 8 + 3) & ~std::int64_t{3});
    layout.PixelBytes = static_cast<std::uint64_t>(layout.Stride) * layout.Height;
    layout.PaletteOffset = FileHeaderSize + infoSize;

    // Entries the palette block holds by its header; a 24-bit file may carry an optional table.
    const std::uint64_t clrUsed = GetU32(headers + Field::biClrUsed);
    // Kept apart from PaletteEntries, which stops at 256: an 8-bit file declaring 300 colours has
    // 256 read, but rows that follow its palette start after all 300.
    const std::uint64_t declared = (clrUsed == 0 && bitCount == 8) ? 256 : clrUsed;
    if (bitCount == 8)
        layout.PaletteEntries = static_cast<std::uint32_t>(std::min<std::uint64_t>(declared, 256));
    const std::uint64_t paletteEnd = layout.PaletteOffset + 4ull * layout.PaletteEntries;
    if (paletteEnd > fileSize)
        return Refuse(Damaged, "the palette runs past the end of the file");

    // The rows lie at bfOffBits. Only a file whose bfOffBits points into its own headers is
    // taken to have them right after the palette: a file cut short must not be read shifted.
    const std::uint64_t offBits = GetU32(headers + Field::bfOffBits);
    const std::uint64_t afterPalette = layout.PaletteOffset + 4 * declared;
    // The offset is tested first because the unsigned subtraction would wrap for one past the end.
    // Passing also bounds PixelBytes by the file's size before ReadBitmap makes room for the rows.
    auto fits = [&](std::uint64_t offset) {
        return offset <= fileSize && layout.PixelBytes <= fileSize - offset;
    };
    // With a 40-byte info header and 256 colours the palette ends at 14 + 40 + 1024 = 1078: an
    // offset of 1078 or more is used as given, while 54 falls through to the place after the
    // palette.
    if (offBits >= paletteEnd) {
        if (!fits(offBits))
            return Refuse(Damaged, "the pixel data is larger than the file holds");
        layout.PixelOffset = offBits;
    } else if (afterPalette > fileSize) {
        // Reached only when more colours are declared than PaletteEntries counts, since paletteEnd
        // has already been found to lie within the file.
        return Refuse(Damaged, "its palette of " + std::to_string(declared) +
                                   " colours is larger than the file");
    } else if (fits(afterPalette)) {
        layout.PixelOffset = afterPalette;
    } else {
        return Refuse(Damaged, "the pixel data is larger than the file holds");
    }

    return layout;
}

} // namespace Image

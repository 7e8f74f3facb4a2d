#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/result.h"

// Where the parts of a BMP file lie, worked out from its headers and checked against the file's
// size before a byte of pixel data is read or allocated.
namespace Image {

inline constexpr std::size_t FileHeaderSize = 14;
inline constexpr std::size_t InfoHeaderSize = 40;
inline constexpr std::size_t HeadersSize = FileHeaderSize + InfoHeaderSize;

// Offsets of the fields within the first 54 bytes of a file.
namespace Field {
inline constexpr std::size_t bfType = 0;
inline constexpr std::size_t bfSize = 2;
inline constexpr std::size_t bfOffBits = 10;
inline constexpr std::size_t biSize = 14;
inline constexpr std::size_t biWidth = 18;
inline constexpr std::size_t biHeight = 22;
inline constexpr std::size_t biPlanes = 26;
inline constexpr std::size_t biBitCount = 28;
inline constexpr std::size_t biCompression = 30;
inline constexpr std::size_t biSizeImage = 34;
inline constexpr std::size_t biXPelsPerMeter = 38;
inline constexpr std::size_t biYPelsPerMeter = 42;
inline constexpr std::size_t biClrUsed = 46;
inline constexpr std::size_t biClrImportant = 50;
} // namespace Field

// Sides beyond this are no real picture; refusing them keeps every size computation small.
inline constexpr std::int64_t MaxSide = 1 << 24;

struct BmpLayout
{
    std::int32_t Width = 0;
    std::int32_t Height = 0; // rows, always positive
    bool TopDown = false;    // rows stored from the top (a negative biHeight)
    int BitCount = 0;
    std::uint64_t PaletteOffset = 0;
    std::uint32_t PaletteEntries = 0; // entries to read, at most 256; 0 for 24 bits
    std::uint64_t PixelOffset = 0;
    std::int32_t Stride = 0; // bytes between rows in the file and in the record
    std::uint64_t PixelBytes = 0;
};

// Whether the first `count` bytes of a file start with a BMP file's signature, "BM": the one
// rule the reader and every header probe apply.
bool HasBmpSignature(const std::uint8_t* bytes, std::size_t count);

// Checks the first 54 bytes of a file (`headers`, of which `headerBytes` were read) against its
// size and says where its palette and pixel rows lie. The palette follows the whole info header
// (whatever its length), biClrUsed entries long (0 meaning 256); the rows start at bfOffBits when
// they fit there, else straight after the palette; biSizeImage is not trusted.
// Fails with the reason it is not read (an unsupported format or a damaged file).
Platform::Result<BmpLayout> CheckBmpLayout(const std::uint8_t* headers, std::size_t headerBytes,
                                           std::uint64_t fileSize);

} // namespace Image

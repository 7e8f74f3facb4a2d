#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace Image {

// What a file's header says of its picture; every field is 0 when it could not be read.
struct BitmapHeaderInfo
{
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int16_t BitCount = 0;

    friend bool operator==(const BitmapHeaderInfo&, const BitmapHeaderInfo&) = default;
};

// The width, height and bit count that the first `got` bytes of a file hold; 0 for each field
// the bytes do not reach, and for all of them when the bytes are not a BMP file's.
BitmapHeaderInfo ParseBitmapHeader(const std::uint8_t* headers, std::size_t got);

// Reads the first 54 bytes of `fileName` and returns biWidth, biHeight and biBitCount as the file
// holds them. Never fails: whatever could not be read, or a file that is no BMP file, is 0.
BitmapHeaderInfo ReadBitmapHeader(const std::string& fileName, Platform::FileSystem& files);

// The headers of the files `names` of `folder`, in the same order: the probe of a whole folder.
std::vector<BitmapHeaderInfo> ReadBitmapHeaders(const std::string& folder,
                                                const std::vector<std::string>& names,
                                                Platform::FileSystem& files);

// Whether the header is that of a single tile: 96 x 72, 8 or 24 bits per pixel. A negative
// height (rows stored top-down) counts by its size in both tests.
bool IsTileHeader(const BitmapHeaderInfo& header);

// Whether the header is that of a tileset worth ripping or viewing: 8 bits per pixel, sides
// multiples of 96 and 72, longer than two tiles on at least one side.
bool IsTilesetHeader(const BitmapHeaderInfo& header);

} // namespace Image

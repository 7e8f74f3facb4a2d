#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace TileModule {

// What a file's header says of its picture; every field is 0 when it could not be read.
struct BitmapHeaderInfo
{
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int16_t BitCount = 0;

    friend bool operator==(const BitmapHeaderInfo&, const BitmapHeaderInfo&) = default;
};

// The width, height and bit count that the first `got` bytes of a file hold; 0 for each field
// the bytes do not reach.
BitmapHeaderInfo ParseBitmapHeader(const std::uint8_t* headers, std::size_t got);

// Reads the first 54 bytes of `fileName` and returns biWidth, biHeight and biBitCount as the file
// holds them. Never fails: whatever could not be read is 0.
BitmapHeaderInfo ReadBitmapHeader(const std::string& fileName, Platform::FileSystem& files);

// The headers of the files `names` of `folder`, in the same order: the probe of a whole folder.
std::vector<BitmapHeaderInfo> ReadBitmapHeaders(const std::string& folder,
                                                const std::vector<std::string>& names,
                                                Platform::FileSystem& files);

// The tabs of the main window.
inline constexpr int AssemblerTab = 1;
inline constexpr int RipperTab = 2;
inline constexpr int ViewerTab = 3;

// Whether the file list of tab `tab` shows a file with this header: single 96 x 72 tiles of 8 or
// 24 bits on the Assembler; 8-bit tilesets longer than two tiles on one side on the Ripper and
// the Viewer.
bool SuitsTab(int tab, const BitmapHeaderInfo& header);

} // namespace TileModule

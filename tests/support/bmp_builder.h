#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "image/image_data.h"

// Readable failure output for records.
void PrintTo(const ImageData& image, std::ostream* out);

namespace TestSupport {

// A picture with distinct, position-dependent bytes and a palette of distinct entries, held as
// the reader should produce it (top-down rows, padding 0).
ImageData TestPicture(int width, int height, int bitCount, int seed = 1);

// `count` distinct 96 x 72 tiles of both depths (every third 24-bit), for grids.
std::vector<ImageData> TestTiles(int count);

// How MakeBmp lays out a file. The defaults give the program's own layout.
struct BmpOptions
{
    std::uint32_t InfoSize = 40;                   // 108 for a V4 header, 124 for V5
    std::optional<std::uint32_t> ClrUsed = {};     // palette entries written (default 256 / 0)
    std::uint32_t GapBeforePixels = 0;             // bytes between palette and rows, with bfOffBits
    bool TopDown = false;                          // negative biHeight, rows from the top
    bool SizeImageZero = false;                    // biSizeImage 0
    std::uint8_t PaddingFill = 0;                  // what the file holds in row padding
    std::optional<std::uint16_t> BitCount = {};    // overrides biBitCount
    std::optional<std::uint32_t> Compression = {}; // overrides biCompression
    std::optional<std::int32_t> Width = {}, Height = {}; // override biWidth / biHeight
    std::optional<std::uint32_t> OffBits = {};           // overrides bfOffBits
    std::optional<std::size_t> TruncateTo = {};          // cut the file to this many bytes
    const char* Signature = nullptr;                     // two bytes instead of "BM"
};

// The bytes of a BMP file holding `picture`, laid out as `options` say.
std::vector<std::uint8_t> MakeBmp(const ImageData& picture, const BmpOptions& options = {});

// `picture` as read from a file whose palette holds only its first `entries` entries.
ImageData WithPaletteCut(ImageData picture, std::uint32_t entries);

// Named files of every kind the reader meets, good and bad, for tests and the fuzzer's seeds.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> SampleFiles();

} // namespace TestSupport

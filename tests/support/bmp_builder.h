#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "image/image_data.h"
#include "platform/result.h"

// Readable failure output for records.
namespace Image {
void PrintTo(const ImageData& image, std::ostream* out);
}

namespace Platform {
void PrintTo(const Failure& failure, std::ostream* out);
}

namespace TestSupport {

// Why `result` failed; nothing when it did not: for comparing in one expectation.
template<typename T> std::optional<Platform::Failure> FailureOf(const Platform::Result<T>& result)
{
    if (result)
        return std::nullopt;
    return result.Error();
}

// The kind of failure of `result`; nothing when it did not fail.
template<typename T>
std::optional<Platform::Failure::Kind> KindOf(const Platform::Result<T>& result)
{
    if (result)
        return std::nullopt;
    return result.Error().What;
}

// A picture with distinct, position-dependent bytes and a palette of distinct entries, held as
// the reader should produce it (top-down rows, padding 0).
Image::ImageData TestPicture(int width, int height, int bitCount, int seed = 1);

// The same picture as the 8-bit `picture`, in 24 bits: each pixel its palette entry's colour.
Image::ImageData Twin24(const Image::ImageData& picture);

// `count` distinct 96 x 72 tiles of both depths (every third 24-bit), for grids.
std::vector<Image::ImageData> TestTiles(int count);

// The shape of an 8-bit tileset in tiles, with what makes it hard to keep: a last column that
// holds only the corner index, as a save fills empty cells, and a palette whose second half
// repeats its first (pixels use both halves).
struct TilesetShape
{
    int Columns = 1;
    int Rows = 1;
    bool BlankLastColumn = false;
    bool RepeatedColours = false;
};
std::string Describe(const TilesetShape& shape);

// A tileset of that shape, as the program writes one.
Image::ImageData TestTileset(const TilesetShape& shape, int seed = 1);

// Every kind of tileset Open takes: 1 x 1, 3 x 1, 3 x 2, 3 x 3, 2 x 12 with a blank column and a
// full 11 x 12, with and without repeated palette colours.
std::vector<TilesetShape> TilesetShapes();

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
std::vector<std::uint8_t> MakeBmp(const Image::ImageData& picture, const BmpOptions& options = {});

// `picture` as read from a file whose palette holds only its first `entries` entries.
Image::ImageData WithPaletteCut(Image::ImageData picture, std::uint32_t entries);

// Named files of every kind the reader meets, good and bad, for tests and the fuzzer's seeds.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> SampleFiles();

} // namespace TestSupport

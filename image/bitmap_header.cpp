#include "image/bitmap_header.h"

#include "platform/step_runner.h"
#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

#include "image/bmp_layout.h"
#include "image/byte_order.h"
#include "image/image_data.h"
#include "image/png_file.h"

namespace Image {

BitmapHeaderInfo ParseBitmapHeader(const std::uint8_t* headers, std::size_t got)
{
    namespace Field = Field;
    BitmapHeaderInfo info;
    if (const auto png = ParsePngHeader(headers, got)) {
        constexpr std::uint32_t Largest = std::numeric_limits<std::int32_t>::max();
        info.Width = std::int32_t(std::min(png->Width, Largest));
        info.Height = std::int32_t(std::min(png->Height, Largest));
        info.BitCount = std::int16_t(png->BitCount());
        return info;
    }
    // The reader's own rule: a file without the signature is no picture, whatever it holds.
    if (!HasBmpSignature(headers, got))
        return info;
    if (got >= Field::biWidth + 4)
        info.Width = GetI32(&headers[Field::biWidth]);
    if (got >= Field::biHeight + 4)
        info.Height = GetI32(&headers[Field::biHeight]);
    if (got >= Field::biBitCount + 2)
        info.BitCount = static_cast<std::int16_t>(GetU16(&headers[Field::biBitCount]));
    return info;
}

BitmapHeaderInfo ReadBitmapHeader(const std::string& fileName, Platform::FileSystem& files)
{
    std::array<std::uint8_t, HeadersSize> headers{};
    // One read of both headers; a file that cannot be read is simply not a picture for the list.
    const Platform::Result<std::size_t> got = Platform::Attempt(
        [&] { return files.ReadStartOf(fileName, headers.data(), headers.size()); });
    return ParseBitmapHeader(headers.data(), got ? got.Value() : 0);
}

std::vector<BitmapHeaderInfo> ReadBitmapHeaders(const std::string& folder,
                                                const std::vector<std::string>& names,
                                                Platform::FileSystem& files)
{
    std::vector<BitmapHeaderInfo> headers(names.size());
    files.ReadStartsOf(folder, names, HeadersSize,
                       [&headers](std::size_t i, const std::uint8_t* bytes, std::size_t got) {
                           headers[i] = ParseBitmapHeader(bytes, got);
                       });
    return headers;
}

// A negative height stands for rows stored top-down, which the reader reads: the size is what
// counts.
std::int64_t RowsOf(const BitmapHeaderInfo& header)
{
    return std::abs(std::int64_t{header.Height});
}

bool IsTileHeader(const BitmapHeaderInfo& header)
{
    return RowsOf(header) == TileHeight && header.Width == TileWidth &&
           (header.BitCount == 8 || header.BitCount == 24);
}

bool IsTilesetHeader(const BitmapHeaderInfo& header)
{
    const std::int64_t rows = RowsOf(header);
    return rows % TileHeight == 0 && header.Width % TileWidth == 0 && header.BitCount == 8 &&
           (rows > 2 * TileHeight || header.Width > 2 * TileWidth);
}

} // namespace Image

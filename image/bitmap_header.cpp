#include "image/bitmap_header.h"

#include <array>
#include <exception>

#include "image/bmp_layout.h"
#include "image/byte_order.h"
#include "image/image_data.h"

namespace TileModule {

BitmapHeaderInfo ReadBitmapHeader(const std::string& fileName, Platform::FileSystem& files)
{
    namespace Field = modFileBMP::Field;
    std::array<std::uint8_t, modFileBMP::HeadersSize> headers{};
    std::size_t got = 0;
    // One read of both headers; the probe runs for every file of a folder.
    try {
        got = files.ReadStartOf(fileName, headers.data(), headers.size());
    } catch (const std::exception&) {
        // A file that cannot be read is simply not a picture for the list.
    }
    BitmapHeaderInfo info;
    if (got >= Field::biWidth + 4)
        info.Width = ByteOrder::GetI32(&headers[Field::biWidth]);
    if (got >= Field::biHeight + 4)
        info.Height = ByteOrder::GetI32(&headers[Field::biHeight]);
    if (got >= Field::biBitCount + 2)
        info.BitCount = static_cast<std::int16_t>(ByteOrder::GetU16(&headers[Field::biBitCount]));
    return info;
}

bool SuitsTab(int tab, const BitmapHeaderInfo& header)
{
    switch (tab) {
    case AssemblerTab:
        return header.Height == TileHeight && header.Width == TileWidth &&
               (header.BitCount == 8 || header.BitCount == 24);
    case RipperTab:
    case ViewerTab:
        return header.Height % TileHeight == 0 && header.Width % TileWidth == 0 &&
               header.BitCount == 8 &&
               (header.Height > 2 * TileHeight || header.Width > 2 * TileWidth);
    default:
        return false;
    }
}

} // namespace TileModule

#include "app/commands/viewer_picture.h"

#include <cstdlib>
#include <string>

namespace TileModule {

std::uint64_t ViewerPictureBytes(const BitmapHeaderInfo& header)
{
    if (header.Width <= 0 || (header.BitCount != 8 && header.BitCount != 24))
        return 0;
    const std::uint64_t stride = (std::uint64_t(header.Width) * (header.BitCount / 8) + 3) & ~3u;
    return stride * std::uint64_t(std::abs(std::int64_t{header.Height}));
}

std::optional<Refusal> ViewerRefusal(const BitmapHeaderInfo& header)
{
    const std::uint64_t bytes = ViewerPictureBytes(header);
    if (bytes <= MaxViewerPictureBytes)
        return std::nullopt;
    return Refusal{Refusal::Kind::UnsupportedFormat,
                   "a picture of " + std::to_string(header.Width) + " x " +
                       std::to_string(std::abs(std::int64_t{header.Height})) + " (" +
                       std::to_string(bytes >> 20) + " MB) is larger than the " +
                       std::to_string(MaxViewerPictureBytes >> 20) + " MB the Viewer shows"};
}

} // namespace TileModule

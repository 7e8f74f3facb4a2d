#pragma once

#include <cstdint>
#include <optional>

#include "image/bitmap_header.h"
#include "image/refusal.h"

namespace TileModule {

// The largest picture the Viewer reads, in memory: far beyond any tileset of the game (under
// 1 MB), and within what the window can scale.
inline constexpr std::uint64_t MaxViewerPictureBytes = std::uint64_t{256} << 20;

// The bytes a picture with this header takes in memory; 0 when the header says nothing.
std::uint64_t ViewerPictureBytes(const BitmapHeaderInfo& header);

// Why the Viewer refuses a picture by its header alone, before reading any of it: larger than
// MaxViewerPictureBytes (UnsupportedFormat). Nothing when it reads it.
std::optional<Refusal> ViewerRefusal(const BitmapHeaderInfo& header);

} // namespace TileModule

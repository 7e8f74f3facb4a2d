#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/commands/sentences.h"
#include "image/bitmap_header.h"
#include "image/image_data.h"
#include "platform/file_system.h"
#include "platform/result.h"
#include "platform/user_interface.h"

namespace Commands {

// The largest picture the Viewer reads, in memory: far beyond any tileset of the game (under
// 1 MB), and within what the window can scale.
inline constexpr std::uint64_t MaxViewerPictureBytes = std::uint64_t{256} << 20;

// The bytes a picture with this header takes in memory; 0 when the header says nothing.
std::uint64_t ViewerPictureBytes(const Image::BitmapHeaderInfo& header);

// Fails when the Viewer refuses a picture by its header alone, before reading any of it: larger
// than MaxViewerPictureBytes (UnsupportedFormat), its sizes written by `number`.
Platform::Result<void> ViewerRefusal(const Image::BitmapHeaderInfo& header,
                                     const NumberText& number = PlainNumber);

// Reads the picture at `path` as the Viewer takes a second one to compare with: refused by its
// header as ViewerRefusal says, read with the wait pointer under the disk-error policy with bare
// words. What it refuses is told in its box; nothing then.
std::optional<Image::ImageData> ReadForViewer(const std::string& path, Platform::FileSystem& files,
                                              Platform::UserInterface& ui,
                                              const NumberText& number = PlainNumber);

// Where the viewer shows a picture of width x height pixels in a frame of frameWidth x
// frameHeight twips: at natural size when it fits both ways, else scaled down in steps of 10 %
// until it does, and centred. All in twips.
struct ViewerPlace
{
    double Left = 0, Top = 0, Width = 0, Height = 0;
};
ViewerPlace FitViewerImage(int width, int height, double twipsX, double twipsY, double frameWidth,
                           double frameHeight);

} // namespace Commands

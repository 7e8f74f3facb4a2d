/*
 * Decides whether a picture is small enough for the Viewer, reads it, and works out where it goes
 * in the frame. The size is judged from the header, so a picture that is too large is turned away
 * before its pixels are read. Placing is plain arithmetic in twips and can be done without a file.
 */
#include "app/commands/viewer_picture.h"

#include "app/commands/failure_box.h"
#include "app/commands/file_reading.h"
#include "errors/guarded_step.h"
#include "image/bmp_file.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace Commands {

std::uint64_t ViewerPictureBytes(const Image::BitmapHeaderInfo& header)
{
    // A result of 0 means the size is not known from this header. ViewerRefusal lets 0 pass, which
    // leaves the judgement of such a file to the read itself.
    if (header.Width <= 0 || (header.BitCount != 8 && header.BitCount != 24))
        return 0;
    const std::uint64_t stride = (std::uint64_t(header.Width) * (header.BitCount / 8) + 3) & ~3u;
    // Widened before abs, because the lowest int has no positive counterpart in int.
    return stride * std::uint64_t(std::abs(std::int64_t{header.Height}));
}

Platform::Result<void> ViewerRefusal(const Image::BitmapHeaderInfo& header,
                                     const NumberText& number)
{
    const std::uint64_t bytes = ViewerPictureBytes(header);
    if (bytes <= MaxViewerPictureBytes)
        return {};
    // The shift by 20 drops the fraction of a megabyte: 400,000,000 bytes are written as 381 MB.
    return Platform::Failure{Platform::Failure::Kind::UnsupportedFormat,
                             "a picture of " + std::to_string(header.Width) + " x " +
                                 std::to_string(std::abs(std::int64_t{header.Height})) + " (" +
                                 number(std::int64_t(bytes >> 20)) + " MB) is larger than the " +
                                 number(std::int64_t(MaxViewerPictureBytes >> 20)) +
                                 " MB the Viewer shows"};
}

std::optional<Image::ImageData> ReadForViewer(const std::string& path, Platform::FileSystem& files,
                                              Platform::UserInterface& ui, const NumberText& number)
{
    if (auto shown = ViewerRefusal(Image::ReadBitmapHeader(path, files), number); !shown) {
        Platform::Failure failure = shown.ReleaseError();
        // ViewerRefusal sees only the header, so the path is filled in here for the box.
        failure.Path = path;
        ShowFailure(failure, ui);
        return std::nullopt;
    }
    Image::ImageData picture;
    ui.SetWaitPointer(true);
    const auto read = ReadUnderPolicy(
        [&] { return Image::ReadBitmap(path, picture, files, Platform::RunStraight); },
        Errors::ReportVariant::BareWords, ui);
    ui.SetWaitPointer(false);
    if (!read) {
        ShowFailure(read.Error(), ui);
        return std::nullopt;
    }
    return picture;
}

ViewerPlace FitViewerImage(int width, int height, double twipsX, double twipsY, double frameWidth,
                           double frameHeight)
{
    ViewerPlace place;
    // The natural-size test is made in single precision, as it always has been; a picture is
    // shown at its natural size only when it fits both ways, so a wide one is scaled, not cut.
    if (float(height) * float(twipsY) <= float(frameHeight) - 100.0f &&
        float(width) * float(twipsX) <= float(frameWidth) - 100.0f) {
        place.Width = width * twipsX;
        place.Height = height * twipsY;
    } else {
        int scale = 100;
        // For a picture 15000 twips wide in a frame 10100 wide the limit is 10000: 70 % gives
        // 10500 and is too wide, 60 % gives 9000 and is taken if the height fits too. The test on
        // `scale` ends the loop at 0 when not even 10 % fits.
        do {
            scale -= 10;
        } while (scale > 0 && !(scale / 100.0 * width * twipsX < frameWidth - 100 &&
                                scale / 100.0 * height * twipsY < frameHeight - 100));
        double factor = scale / 100.0;
        if (scale <= 0 && width > 0 && height > 0) {
            // A picture more than ten times the frame would step down to nothing: it gets the
            // largest scale that fits instead, a hair under the limits the steps test.
            factor = std::max(0.0, std::min((frameWidth - 100) / (width * twipsX),
                                            (frameHeight - 100) / (height * twipsY)) *
                                       0.999);
        }
        place.Width = factor * width * twipsX;
        place.Height = factor * height * twipsY;
    }
    // With the 9000 twips of the example above, Left is (10100 - 25 - 9000) / 2 = 537.5.
    place.Left = (frameWidth - 25 - place.Width) / 2;
    place.Top = (frameHeight - 25 - place.Height) / 2;
    return place;
}

} // namespace Commands

#include "app/commands/viewer_picture.h"

#include "app/commands/refusal_box.h"
#include "errors/guarded_step.h"
#include "image/bmp_file.h"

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

std::optional<ImageData> ReadForViewer(const std::string& path, Platform::FileSystem& files,
                                       Platform::UserInterface& ui)
{
    if (const auto refusal = ViewerRefusal(ReadBitmapHeader(path, files))) {
        ShowRefusal(*refusal, ui, path);
        return std::nullopt;
    }
    ImageData picture;
    modFileBMP::ReadResult result;
    ui.SetWaitPointer(true);
    const bool ran = Errors::RunGuardedStep(
        [&] { result = modFileBMP::ReadBitmap(path, picture, files, Platform::RunStraight); },
        Errors::ReportVariant::BareWords, ui);
    ui.SetWaitPointer(false);
    if (!ran)
        return std::nullopt;
    if (!result.Read()) {
        ShowRefusal(
            result.Refused.value_or(Refusal{Refusal::Kind::Damaged, "the picture is incomplete"}),
            ui, path);
        return std::nullopt;
    }
    return picture;
}

} // namespace TileModule

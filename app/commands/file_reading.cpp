/*
 * Reads pictures for the tabs. A dropped file passes a header check and then one plain read, and a
 * refusal is told in a box. ReadUnderPolicy instead wraps a read its caller supplies in the
 * disk-error policy, and hands back other failures untold.
 */
#include "app/commands/file_reading.h"

#include "app/commands/failure_box.h"
#include "image/bitmap_header.h"
#include "image/bmp_file.h"
#include "platform/program_info.h"
#include "platform/step_runner.h"

namespace Commands {

Platform::Result<std::optional<Image::ImageData>> ReadAsListed(const std::string& path, bool tile,
                                                               Platform::FileSystem& files)
{
    const auto header = Image::ReadBitmapHeader(path, files);
    // A header of the wrong kind gives a success holding nothing, so the caller can tell it from a
    // failed read.
    if (!(tile ? Image::IsTileHeader(header) : Image::IsTilesetHeader(header)))
        return std::optional<Image::ImageData>();
    Image::ImageData read;
    TRY(Image::ReadBitmap(path, read, files, Platform::RunStraight));
    read.From.File = path;
    return std::optional<Image::ImageData>(std::move(read));
}

std::optional<Image::ImageData> DroppedFileRead(const std::string& path, bool tile,
                                                Platform::FileSystem& files,
                                                Platform::UserInterface& ui,
                                                const std::string& notListed)
{
    auto read = ReadAsListed(path, tile, files);
    if (!read) {
        ShowFailure(read.Error(), ui);
        return std::nullopt;
    }
    // The empty value told here still leaves through the return below, as nullopt.
    if (!read.Value())
        ui.ShowMessage(notListed, Platform::ProgramInfo::Title, Platform::Buttons::Ok,
                       Platform::Icon::Exclamation);
    return read.ReleaseValue();
}

Platform::Result<Image::PictureRead>
ReadUnderPolicy(const std::function<Platform::Result<Image::PictureRead>()>& read,
                Errors::ReportVariant variant, Platform::UserInterface& ui)
{
    Platform::Result<Image::PictureRead> result = Image::PictureRead{};
    const Platform::Result<void> ran = Errors::RunGuardedStep(
        [&]() -> Platform::Result<void> {
            // Each run overwrites the last, so after a retry the caller gets the newest outcome.
            result = read();
            // Only a Disk failure ends the step as an error; another kind ends it normally and
            // waits in `result`.
            if (FailedWith(result, Platform::Failure::Kind::Disk))
                return result.Error();
            return {};
        },
        variant, ui);
    // The policy's own error goes back rather than `result`, since it is the one that comes back
    // told.
    if (!ran)
        return ran.Error();
    return result;
}

} // namespace Commands

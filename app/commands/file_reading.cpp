#include "app/commands/file_reading.h"

#include "app/commands/refusal_box.h"
#include "image/bitmap_header.h"
#include "platform/program_info.h"

namespace Commands {

bool ReadAsListed(const std::string& path, bool tile, Image::ImageData& picture,
                  Platform::FileSystem& files, std::optional<Image::Refusal>* refused)
{
    const auto header = Image::ReadBitmapHeader(path, files);
    if (!(tile ? Image::IsTileHeader(header) : Image::IsTilesetHeader(header)))
        return false;
    Image::ImageData read;
    const auto result = Image::ReadBitmap(path, read, files, Platform::RunStraight);
    if (!result.Read()) {
        if (refused)
            *refused = result.Refused;
        return false;
    }
    picture = std::move(read);
    return true;
}

bool DroppedFileRead(const std::string& path, bool tile, Image::ImageData& picture,
                     Platform::FileSystem& files, Platform::UserInterface& ui,
                     const std::string& notListed)
{
    std::optional<Image::Refusal> refused;
    if (ReadAsListed(path, tile, picture, files, &refused))
        return true;
    if (refused)
        ShowRefusal(*refused, ui, path);
    else
        ui.ShowMessage(notListed, Platform::ProgramInfo::Title, Platform::Buttons::Ok,
                       Platform::Icon::Exclamation);
    return false;
}

void ShowReadRefusal(const Image::ReadResult& result, const std::string& path,
                     Platform::UserInterface& ui)
{
    if (result.Outcome == Image::ReadOutcome::Refused)
        ShowRefusal(*result.Refused, ui, path);
}

} // namespace Commands

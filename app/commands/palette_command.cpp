#include "app/commands/palette_command.h"

#include "errors/guarded_step.h"
#include "image/palette_file.h"
#include "platform/program_info.h"

namespace TileModule {

bool SavePaletteAs(const std::vector<RGBQUAD>& palette, int keyIndex,
                   const std::string& currentFolder, Platform::FileSystem& files,
                   Platform::UserInterface& ui)
{
    std::string failure;
    std::string fileName;
    Errors::RunGuardedStep([&] { fileName = ui.AskSavePaletteName(currentFolder); },
                           Errors::ReportVariant::Description, ui, &failure);
    if (fileName.empty())
        return false;
    // The dialog gives the chosen kind's extension to a name typed without one; a name with
    // another extension still becomes a GIMP palette, never a file of another kind.
    if (!PaletteFile::FormatOf(fileName))
        fileName += PaletteFile::ExtensionOf(PaletteFile::Format::Gimp);
    const auto format = *PaletteFile::FormatOf(fileName);
    const bool written = Errors::RunGuardedStep(
        [&] { PaletteFile::WritePalette(fileName, palette, keyIndex, format, files); },
        Errors::ReportVariant::CallerTells, ui, &failure);
    Errors::RunGuardedStep(
        [&] {
            ui.ShowMessage(written ? "Palette saved."
                                   : "The palette was not saved to " + fileName + ":\r\n" + failure,
                           Platform::ProgramInfo::Title, Platform::Buttons::Ok,
                           written ? Platform::Icon::None : Platform::Icon::Exclamation);
        },
        Errors::ReportVariant::Description, ui, &failure);
    return written;
}

} // namespace TileModule

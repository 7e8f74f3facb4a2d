#include "app/commands/palette_command.h"

#include "errors/guarded_step.h"
#include "image/palette_file.h"
#include "platform/program_info.h"

namespace Commands {

bool SavePaletteAs(const std::vector<Image::PaletteEntry>& palette, int keyIndex,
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
    if (!Image::FormatOf(fileName))
        fileName += Image::ExtensionOf(Image::PaletteFormat::Gimp);
    const auto format = *Image::FormatOf(fileName);
    const bool written = Errors::RunGuardedStep(
        [&] { Image::WritePalette(fileName, palette, keyIndex, format, files); },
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

std::optional<ChosenPalette> AskForPalette(const std::string& currentFolder,
                                           Platform::FileSystem& files, Platform::UserInterface& ui)
{
    std::string fileName;
    Errors::RunGuardedStep(
        [&] { fileName = ui.AskOpenFileName(currentFolder, Platform::OpenFor::Palette); },
        Errors::ReportVariant::Description, ui);
    if (fileName.empty())
        return std::nullopt;
    Image::PaletteRead read;
    bool ran = false;
    // A disk that fails is told once, by the policy; the file's own faults are told here.
    Errors::RunGuardedStep(
        [&] {
            read = Image::ReadPaletteOrPicture(
                fileName, files, Errors::PolicyRunner(Errors::ReportVariant::Description, ui));
            ran = true;
        },
        Errors::ReportVariant::Description, ui);
    if (!ran || (read.Colours.empty() && read.Refused.empty()))
        return std::nullopt;
    if (!read.Refused.empty()) {
        Errors::RunGuardedStep(
            [&] {
                ui.ShowMessage(fileName + " cannot be used as a palette: " + read.Refused + ".",
                               Platform::ProgramInfo::Title, Platform::Buttons::Ok,
                               Platform::Icon::Exclamation);
            },
            Errors::ReportVariant::Description, ui);
        return std::nullopt;
    }
    return ChosenPalette{std::move(read.Colours), std::move(fileName)};
}

} // namespace Commands

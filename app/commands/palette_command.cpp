/*
 * Runs the dialogs that save a palette to a file and choose one to use. Both ask for a name first
 * and stop quietly when it comes back empty; the file work and the message boxes then run as
 * guarded steps, so that a failure in one step does not skip the telling of the outcome.
 */
#include "app/commands/palette_command.h"

#include "app/commands/failure_box.h"
#include "errors/guarded_step.h"
#include "image/palette_file.h"
#include "platform/program_info.h"

namespace Commands {

bool SavePaletteAs(const std::vector<Image::PaletteEntry>& palette, int keyIndex,
                   const std::string& currentFolder, Platform::FileSystem& files,
                   Platform::UserInterface& ui)
{
    // Stays empty both when the user cancels and when the dialog itself fails, so one test below
    // covers the two.
    std::string fileName;
    (void)Errors::RunGuardedStep([&] { fileName = ui.AskSavePaletteName(currentFolder); },
                                 Errors::ReportVariant::Description, ui);
    if (fileName.empty())
        return false;
    // The dialog gives the chosen kind's extension to a name typed without one; a name with
    // another extension still becomes a GIMP palette, never a file of another kind.
    if (!Image::FormatOf(fileName))
        fileName += Image::ExtensionOf(Image::PaletteFormat::Gimp);
    // The dereference relies on the lines above: a name of no known kind has just been given the
    // GIMP extension, so "colours.txt" keeps its text and gains the extension after it.
    const auto format = *Image::FormatOf(fileName);
    const Platform::Result<void> written = Errors::RunGuardedStep(
        [&] { return Image::WritePalette(fileName, palette, keyIndex, format, files); },
        Errors::ReportVariant::CallerTells, ui);
    (void)Errors::RunGuardedStep(
        [&] {
            // Error() is read only on the branch where the write failed.
            ui.ShowMessage(written ? "Palette saved."
                                   : "The palette was not saved to " + fileName + ":\r\n" +
                                         written.Error().Reason,
                           Platform::ProgramInfo::Title, Platform::Buttons::Ok,
                           written ? Platform::Icon::None : Platform::Icon::Exclamation);
        },
        Errors::ReportVariant::Description, ui);
    // Depends on the write alone: a message box that could not be shown does not turn a saved
    // palette into a failure.
    return written.Ok();
}

std::optional<ChosenPalette> AskForPalette(const std::string& currentFolder,
                                           Platform::FileSystem& files, Platform::UserInterface& ui)
{
    std::string fileName;
    (void)Errors::RunGuardedStep(
        [&] { fileName = ui.AskOpenFileName(currentFolder, Platform::OpenFor::Palette); },
        Errors::ReportVariant::Description, ui);
    if (fileName.empty())
        return std::nullopt;
    // Declared outside the step to keep two outcomes apart: the guard's result says whether the
    // step ran through, while this one holds the colours or the reader's own failure.
    Platform::Result<std::vector<Image::PaletteEntry>> read = std::vector<Image::PaletteEntry>{};
    // A disk that fails is told once, by the policy; the file's own faults are told here.
    if (!Errors::RunGuardedStep(
            [&] {
                read = Image::ReadPaletteOrPicture(
                    fileName, files, Errors::PolicyRunner(Errors::ReportVariant::Description, ui));
            },
            Errors::ReportVariant::Description, ui))
        return std::nullopt;
    if (!read) {
        (void)Errors::RunGuardedStep([&] { ShowFailure(read.Error(), ui); },
                                     Errors::ReportVariant::Description, ui);
        return std::nullopt;
    }
    return ChosenPalette{read.ReleaseValue(), std::move(fileName)};
}

} // namespace Commands

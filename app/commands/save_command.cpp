/*
 * Turns the tile grid into a picture file in a fixed order: settle the name, compose the grid into
 * one image, write it, then tell the user. Composing and writing share the result `written`, so a
 * failure in the first skips the second, and both end in the same message box. The pointer and the
 * zoom picture are changed just before the work and put back after it whether or not it succeeded.
 */
#include "app/commands/save_command.h"

#include "assembler/composition.h"
#include "errors/guarded_step.h"
#include "image/bmp_file.h"
#include "platform/host_path.h"
#include "platform/program_info.h"

namespace Commands {

Platform::Result<std::string> SaveTileset(const Assembler::AssemblerState& state,
                                          const std::string& currentFolder,
                                          const SaveServices& services, const SaveTo& to)
{
    auto& ui = services.Ui;
    const Platform::StepRunner guarded =
        Errors::PolicyRunner(Errors::ReportVariant::Description, ui);
    if (state.Empty()) {
        services.RedrawZoom();
        return std::string();
    }
    std::string fileName = to.File;
    if (fileName.empty()) {
        // An offered path is split in two: its folder is where the dialog opens, and the rest,
        // from `name` on, is the name it offers.
        const std::size_t name = Platform::FileNameStart(to.Offered);
        const std::string folder =
            to.Offered.empty() ? currentFolder : Platform::FolderOfHostPath(to.Offered);
        (void)guarded([&] {
            fileName =
                ui.AskSaveFileName(folder, Platform::SaveFor::Tileset, to.Offered.substr(name));
        });
    }
    // Still empty here means that the dialog gave no name or that asking failed. Both end as
    // Cancelled before the pointer or the zoom picture is touched.
    if (fileName.empty()) {
        services.RedrawZoom();
        return Platform::Failure(Platform::Failure::Kind::Cancelled, "no name was chosen");
    }
    (void)guarded([&] { ui.SetWaitPointer(true); });
    (void)guarded([&] { services.ZoomPicture.SetVisible(false); });
    Image::ImageData tileset;
    const auto compose = [&] { Assembler::ComposeTileset(state, tileset, services.Status); };
    // `compose` holds references to this function's locals, so the work has to be finished before
    // the step returns, which is why the runner is waited for.
    Platform::Result<void> written = guarded([&] {
        if (services.Work)
            services.Work->RunAndWait(compose);
        else
            compose();
    });
    // A tileset that could not be composed is not written over the user's file.
    // A failure of the write that the disk-error dialog does not know is told once, in the
    // box below that says the tileset was not saved.
    if (written)
        written = Errors::RunGuardedStep(
            [&] { return Image::WritePicture(fileName, tileset, services.Files); },
            Errors::ReportVariant::CallerTells, ui);
    (void)guarded([&] {
        services.ZoomPicture.SetVisible(true);
        services.RedrawZoom();
    });
    (void)guarded([&] { ui.SetWaitPointer(false); });
    (void)guarded([&] {
        // On success the test stops before Error() is asked for, and `why` then goes unused.
        const std::string why = written || written.Error().Reason.empty()
                                    ? "it could not be composed"
                                    : written.Error().Reason;
        ui.ShowMessage(written ? "File saved."
                               : "The tileset was not saved to " + fileName + ":\r\n" + why,
                       Platform::ProgramInfo::Title, Platform::Buttons::Ok,
                       written ? Platform::Icon::None : Platform::Icon::Exclamation);
    });
    services.RedrawZoom();
    if (!written)
        return written.ReleaseError();
    return fileName;
}

} // namespace Commands

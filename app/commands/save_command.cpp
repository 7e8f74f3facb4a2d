#include "app/commands/save_command.h"

#include "assembler/composition.h"
#include "errors/guarded_step.h"
#include "image/bmp_file.h"
#include "platform/program_info.h"

namespace Commands {

SaveOutcome SaveTileset(const Assembler::AssemblerState& state, const std::string& currentFolder,
                        const SaveServices& services)
{
    auto& ui = services.Ui;
    std::string failure;
    auto guarded = [&](const std::function<void()>& step) {
        return Errors::RunGuardedStep(step, Errors::ReportVariant::Description, ui, &failure);
    };

    bool written = false;
    bool asked = false;
    std::string fileName;
    if (!state.Empty()) {
        asked = true;
        guarded([&] { fileName = ui.AskSaveFileName(currentFolder, Platform::SaveFor::Tileset); });
    }
    if (!fileName.empty()) {
        guarded([&] { ui.SetWaitPointer(true); });
        guarded([&] { services.ZoomPicture.SetVisible(false); });
        Image::ImageData tileset;
        const auto compose = [&] { Assembler::ComposeTileset(state, tileset, services.Status); };
        const bool composed = guarded([&] {
            if (services.Work)
                services.Work->RunAndWait(compose);
            else
                compose();
        });
        // A tileset that could not be composed is not written over the user's file.
        // A failure of the write that the disk-error dialog does not know is told once, in the
        // box below that says the tileset was not saved.
        written = composed && Errors::RunGuardedStep(
                                  [&] { Image::WritePicture(fileName, tileset, services.Files); },
                                  Errors::ReportVariant::CallerTells, ui, &failure);
        if (written && services.WrittenTo)
            *services.WrittenTo = fileName;
        guarded([&] {
            services.ZoomPicture.SetVisible(true);
            services.RedrawZoom();
        });
        guarded([&] { ui.SetWaitPointer(false); });
        guarded([&] {
            ui.ShowMessage(written ? "File saved."
                                   : "The tileset was not saved to " + fileName + ":\r\n" +
                                         (failure.empty() ? "it could not be composed" : failure),
                           Platform::ProgramInfo::Title, Platform::Buttons::Ok,
                           written ? Platform::Icon::None : Platform::Icon::Exclamation);
        });
    }
    services.RedrawZoom();
    return written ? SaveOutcome::Written
           : asked ? SaveOutcome::NotWritten
                   : SaveOutcome::NothingToSave;
}

} // namespace Commands

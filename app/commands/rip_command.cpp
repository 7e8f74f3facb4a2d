#include "app/commands/rip_command.h"

#include "platform/program_info.h"
#include "ripper/rip_tiles.h"

namespace Ripper {

namespace {

using Platform::Buttons;
using Platform::Icon;

void Tell(Platform::UserInterface& ui, const std::string& text, Icon icon = Icon::None)
{
    ui.ShowMessage(text, Platform::ProgramInfo::Title, Buttons::Ok, icon);
}

} // namespace

void RipTileset(const ImageData& ripSource, const std::string& sourceFile,
                const std::string& currentFolder, Platform::FileSystem& files,
                Platform::UserInterface& ui, Platform::Progress& bar)
{
    if (ripSource.BitCount == 0)
        return;
    // A source that changed on disk after it was listed must not be cut past its rows.
    if (const auto refusal = RipRefusal(ripSource)) {
        Tell(ui, "This tileset cannot be ripped: " + refusal->Reason + ".", Icon::Exclamation);
        return;
    }
    Tell(ui, "Please select the folder where you would like your tiles stored and give the name "
             "of the first tile in the sequence...");
    const std::string chosenName = ui.AskSaveFileName(currentFolder);
    if (chosenName.empty()) {
        bar.SetVisible(false);
        return;
    }
    // The window repaints where the dialog was before the rip holds the screen.
    bar.PumpEvents();
    bar.SetValue(0);
    bar.SetMaximum(double(ripSource.Width / TileWidth) * double(ripSource.Height / TileHeight));
    bar.SetVisible(true);
    try {
        RipTiles(
            ripSource, chosenName, files,
            [&bar](std::int16_t count) {
                bar.SetValue(count);
                bar.Refresh();
            },
            sourceFile);
    } catch (const Refused& refusal) {
        bar.SetVisible(false);
        Tell(ui, std::string("Nothing was ripped: ") + refusal.what() + ". Choose another name.",
             Icon::Exclamation);
        return;
    } catch (const TileWriteError& failure) {
        bar.SetVisible(false);
        Tell(ui,
             "Ripping stopped: the tile file " + failure.FileName() + " could not be written (" +
                 failure.Reason() + "). " + std::to_string(failure.TilesWritten()) + " of " +
                 std::to_string(failure.TileCount()) + " tiles were written.",
             Icon::Exclamation);
        return;
    } catch (...) {
        // Whatever else stops the rip (running out of memory) goes to the caller; the bar goes.
        bar.SetVisible(false);
        throw;
    }
    bar.SetVisible(false);
    Tell(ui, "Tiles Ripped.  You may want to inspect them to delete empties.");
}

} // namespace Ripper

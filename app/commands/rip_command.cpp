#include "app/commands/rip_command.h"

#include "app/commands/failure_box.h"

#include "platform/host_path.h"
#include "platform/program_info.h"
#include "ripper/rip_tiles.h"

namespace Commands {

namespace {

using Platform::Buttons;
using Platform::Icon;

void Tell(Platform::UserInterface& ui, const std::string& text, Icon icon = Icon::None)
{
    ui.ShowMessage(text, Platform::ProgramInfo::Title, Buttons::Ok, icon);
}

// Tiles of an earlier rip under the same name would be replaced, and the rest of that rip left
// mixed in with the new one: the user is asked once before anything is written.
bool ReplacingAgreed(const Image::ImageData& source, const std::string& chosenName,
                     const Ripper::RipOptions& options, Platform::FileSystem& files,
                     Platform::UserInterface& ui)
{
    const int rows = source.Height / Image::TileHeight;
    const int count = (source.Width / Image::TileWidth) * rows;
    int existing = 0;
    for (int n = 1; n <= count; ++n)
        existing += files.Exists(Ripper::TileFileName(chosenName, n, options.Digits)) &&
                            !(options.SkipBlank &&
                              Ripper::IsBlankTile(source, (n - 1) / rows, (n - 1) % rows))
                        ? 1
                        : 0;
    if (existing == 0)
        return true;
    const std::size_t nameStart = Platform::FileNameStart(chosenName);
    const std::string folder = Platform::FolderOfHostPath(chosenName);
    const std::string where = folder.empty() ? "the current folder" : folder;
    const std::string text =
        count == 1
            ? "The tile " + Ripper::TileFileName(chosenName, 1, options.Digits).substr(nameStart) +
                  " already exists in " + where + ". Replace it?"
            : std::to_string(existing) + " of the " + std::to_string(count) + " tiles (" +
                  Ripper::TileFileName(chosenName, 1, options.Digits).substr(nameStart) + " to " +
                  Ripper::TileFileName(chosenName, count, options.Digits).substr(nameStart) +
                  ") already exist in " + where + ". Replace them?";
    // Enter answers No: replacing files is never the default.
    return ui.ShowMessage(text, Platform::ProgramInfo::Title, Buttons::YesNoDefaultNo,
                          Icon::Exclamation) == Platform::Answer::Yes;
}

} // namespace

void RipTileset(const Image::ImageData& ripSource, const std::string& sourceFile,
                const std::string& currentFolder, Platform::FileSystem& files,
                Platform::UserInterface& ui, Platform::Progress& bar,
                const Ripper::RipOptions& options)
{
    if (ripSource.BitCount == 0)
        return;
    // A source that changed on disk after it was listed must not be cut past its rows.
    if (const auto rippable = Ripper::RipRefusal(ripSource); !rippable) {
        ShowFailure(rippable.Error(), ui);
        return;
    }
    Tell(ui, "Please select the folder where you would like your tiles stored and give the name "
             "of the first tile in the sequence...");
    const std::string chosenName =
        ui.AskSaveFileName(currentFolder, Platform::SaveFor::RipTiles, {});
    if (chosenName.empty()) {
        bar.SetVisible(false);
        return;
    }
    // A name that may not be written is refused before the user is asked to replace anything.
    const int tileCount =
        (ripSource.Width / Image::TileWidth) * (ripSource.Height / Image::TileHeight);
    Platform::Result<void> writable =
        Ripper::NameRefusal(chosenName, tileCount, sourceFile, files, options.Digits);
    if (writable)
        writable = Ripper::UnwritableTileRefusal(ripSource, chosenName, files, options);
    if (!writable) {
        bar.SetVisible(false);
        ShowFailure(writable.Error(), ui);
        return;
    }
    if (!ReplacingAgreed(ripSource, chosenName, options, files, ui)) {
        bar.SetVisible(false);
        return;
    }
    // The window repaints where the dialog was before the rip holds the screen.
    bar.PumpEvents();
    bar.SetValue(0);
    bar.SetMaximum(double(ripSource.Width / Image::TileWidth) *
                   double(ripSource.Height / Image::TileHeight));
    bar.SetVisible(true);
    Platform::Result<Ripper::RipWritten> ripped = Ripper::RipWritten{};
    try {
        ripped = Ripper::RipTiles(
            ripSource, chosenName, files,
            [&bar](std::int16_t count) {
                bar.SetValue(count);
                bar.Refresh();
            },
            sourceFile, options);
    } catch (...) {
        // Whatever else stops the rip (running out of memory) goes to the caller; the bar goes.
        bar.SetVisible(false);
        throw;
    }
    bar.SetVisible(false);
    // Refused, or stopped by the disk: the same words as quorvant-tool's.
    if (!ripped) {
        ShowFailure(ripped.Error(), ui);
        return;
    }
    const Ripper::RipWritten& written = ripped.Value();
    // Blank tiles left out need no inspecting: the box says what the rip did instead.
    if (options.SkipBlank) {
        const int left = tileCount - written.Files;
        Tell(ui, "Tiles Ripped.  " + std::to_string(written.Files) +
                     (written.Files == 1 ? " tile was" : " tiles were") + " written and " +
                     std::to_string(left) + (left == 1 ? " blank one" : " blank ones") +
                     " left out.");
        return;
    }
    Tell(ui, "Tiles Ripped.  You may want to inspect them to delete empties.");
}

} // namespace Commands

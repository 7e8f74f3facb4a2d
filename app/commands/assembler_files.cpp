#include "app/commands/assembler_files.h"

#include <cstdlib>

#include "app/commands/failure_box.h"
#include "app/commands/file_reading.h"
#include "app/commands/palette_command.h"
#include "app/commands/recipe_command.h"
#include "assembler/composition.h"
#include "assembler/grid_edit.h"
#include "assembler/recipe.h"
#include "assembler/tile_grid.h"
#include "errors/guarded_step.h"
#include "image/bitmap_header.h"
#include "image/bmp_file.h"
#include "image/tile_image.h"
#include "platform/host_path.h"
#include "platform/program_info.h"

namespace Commands {

void AssemblerFiles::LoadTile(const std::string& path)
{
    const Platform::StepRunner guarded =
        Errors::PolicyRunner(Errors::ReportVariant::BareWords, ui_);
    // Read over the current tile, as the reader leaves it however far it got.
    Image::ImageData tile = workshop_.CurrentTile();
    std::string tilePath = workshop_.CurrentTilePath();
    std::optional<Platform::Failure> gap = workshop_.CurrentTileGap();
    (void)guarded([&] {
        const auto read = Image::ReadBitmap(path, tile, files_, guarded);
        if (!read) {
            ShowFailure(read.Error(), ui_);
        } else { // a tile with gaps is shown, but never added
            gap = read->Whole ? std::nullopt : std::optional(Image::MissingParts(path));
            tile.From = Image::Origin{path, {}, -1}; // as read, nothing done to it yet
        }
        tilePath = path;
    });
    workshop_.LoadCurrentTile(std::move(tile), tilePath, gap);
}

bool AssemblerFiles::OfferToSave(const std::string& question)
{
    if (!workshop_.Document().IsModified())
        return true;
    const auto answer = ui_.ShowMessage(question, Platform::ProgramInfo::Title,
                                        Platform::Buttons::YesNoCancel, Platform::Icon::None);
    if (answer == Platform::Answer::Yes)
        return save_();
    // Whatever is neither Yes nor No counts as Cancel.
    return answer == Platform::Answer::No;
}

bool AssemblerFiles::OpenIntoGrid(const Image::ImageData& picture, const std::string& path)
{
    // Validated before the offer to save, so that nobody is asked about unsaved tiles for a
    // picture that would be refused anyway. OpenTileset sees no file name, so the path is added to
    // its failure here.
    auto opened = Assembler::OpenTileset(picture);
    if (!opened) {
        Platform::Failure failure = opened.ReleaseError();
        failure.Path = path;
        ShowFailure(failure, ui_);
        return false;
    }
    if (!OfferToSave("Save the tiles of this tileset before another one takes their place?"))
        return false;
    workshop_.Open(opened.Value(), path);
    return true;
}

bool AssemblerFiles::OpenTilesetFile(const std::string& path)
{
    if (Assembler::IsRecipeName(path)) {
        // Read first, as a tileset is: a recipe that cannot be used asks nothing.
        const std::optional<RecipeGrid> made = ReadRecipeGrid(path, files_, ui_);
        if (!made ||
            !OfferToSave("Save the tiles of this tileset before another one takes their place?"))
            return false;
        workshop_.OpenRecipe(made->Grid, made->Tileset, path, made->Base);
        // Their tiles are the tileset's, marked as tiles whose source is gone.
        for (const std::string& source : made->Unread)
            workshop_.SourceChanged(source, true);
        TellUnreadSources(*made, path, ui_);
        return true;
    }
    // A picture its header shows to be no tileset is refused before it is read: a large one
    // would otherwise be read whole for nothing.
    if (const Image::BitmapHeaderInfo header = Image::ReadBitmapHeader(path, files_);
        header.BitCount != 0) {
        if (auto opens = Assembler::OpensAsTileset(
                header.Width, std::abs(std::int64_t{header.Height}), header.BitCount);
            !opens) {
            Platform::Failure failure = opens.ReleaseError();
            failure.Path = path;
            ShowFailure(failure, ui_);
            return false;
        }
    }
    Image::ImageData picture;
    // A failure the dialog does not know is told with its description, "Access denied".
    const auto read = ReadUnderPolicy(
        [&] { return Image::ReadBitmap(path, picture, files_, Platform::RunStraight); },
        Errors::ReportVariant::Description, ui_);
    if (!read) {
        ShowFailure(read.Error(), ui_);
        return false;
    }
    return OpenIntoGrid(picture, path);
}

void AssemblerFiles::AddFiles(const std::vector<std::string>& paths, const std::string& previewed,
                              std::optional<int> before)
{
    std::vector<std::string> skipped;
    std::vector<Image::ImageData> tiles;
    for (const std::string& path : paths) {
        // The tile in memory stands in for its file only when it is complete and a proper tile;
        // otherwise the file is read like the others.
        if (!previewed.empty() && path == previewed && !workshop_.CurrentTileGap() &&
            Assembler::IsTile(workshop_.CurrentTile())) {
            tiles.push_back(workshop_.CurrentTile());
            continue;
        }
        // Three outcomes: an error, no picture because the header is not a tile's, or a tile. The
        // first two are skipped, and only an error adds its reason to the path.
        auto read = ReadAsListed(path, true, files_);
        if (read && read.Value())
            tiles.push_back(std::move(*read.Value()));
        else
            skipped.push_back(!read ? path + " (it cannot be read: " + read.Error().Reason + ")"
                                    : path);
    }
    // Counted before the tiles are moved away. With 5 wanted and 3 placed, the box for a full grid
    // is shown.
    const std::size_t wanted = tiles.size();
    // Tests whether a position was given, not its value: 0 is a position too, before the first
    // tile.
    const std::size_t placed = before ? workshop_.InsertTiles(*before, std::move(tiles))
                                      : workshop_.AddTiles(std::move(tiles));
    if (placed < wanted)
        ui_.ShowMessage(Assembler::GridFullText, Assembler::GridFullTitle, Platform::Buttons::Ok,
                        Platform::Icon::None);
    if (skipped.empty())
        return;
    std::string text = "These files are not 96 x 72 tiles of 8 or 24 bits and were not added:";
    for (const std::string& path : skipped)
        text += "\n" + path;
    ui_.ShowMessage(text, Platform::ProgramInfo::Title, Platform::Buttons::Ok,
                    Platform::Icon::Exclamation);
}

void AssemblerFiles::AddToTileset(const std::vector<std::string>& chosen, bool listEmpty)
{
    // Several files selected: all of them, in the list's order, as one step.
    if (chosen.size() > 1) {
        // Passing the current tile's path lets that file go in with its effects. A single selected
        // file does not come here: the previewed tile is added instead.
        AddFiles(chosen, workshop_.CurrentTilePath());
        workshop_.MarkModified();
        return;
    }
    // Nothing to add from an empty list, or before any tile was loaded.
    if (listEmpty || !workshop_.TileLoaded()) {
        workshop_.MarkModified();
        return;
    }
    if (const auto added = workshop_.AddCurrentTile(); !added)
        ShowFailure(added.Error(), ui_);
}

void AssemblerFiles::ChoosePalette(const std::string& folder)
{
    if (const auto chosen = AskForPalette(folder, files_, ui_))
        workshop_.UsePalette(chosen->Colours,
                             chosen->Path.substr(Platform::FileNameStart(chosen->Path)),
                             chosen->Path);
}

void AssemblerFiles::SavePalette(const std::string& folder)
{
    // SavedPalette may take the first tile's palette, so an empty grid has to stop here.
    if (workshop_.Grid().Empty())
        return;
    // The palette the tileset is saved on: the first tile's, or the one chosen.
    const auto saved = Assembler::SavedPalette(workshop_.Grid());
    SavePaletteAs(saved.Palette, saved.FillIndex, folder, files_, ui_);
}

} // namespace Commands

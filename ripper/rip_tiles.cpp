#include "ripper/rip_tiles.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "image/bmp_file.h"
#include "platform/file_error.h"
#include "platform/program_info.h"

namespace Ripper {

namespace {

using Platform::Buttons;
using Platform::Icon;

void Tell(Platform::UserInterface& ui, const std::string& text, Icon icon = Icon::None)
{
    ui.ShowMessage(text, Platform::ProgramInfo::Title, Buttons::Ok, icon);
}

} // namespace

std::string TileFileName(const std::string& chosenName, int n)
{
    // Back over four characters: a byte 10xxxxxx continues the character before it.
    std::size_t stem = chosenName.size();
    for (int characters = 0; characters < 4 && stem > 0; ++characters) {
        --stem;
        while (stem > 0 && (static_cast<unsigned char>(chosenName[stem]) & 0xC0) == 0x80)
            --stem;
    }
    return chosenName.substr(0, stem) + std::to_string(n) + chosenName.substr(stem);
}

std::string RipRefusal(const ImageData& source)
{
    if (source.BitCount != 8)
        return "only 8-bit tilesets can be ripped";
    if (source.Width <= 0 || source.Height <= 0 || source.Width % TileWidth != 0 ||
        source.Height % TileHeight != 0)
        return "the width must be a multiple of 96 and the height a multiple of 72";
    if (std::int64_t{source.Width / TileWidth} * (source.Height / TileHeight) >
        std::numeric_limits<std::int16_t>::max())
        return "the tileset holds more tiles than can be counted";
    if (source.Palette.size() != PaletteEntries ||
        source.Pixels.size() != std::size_t(source.Width) * std::size_t(source.Height))
        return "the picture is incomplete";
    return {};
}

TileWriteError::TileWriteError(std::string fileName, std::string reason, int tilesWritten,
                               int tileCount)
    : std::runtime_error(fileName + ": " + reason), fileName_(std::move(fileName)),
      reason_(std::move(reason)), tilesWritten_(tilesWritten), tileCount_(tileCount)
{}

namespace {

// Refuses, before anything is written, a rip that would replace the source's own file.
void CheckNoTileIsTheSource(const std::string& chosenName, int tileCount,
                            const std::string& sourceFile, Platform::FileSystem& files)
{
    if (sourceFile.empty())
        return;
    const std::optional<Platform::FileIdentity> source = files.IdentityOf(sourceFile);
    if (!source)
        return;
    for (int n = 1; n <= tileCount; ++n) {
        const std::string name = TileFileName(chosenName, n);
        if (files.IdentityOf(name) == source)
            throw RipRefused("the tile file " + name + " would replace the tileset " + sourceFile +
                             " itself");
    }
}

} // namespace

void RipTiles(const ImageData& source, const std::string& chosenName, Platform::FileSystem& files,
              const std::function<void(std::int16_t)>& progress, const std::string& sourceFile)
{
    if (std::string refusal = RipRefusal(source); !refusal.empty())
        throw std::invalid_argument("RipTiles: " + refusal);
    if (chosenName.empty())
        throw RipRefused("no name was given for the tiles");
    const int tileColumns = source.Width / TileWidth;
    const int tileRows = source.Height / TileHeight;
    CheckNoTileIsTheSource(chosenName, tileColumns * tileRows, sourceFile, files);

    // The palette is copied once; each tile's rows are refilled in place.
    ImageData tile;
    tile.Width = TileWidth;
    tile.Height = TileHeight;
    tile.BitCount = source.BitCount;
    tile.Palette = source.Palette;
    tile.Pixels.assign(std::size_t{TileWidth} * TileHeight, 0);

    std::int16_t n = 0;
    for (int c = 0; c < tileColumns; ++c) {
        for (int r = 0; r < tileRows; ++r) {
            // Row y of the tile lands at row 71 - y: the bottom-up order of the file, as a
            // flip after a top-down copy would leave it, in one pass.
            for (int y = 0; y < TileHeight; ++y) {
                const std::size_t from =
                    (std::size_t(r) * TileHeight + y) * std::size_t(source.Width) +
                    std::size_t(c) * TileWidth;
                std::memcpy(&tile.Pixels[std::size_t(TileHeight - 1 - y) * TileWidth],
                            &source.Pixels[from], TileWidth);
            }
            ++n;
            const std::string name = TileFileName(chosenName, n);
            try {
                modFileBMP::WriteBitmap(name, tile, files, Platform::Durability::Unsynced);
            } catch (const Platform::FileError& failure) {
                throw TileWriteError(name, failure.Description(), n - 1, tileColumns * tileRows);
            }
            progress(n);
        }
    }
}

void RipTileset(const ImageData& ripSource, const std::string& sourceFile,
                const std::string& currentFolder, Platform::FileSystem& files,
                Platform::UserInterface& ui, Platform::Progress& bar)
{
    if (ripSource.BitCount == 0)
        return;
    // A source that changed on disk after it was listed must not be cut past its rows.
    if (std::string refusal = RipRefusal(ripSource); !refusal.empty()) {
        Tell(ui, "This tileset cannot be ripped: " + refusal + ".", Icon::Exclamation);
        return;
    }
    Tell(ui, "Please select the folder where you would like your tiles stored and give the name "
             "of the first tile in the sequence...");
    const std::string chosenName = ui.AskSaveFileName(currentFolder);
    if (chosenName.empty()) {
        bar.SetVisible(false);
        return;
    }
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
    } catch (const RipRefused& refusal) {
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
        bar.SetVisible(false);
        throw;
    }
    bar.SetVisible(false);
    Tell(ui, "Tiles Ripped.  You may want to inspect them to delete empties.");
}

} // namespace Ripper

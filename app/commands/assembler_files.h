#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/commands/file_reading.h"
#include "app/commands/workshop.h"
#include "platform/file_system.h"
#include "platform/result.h"
#include "platform/user_interface.h"

namespace Commands {

// The Assembler's steps that read and write files, each in its order of steps, on the workshop.
class AssemblerFiles
{
public:
    // `save` runs the Save command and returns whether the disk now holds the grid.
    AssemblerFiles(Workshop& workshop, Platform::FileSystem& files, Platform::UserInterface& ui,
                   std::function<bool()> save)
        : workshop_(workshop), files_(files), ui_(ui), save_(std::move(save))
    {}

    // A click on a file of the list: read over the current tile under the disk-error policy
    // with bare words, as the reader leaves it however far it got; a tile read with gaps is shown
    // but never added.
    void LoadTile(const std::string& path);
    // Asks `question` when the tileset holds tiles not on disk, before another tileset takes
    // their place or the program ends: Yes saves them, No lets them go, Cancel keeps everything as
    // it is. Returns whether the caller may go on: not after Cancel, nor after a Yes whose save
    // was cancelled or failed.
    bool OfferToSave(const std::string& question);
    // Starts the grid afresh from the tileset `picture` read from `path`, once the unsaved tiles
    // were offered for saving. Returns whether it did.
    bool OpenIntoGrid(const Image::ImageData& picture, const std::string& path);
    // Reads the tileset at `path` (a failure the dialog does not know told with its description)
    // and opens it into the grid. Returns whether it did.
    bool OpenTilesetFile(const std::string& path);
    // Adds the tiles of `paths` in order as one step, each as "Add to tileset" adds it, before
    // tile `before` when given; the file `previewed` goes in as the previewed tile, its effects
    // kept. Files that are no tiles are named in one box and the others added.
    void AddFiles(const std::vector<std::string>& paths, const std::string& previewed = {},
                  std::optional<int> before = std::nullopt);
    // "Add to tileset": the files chosen in the list when several are, else the previewed tile;
    // nothing from an empty list or before a tile was loaded, the grid marked changed all the
    // same.
    void AddToTileset(const std::vector<std::string>& chosen, bool listEmpty);
    // "Use Palette...": the palette file or picture the user chooses, the dialog in `folder`.
    void ChoosePalette(const std::string& folder);
    // "Save Palette As...": the palette the tileset is saved on, the dialog in `folder`.
    void SavePalette(const std::string& folder);

private:
    Workshop& workshop_;
    Platform::FileSystem& files_;
    Platform::UserInterface& ui_;
    std::function<bool()> save_;
};

} // namespace Commands

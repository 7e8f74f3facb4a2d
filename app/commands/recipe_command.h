#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/commands/workshop.h"
#include "platform/file_system.h"
#include "platform/user_interface.h"

namespace Commands {

// The grid a recipe makes, with the files it names.
struct RecipeGrid
{
    Assembler::AssemblerState Grid;
    std::string Tileset;             // the tileset it makes, a host path
    std::string Base;                // the tileset its base cells are cut from; empty for none
    std::vector<std::string> Unread; // sources that could not be read, their cells the tileset's
};

// Reads the recipe at `path` and makes its grid; what stops it is told in the one box of
// refusals, and nothing is returned.
std::optional<RecipeGrid> ReadRecipeGrid(const std::string& path, Platform::FileSystem& files,
                                         Platform::UserInterface& ui);

// Tells in one box the sources of the recipe at `path` that could not be read.
void TellUnreadSources(const RecipeGrid& made, const std::string& path,
                       Platform::UserInterface& ui);

// File > "Save Recipe...": the grid's recipe in a file the user names, the dialog offering the
// name beside the tileset (in `folder` for a tileset that has no file yet); from then on every
// save keeps it up to date. Returns whether it was written.
bool SaveRecipe(Workshop& workshop, const std::string& folder, Platform::FileSystem& files,
                Platform::UserInterface& ui);

// After the grid was saved to `tilesetPath`, its file before being `before`: its recipe, when it
// has one, written anew, where it was for the same file, beside a new one. A failure is told in
// a box; the tileset stays saved.
void KeepRecipe(Workshop& workshop, const std::string& tilesetPath, const std::string& before,
                Platform::FileSystem& files, Platform::UserInterface& ui);

// Edit > "Refresh Changed Tiles": every tile whose source changed read again, its steps done
// again, as one step; a source that cannot be read now is named in one box and its tile kept.
void RefreshChangedTiles(Workshop& workshop, Platform::FileSystem& files,
                         Platform::UserInterface& ui);

// File > "Save Renumbering...": for every tile of the tileset as it was opened, its number in the
// grid as a save writes it, or "gone", in a tab-separated file the user names (offered beside
// the tileset). Returns whether it was written.
bool SaveRenumbering(Workshop& workshop, const std::string& folder, Platform::FileSystem& files,
                     Platform::UserInterface& ui);

} // namespace Commands

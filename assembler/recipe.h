#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "assembler/assembler_state.h"
#include "platform/file_system.h"
#include "platform/result.h"

// A recipe: what a tileset is made of, kept beside it in a small JSON file, so that the tileset
// can be made again from its sources, by the window or by `quorvant-tool build`, byte for byte.
namespace Assembler {

// One tile of a recipe: a file and what is done to it after reading, or a cell of the base
// tileset.
struct RecipeTile
{
    std::string File;               // relative to the recipe's folder, "/" between names
    std::vector<std::string> Steps; // "flip", "mirror", "negative", "key #RRGGBB", in order
    int BaseCell = -1;              // from 0, a cell of the base tileset instead of a file

    friend bool operator==(const RecipeTile&, const RecipeTile&) = default;
};

struct Recipe
{
    static constexpr int FormatVersion = 1;
    std::string Tileset; // the tileset it makes, relative to the recipe's folder
    std::string Base;    // the tileset its base cells come from; empty when it has none
    int Columns = 0;     // the columns written at least (an opened tileset's)
    int Rows = GridRows; // tiles per column
    std::string Palette; // a palette file or picture to save onto; empty for the first tile's
    std::int32_t KeyColour = 0;
    std::vector<RecipeTile> Tiles; // in the grid's order; the cells after them are free

    friend bool operator==(const Recipe&, const Recipe&) = default;
};

// The recipe file's name beside a tileset: grass.bmp gives grass.quorvant.
std::string RecipeBeside(const std::string& tilesetPath);
// Whether `path` names a recipe (ends in .quorvant, in any case).
bool IsRecipeName(const std::string& path);

// The recipe's text: JSON, a tile a line, so that two versions diff by the tiles that changed.
std::string RecipeText(const Recipe& recipe);
// The recipe in `text`; a refusal (Kind::Recipe) saying what is wrong: not JSON, another
// format, a version this program does not know, a field of the wrong kind.
Platform::Result<Recipe> ParseRecipe(std::string_view text);

// Reads and writes a recipe file (host paths), the file written whole or not at all.
Platform::Result<Recipe> ReadRecipe(const std::string& path, Platform::FileSystem& files);
Platform::Result<void> WriteRecipe(const std::string& path, const Recipe& recipe,
                                   Platform::FileSystem& files);

// Writes `text` to the file `path` (a host path), whole or not at all.
Platform::Result<void> WriteTextFile(const std::string& path, const std::string& text,
                                     Platform::FileSystem& files);

// The recipe of `state` kept in `recipePath`, making `tilesetPath`, its base cells those of
// `basePath` (host paths; the base empty when the grid has no base tiles): each tile's origin,
// relative to the recipe's folder where it can be. Fails (Kind::Recipe) naming the first tile
// whose origin is not known.
Platform::Result<Recipe> RecipeOf(const AssemblerState& state, const std::string& recipePath,
                                  const std::string& tilesetPath, const std::string& basePath);

// The tile in the file `path`, read and checked, with `steps` done again on it as the window did
// them; it fails naming the file.
Platform::Result<Image::ImageData> MakeFromSource(const std::string& path,
                                                  const std::vector<std::string>& steps,
                                                  Platform::FileSystem& files);

// Where a recipe's file stands on this machine: `file` against the folder of `recipePath`.
std::string RecipeFilePath(const std::string& recipePath, const std::string& file);

// The grid a recipe makes, as the window had it when it saved: each tile read from its file
// and its steps done again, the base cells cut from the base tileset, the palette file read.
// A source that cannot be read, or is no tile, fails naming it; with `unread`, such a tile is
// taken instead from the tileset the recipe makes, when that can be read, and named there.
Platform::Result<AssemblerState> BuildGrid(const Recipe& recipe, const std::string& recipePath,
                                           Platform::FileSystem& files,
                                           std::vector<std::string>* unread = nullptr);

} // namespace Assembler

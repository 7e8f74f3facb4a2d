/*
 * Carries out the commands that tie a tileset to the files its tiles came from: saving and reading
 * recipes, writing the renumbering table and refreshing tiles from changed sources. SaveRecipe and
 * KeepRecipe both write through WriteGridRecipe, and the workshop is told of the recipe's path
 * only once the file is written. That path is what later makes KeepRecipe act after a save of the
 * tileset. Reading goes the other way: ReadRecipeGrid returns a grid along with the sources it
 * missed, which TellUnreadSources then puts in a box.
 */
#include "app/commands/recipe_command.h"

#include <algorithm>
#include <set>

#include "app/commands/failure_box.h"
#include "assembler/grid_edit.h"
#include "assembler/recipe.h"
#include "assembler/tileset_survey.h"
#include "platform/host_path.h"
#include "platform/program_info.h"

namespace Commands {

namespace {

// The recipe of the grid as it stands, kept in `recipePath` and making `tilesetPath`.
bool WriteGridRecipe(const Workshop& workshop, const std::string& recipePath,
                     const std::string& tilesetPath, Platform::FileSystem& files,
                     Platform::UserInterface& ui)
{
    Platform::Result<Assembler::Recipe> recipe =
        Assembler::RecipeOf(workshop.Grid(), recipePath, tilesetPath, workshop.BasePath());
    // A failure to make the recipe and a failure to write it end up in the same result, so one
    // check tells either; nothing is written when the recipe could not be made.
    Platform::Result<void> written = recipe
                                         ? Assembler::WriteRecipe(recipePath, recipe.Value(), files)
                                         : Platform::Result<void>(recipe.Error());
    if (!written) {
        ShowFailure(written.Error(), ui);
        return false;
    }
    return true;
}

} // namespace

std::optional<RecipeGrid> ReadRecipeGrid(const std::string& path, Platform::FileSystem& files,
                                         Platform::UserInterface& ui)
{
    Platform::Result<Assembler::Recipe> recipe = Assembler::ReadRecipe(path, files);
    if (!recipe) {
        ShowFailure(recipe.Error(), ui);
        return std::nullopt;
    }
    RecipeGrid made;
    // BuildGrid can succeed and still list sources in `made.Unread`. These do not stop the
    // reading; the caller gets them with the grid.
    Platform::Result<Assembler::AssemblerState> grid =
        Assembler::BuildGrid(recipe.Value(), path, files, &made.Unread);
    if (!grid) {
        ShowFailure(grid.Error(), ui);
        return std::nullopt;
    }
    made.Grid = grid.ReleaseValue();
    // The tileset and the base are named in relation to the recipe, so both are resolved against
    // the recipe's own path.
    made.Tileset = Assembler::RecipeFilePath(path, recipe.Value().Tileset);
    if (!recipe.Value().Base.empty())
        made.Base = Assembler::RecipeFilePath(path, recipe.Value().Base);
    return made;
}

void TellUnreadSources(const RecipeGrid& made, const std::string& path, Platform::UserInterface& ui)
{
    if (made.Unread.empty())
        return;
    std::string text = "These sources of " + path + " cannot be read; their tiles are taken from " +
                       made.Tileset + ":";
    for (const std::string& source : made.Unread)
        text += "\r\n" + source;
    ui.ShowMessage(text, Platform::ProgramInfo::Title, Platform::Buttons::Ok,
                   Platform::Icon::Exclamation);
}

bool SaveRecipe(Workshop& workshop, const std::string& folder, Platform::FileSystem& files,
                Platform::UserInterface& ui)
{
    if (workshop.Grid().Empty())
        return false;
    // A grid its file never held (undone past its opening) names no tileset yet.
    const std::string tilesetPath =
        workshop.FileIsCurrent() ? workshop.TilesetPath() : std::string();
    // With a tileset the dialog opens in the folder of the recipe beside it and offers that file's
    // name; without one it opens in `folder` and offers no name.
    const std::string beside =
        tilesetPath.empty() ? std::string() : Assembler::RecipeBeside(tilesetPath);
    const std::size_t name = Platform::FileNameStart(beside);
    const std::string start = beside.empty() ? folder : Platform::FolderOfHostPath(beside);
    const std::string chosen =
        ui.AskSaveTextName(start, Platform::TextFor::Recipe, beside.substr(name));
    if (chosen.empty())
        return false;
    // A new tileset is the recipe's name as a bitmap, where its first save may put it.
    std::string tileset = tilesetPath;
    if (tileset.empty()) {
        const std::size_t dot = chosen.rfind('.');
        // A dot counts as an extension only after the first character of the file name.
        // "grass.txt" gives "grass.bmp", ".grass" gives ".grass.bmp", and "sets.v2/grass" gives
        // "sets.v2/grass.bmp", its dot belonging to the folder.
        tileset = (dot != std::string::npos && dot > Platform::FileNameStart(chosen)
                       ? chosen.substr(0, dot)
                       : chosen) +
                  ".bmp";
    }
    if (!WriteGridRecipe(workshop, chosen, tileset, files, ui))
        return false;
    // Comes after the write, so a failed save leaves the workshop with the recipe path it had.
    workshop.KeepRecipeIn(chosen);
    ui.ShowMessage("Recipe saved.", Platform::ProgramInfo::Title, Platform::Buttons::Ok,
                   Platform::Icon::None);
    return true;
}

void KeepRecipe(Workshop& workshop, const std::string& tilesetPath, const std::string& before,
                Platform::FileSystem& files, Platform::UserInterface& ui)
{
    // An empty recipe path means the user never asked for a recipe, and a save then writes none.
    if (workshop.RecipePath().empty() || tilesetPath.empty())
        return;
    // A save to the same file keeps the recipe wherever the user put it. A save under another name
    // starts a new recipe beside the new tileset, and the old recipe stays as it was for the old
    // one.
    const std::string beside =
        tilesetPath == before ? workshop.RecipePath() : Assembler::RecipeBeside(tilesetPath);
    if (WriteGridRecipe(workshop, beside, tilesetPath, files, ui))
        workshop.KeepRecipeIn(beside);
}

bool SaveRenumbering(Workshop& workshop, const std::string& folder, Platform::FileSystem& files,
                     Platform::UserInterface& ui)
{
    const std::vector<Assembler::TilePixels>& before = workshop.NumberedAsOpened();
    if (before.empty() || workshop.Grid().Empty())
        return false;
    const Image::ImageData& saved = workshop.SavedColours();
    // Each side is given as a count and a way to fetch tile i, counted from 0: first the tiles as
    // opened, then the whole cells of the picture as it would be saved.
    const std::vector<Assembler::Renumbered> table = Assembler::Renumber(
        int(before.size()), [&](int i) { return before[std::size_t(i)]; },
        Assembler::WholeCells(saved), [&](int i) { return Assembler::NumberedTile(saved, i); });
    const std::string& tileset = workshop.TilesetPath();
    const std::size_t name = Platform::FileNameStart(tileset);
    const std::size_t dot = tileset.rfind('.');
    // Swaps the extension for the ending: in "sets/grass.bmp" the name starts at 5 and the dot is
    // at 10, so 5 characters are taken and "grass renumbering.tsv" is offered.
    const std::string offered =
        tileset.substr(name,
                       dot != std::string::npos && dot > name ? dot - name : std::string::npos) +
        " renumbering.tsv";
    // A name starting past 0 means the path has a folder part, and the dialog opens there.
    const std::string start = name > 0 ? Platform::FolderOfHostPath(tileset) : folder;
    const std::string chosen = ui.AskSaveTextName(start, Platform::TextFor::Renumbering, offered);
    if (chosen.empty())
        return false;
    if (auto written = Assembler::WriteTextFile(chosen, Assembler::RenumberingText(table), files);
        !written) {
        ShowFailure(written.Error(), ui);
        return false;
    }
    ui.ShowMessage("Renumbering saved.", Platform::ProgramInfo::Title, Platform::Buttons::Ok,
                   Platform::Icon::None);
    return true;
}

void RefreshChangedTiles(Workshop& workshop, Platform::FileSystem& files,
                         Platform::UserInterface& ui)
{
    std::vector<std::pair<int, Image::ImageData>> fresh;
    std::vector<std::string> unread;
    std::set<std::string> told; // a source of several tiles is named once
    for (const int place : workshop.TilesWithNewerSources()) {
        const Image::Origin& from = Assembler::TileOf(workshop.Grid(), place).From;
        // A source the workshop already counts as gone is passed over without a word; its tile
        // stays and the box does not name it.
        if (workshop.SourceGone(from.File))
            continue;
        Platform::Result<Image::ImageData> tile =
            Assembler::MakeFromSource(from.File, from.Steps, files);
        // Every tile is tried, even when its source failed for an earlier one, as its steps may
        // differ. Three failing tiles of one source give one line, with the first one's reason.
        if (tile)
            fresh.emplace_back(place, tile.ReleaseValue());
        else if (told.insert(from.File).second)
            unread.push_back(from.File + " (" + tile.Error().Reason + ")");
    }
    // The new pictures go in together after the loop, so the refresh is one step, and `from` never
    // refers into a grid that is being changed.
    workshop.RefreshTiles(fresh);
    if (unread.empty())
        return;
    std::string text = "These sources cannot be read now; their tiles stay as they were:";
    for (const std::string& source : unread)
        text += "\r\n" + source;
    ui.ShowMessage(text, Platform::ProgramInfo::Title, Platform::Buttons::Ok,
                   Platform::Icon::Exclamation);
}

} // namespace Commands

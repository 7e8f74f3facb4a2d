/*
 * Turns a tile grid into a JSON recipe and a recipe back into a grid. Saving runs RecipeOf, which
 * gathers the tiles' origins from the state, then WriteRecipe, which has RecipeText build the JSON
 * and WriteTextFile put it on disk. Loading runs ReadRecipe and ParseRecipe, which check the
 * fields, then BuildGrid, which fetches the tiles through MakeFromSource or cuts them from the
 * base tileset. Relative and RecipeFilePath are the two directions of one mapping between host
 * paths and names in the recipe. BuildGrid relies on checks made by ParseRecipe, so a recipe
 * filled in by hand must keep the same rules.
 */
#include "assembler/recipe.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "assembler/grid_edit.h"
#include "assembler/tile_grid.h"
#include "assembler/tileset_survey.h"
#include "image/bmp_file.h"
#include "image/image_effects.h"
#include "image/palette_file.h"
#include "image/tile_image.h"
#include "platform/host_path.h"
#include "platform/step_runner.h"

namespace Assembler {

namespace {

using Json = nlohmann::json;
using Kind = Platform::Failure::Kind;

// Compared exactly, case included, when a recipe is read, so changing it makes the recipes already
// saved unreadable.
constexpr const char* FormatName = "Quorvant recipe";
// In bytes: 1 << 20 is 1,048,576, the 1 MB that ReadRecipe's refusal speaks of.
constexpr std::uint64_t LargestRecipe = 1 << 20;

// Reasons are worded to follow a file's name ("it has no ..."). The path may stay empty here where
// only text or JSON is at hand; ReadRecipe fills it in.
Platform::Failure Refused(std::string reason, std::string path = {})
{
    return Platform::Failure(Kind::Recipe, std::move(reason), std::move(path));
}

// Host paths are UTF-8 on every system; std::filesystem takes them as such only from u8 strings.
std::filesystem::path PathOf(const std::string& utf8)
{
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// The way back from PathOf: the bytes are copied one for one, with no conversion to the system's
// code page.
std::string Utf8(const std::u8string& text)
{
    return std::string(text.begin(), text.end());
}

// `path` as the recipe in `recipePath` names it: from the recipe's folder with "/" between names
// where it can be, whole where it cannot (another drive).
std::string Relative(const std::string& path, const std::string& recipePath)
{
    // Both from the root, so that a name given from the working folder is one the recipe's
    // folder finds.
    std::error_code unknown;
    // The folding of "." and ".." is done on the text alone, so neither file has to exist yet and
    // symbolic links are not followed.
    std::filesystem::path file =
        std::filesystem::absolute(PathOf(path), unknown).lexically_normal();
    const std::filesystem::path folder =
        std::filesystem::absolute(PathOf(recipePath), unknown).lexically_normal().parent_path();
    if (unknown)
        file = PathOf(path);
    const std::filesystem::path relative = file.lexically_relative(folder);
    // An empty result means that no way leads from one to the other. Otherwise /a/tiles/x.bmp
    // named from /a/sets/r.quorvant becomes ../tiles/x.bmp.
    if (relative.empty() || !Platform::SameNameIgnoringCase(Utf8(file.root_name().u8string()),
                                                            Utf8(folder.root_name().u8string())))
        return Utf8(file.generic_u8string());
    return Utf8(relative.generic_u8string());
}

// The gate for DoStep, which takes whatever is not one of the three plain words for a key step and
// would parse it as a number. A new step has to be added in both.
bool KnownStep(const std::string& step)
{
    if (step == "flip" || step == "mirror" || step == "negative")
        return true;
    // 11 is the five characters of "key #" and six hex digits; the digits are checked one by one
    // because std::stoi would stop quietly at the first bad one.
    return step.size() == 11 && step.starts_with("key #") &&
           std::all_of(step.begin() + 5, step.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// Does `step` again on `tile`, as the window did it.
void DoStep(const std::string& step, Image::ImageData& tile)
{
    if (step == "flip") {
        Image::FlipVertical(tile);
    } else if (step == "mirror") {
        Image::MirrorImage(tile);
    } else if (step == "negative") {
        Image::NegativeImage(tile);
    } else {
        // "key #RRGGBB": the key-colour rule against a tileset of that key.
        const std::int32_t rgb = std::stoi(step.substr(5), nullptr, 16);
        AssemblerState keyed;
        // Together with the next line this makes the state count as holding a tile. On an empty
        // grid ApplyKeyColour would record the tile's own colour as the key and leave the tile
        // unchanged.
        keyed.LastColumn = 0;
        keyed.RowsInLastColumn = 1;
        // Colour values hold red in the lowest byte, so red and blue change places: "key #FF8000"
        // is read as 0xFF8000 and becomes 0x0080FF.
        keyed.KeyColour = (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
        ApplyKeyColour(keyed, tile);
    }
}

// The value of `key` in `object`, which must be of the kind `test` checks.
template<typename Test>
Platform::Result<const Json*> Field(const Json& object, const char* key, Test test,
                                    const char* kind, bool needed = true)
{
    // The pointer handed back points into `object`, so it is good only while that JSON value lives
    // unchanged.
    const auto found = object.find(key);
    if (found == object.end()) {
        if (needed)
            return Refused(std::string("it has no \"") + key + "\"");
        // A missing optional field is a success that holds a null pointer, so a caller passing
        // `needed` as false has to test for it. A field that is there but of the wrong kind is
        // refused either way.
        return static_cast<const Json*>(nullptr);
    }
    if (!test(*found))
        return Refused(std::string("its \"") + key + "\" is not " + kind);
    return &*found;
}

// Reads a whole number from `least` to `most`, both included. `most` must not be negative, since
// it is compared as unsigned. A number written as 3.0 is a floating one to the JSON library and is
// refused.
Platform::Result<int> Number(const Json& object, const char* key, int least, int most)
{
    // Unsigned ones too, so that a huge one is told as it stands, never wrapped round.
    const Json* value = TRY(Field(
        object, key, [](const Json& v) { return v.is_number_integer(); }, "a whole number"));
    // Read as signed, 18446744073709551615 would turn into -1 and be reported as that.
    if (value->is_number_unsigned() && value->get<std::uint64_t>() > std::uint64_t(most))
        return Refused(std::string("its \"") + key + "\" is " + value->dump() + ", not " +
                       std::to_string(least) + " to " + std::to_string(most));
    const auto n = value->get<std::int64_t>();
    if (n < least || n > most)
        return Refused(std::string("its \"") + key + "\" is " + std::to_string(n) + ", not " +
                       std::to_string(least) + " to " + std::to_string(most));
    return int(n);
}

// A missing optional text and an empty one both come out as an empty string, which the recipe's
// optional fields take to mean "none".
Platform::Result<std::string> Text(const Json& object, const char* key, bool needed = true)
{
    const Json* value = TRY(Field(
        object, key, [](const Json& v) { return v.is_string(); }, "a text", needed));
    return value ? value->get<std::string>() : std::string();
}

// Reads one entry of "tiles". `index` counts from 0 while the messages count from 1, and Number's
// own reason is put behind the tile's number, as in: tile 3: its "base cell" is 0, not 1 to 132.
Platform::Result<RecipeTile> TileOfJson(const Json& cell, std::size_t index)
{
    const std::string which = "tile " + std::to_string(index + 1);
    if (!cell.is_object())
        return Refused(which + " is not an object");
    RecipeTile tile;
    if (cell.contains("base cell") && cell.contains("file"))
        return Refused(which + " names both a file and a base cell");
    if (cell.contains("base cell")) {
        // This bound is the largest grid's. Whether the base tileset really has that cell is known
        // only once BuildGrid has opened it.
        auto cellNumber = Number(cell, "base cell", 1, GridColumns * GridRows);
        if (!cellNumber)
            return Refused(which + ": " + cellNumber.Error().Reason);
        tile.BaseCell = cellNumber.Value() - 1;
        // A base cell carries no steps: RecipeText writes none for it, and the list is not looked
        // at here.
        return tile;
    }
    if (!cell.contains("file"))
        return Refused(which + " names neither a file nor a base cell");
    auto file = Text(cell, "file");
    if (!file || file.Value().empty())
        return Refused(which + ": its \"file\" is not the name of a file");
    tile.File = file.Value();
    // A missing list means no steps, which is how RecipeText leaves out an empty one.
    if (const auto steps = cell.find("steps"); steps != cell.end()) {
        if (!steps->is_array())
            return Refused(which + ": its \"steps\" are not a list");
        for (const Json& step : *steps) {
            // The kind is tested first because get<std::string>() throws on a value that is not a
            // string, and parsing must end in a refusal instead.
            if (!step.is_string() || !KnownStep(step.get<std::string>()))
                return Refused(which + ": " + step.dump() + " is no step this program knows");
            tile.Steps.push_back(step.get<std::string>());
        }
    }
    return tile;
}

std::string ColourText6(std::int32_t colour)
{
    return ColourText(colour);
}

// Turns "#RRGGBB" into a colour value with red in the lowest byte: "#102030" gives 0x302010. The
// form is checked in full first, as std::stoi throws when it finds no digits and accepts a sign.
Platform::Result<std::int32_t> ColourOfText(const std::string& text)
{
    if (text.size() != 7 || text[0] != '#' ||
        !std::all_of(text.begin() + 1, text.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return Refused("its \"key colour\" is not #RRGGBB");
    const std::int32_t rgb = std::stoi(text.substr(1), nullptr, 16);
    return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
}

} // namespace

std::string RecipeBeside(const std::string& tilesetPath)
{
    const std::size_t name = Platform::FileNameStart(tilesetPath);
    const std::size_t dot = tilesetPath.rfind('.');
    // A dot counts as the start of an extension only after the file name's first character. So
    // /sets.v2/grass gives /sets.v2/grass.quorvant, and .bmp gives .bmp.quorvant.
    const std::size_t end = dot != std::string::npos && dot > name ? dot : tilesetPath.size();
    return tilesetPath.substr(0, end) + ".quorvant";
}

bool IsRecipeName(const std::string& path)
{
    constexpr std::string_view ending = ".quorvant";
    // The size test comes first so that the subtraction below cannot wrap round; it also turns
    // down a path that is nothing but the ending.
    return path.size() > ending.size() &&
           Platform::SameNameIgnoringCase(
               std::string_view(path).substr(path.size() - ending.size()), ending);
}

// The outer object is put together by hand, as the library's dump would either run it all into one
// line or spread each tile over several. dump throws on text that is not UTF-8, and the caller has
// to catch that.
std::string RecipeText(const Recipe& recipe)
{
    Json head = Json::object();
    std::string text = "{\n";
    // These lines can end in a comma because "tiles" is written after them and closes the object.
    const auto line = [&text](const char* key, const Json& value, bool last = false) {
        text += "  " + Json(key).dump() + ": " + value.dump() + (last ? "\n" : ",\n");
    };
    line("format", FormatName);
    line("version", Recipe::FormatVersion);
    line("tileset", recipe.Tileset);
    // An empty base is left out rather than written as "", and ParseRecipe reads the missing field
    // back as empty, so the recipe comes back equal.
    if (!recipe.Base.empty())
        line("base", recipe.Base);
    line("columns", recipe.Columns);
    line("rows", recipe.Rows);
    if (!recipe.Palette.empty())
        line("palette", recipe.Palette);
    line("key colour", ColourText6(recipe.KeyColour));
    text += "  \"tiles\": [";
    for (std::size_t i = 0; i < recipe.Tiles.size(); ++i) {
        const RecipeTile& tile = recipe.Tiles[i];
        Json cell = Json::object();
        if (tile.BaseCell >= 0) {
            cell["base cell"] = tile.BaseCell + 1; // counted from 1, as the rip numbers tiles
        } else {
            cell["file"] = tile.File;
            if (!tile.Steps.empty())
                cell["steps"] = tile.Steps;
        }
        // The comma goes in front of each tile but the first, so none trails after the last one,
        // which JSON would not allow.
        text += (i == 0 ? "\n    " : ",\n    ") + cell.dump();
    }
    text += recipe.Tiles.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}

// Format and version are checked before the other fields, so that a recipe of another version is
// refused for its version and not for a field that changed with it.
Platform::Result<Recipe> ParseRecipe(std::string_view text)
{
    // The last argument turns exceptions off: text that is not JSON gives a discarded value,
    // tested on the next line.
    const Json json = Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return Refused("it is not a recipe (no JSON object)");
    const auto format = Text(json, "format");
    if (!format || format.Value() != FormatName)
        return Refused("it is not a Quorvant recipe (its \"format\" is not \"" +
                       std::string(FormatName) + "\")");
    // The wide range lets an unknown version through to the clearer message below.
    const int version = TRY(Number(json, "version", 0, 1 << 30));
    if (version != Recipe::FormatVersion)
        return Refused("its version " + std::to_string(version) +
                       " is not one this program knows (it knows version " +
                       std::to_string(Recipe::FormatVersion) + ")");
    Recipe recipe;
    recipe.Tileset = TRY(Text(json, "tileset"));
    if (recipe.Tileset.empty() || recipe.Tileset.back() == '/' || recipe.Tileset.back() == '\\')
        return Refused("its \"tileset\" names no file");
    recipe.Base = TRY(Text(json, "base", false));
    recipe.Columns = TRY(Number(json, "columns", 0, GridColumns));
    // At least 1, because BuildGrid divides tile numbers by the rows to find their column.
    recipe.Rows = TRY(Number(json, "rows", 1, GridRows));
    recipe.Palette = TRY(Text(json, "palette", false));
    // The inner TRY refuses a missing or non-text field, the outer one a text that is not a
    // colour.
    recipe.KeyColour = TRY(ColourOfText(TRY(Text(json, "key colour"))));
    const Json* tiles = TRY(Field(
        json, "tiles", [](const Json& v) { return v.is_array(); }, "a list"));
    // With 12 rows, 11 columns hold 132 tiles; a 133rd would have no place in the grid.
    if (int(tiles->size()) > GridColumns * recipe.Rows)
        return Refused("it has " + std::to_string(tiles->size()) + " tiles, more than " +
                       std::to_string(GridColumns * recipe.Rows) + " columns of " +
                       std::to_string(recipe.Rows) + " hold");
    for (std::size_t i = 0; i < tiles->size(); ++i) {
        RecipeTile tile = TRY(TileOfJson((*tiles)[i], i));
        // BuildGrid uses the opened base for such a tile without asking whether there is one, so
        // this check has to stay ahead of it.
        if (tile.BaseCell >= 0 && recipe.Base.empty())
            return Refused("tile " + std::to_string(i + 1) +
                           " is a cell of the base tileset, and it names none");
        recipe.Tiles.push_back(std::move(tile));
    }
    return recipe;
}

Platform::Result<Recipe> ReadRecipe(const std::string& path, Platform::FileSystem& files)
{
    std::optional<std::vector<std::uint8_t>> bytes;
    TRY(Platform::Attempt([&] { bytes = Platform::ReadSmallFile(files, path, LargestRecipe); }));
    // No bytes after a read that did not fail means the file is over the limit. The parser only
    // views the bytes; the recipe it returns holds its own strings.
    Platform::Result<Recipe> recipe =
        !bytes ? Platform::Result<Recipe>(Refused("it is larger than a recipe can be (1 MB)"))
               : ParseRecipe(
                     std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!recipe) {
        Platform::Failure failure = recipe.ReleaseError();
        // ParseRecipe sees text and no file, so its refusals get their path here.
        failure.Path = path;
        return failure;
    }
    return recipe;
}

Platform::Result<void> WriteRecipe(const std::string& path, const Recipe& recipe,
                                   Platform::FileSystem& files)
{
    std::string text;
    try {
        // The text is finished before the file is touched, so a name that cannot be written leaves
        // an earlier recipe as it was.
        text = RecipeText(recipe);
    } catch (const nlohmann::json::exception&) {
        // A name the disk gives in bytes that are no UTF-8 text, which JSON cannot hold.
        return Refused("a file it names has a name that is not UTF-8 text", path);
    }
    return WriteTextFile(path, text, files);
}

Platform::Result<void> WriteTextFile(const std::string& path, const std::string& text,
                                     Platform::FileSystem& files)
{
    return Platform::Attempt([&] {
        // The new contents take the file's place at Commit. If Write throws, Commit is not reached
        // and the old file stays.
        auto out = files.CreateReplacing(path, Platform::Durability::Synced);
        out->Write(text.data(), text.size());
        out->Commit();
    });
}

// The tiles are taken in the order in which BuildGrid lays them out again. The first tile without
// a usable origin ends the whole call, so no partial recipe is returned.
Platform::Result<Recipe> RecipeOf(const AssemblerState& state, const std::string& recipePath,
                                  const std::string& tilesetPath, const std::string& basePath)
{
    Recipe recipe;
    recipe.Tileset = Relative(tilesetPath, recipePath);
    recipe.Columns = state.Columns;
    recipe.Rows = state.Rows;
    recipe.KeyColour = state.KeyColour;
    // A palette without a known file cannot be named in a recipe, so it is left out.
    if (!state.ChosenPalette.empty() && !state.ChosenPaletteFile.empty())
        recipe.Palette = Relative(state.ChosenPaletteFile, recipePath);
    for (int i = 0; i < state.TileCount(); ++i) {
        const Image::Origin& from = TileOf(state, i).From;
        RecipeTile tile;
        // A base cell is preferred when there is a base file to cut it from; without one the tile
        // falls back to its own file, if it has any.
        if (from.BaseCell >= 0 && !basePath.empty()) {
            tile.BaseCell = from.BaseCell;
            // Set only when a base tile is met, so a grid that no longer holds one gets a recipe
            // that does not need the base file.
            recipe.Base = Relative(basePath, recipePath);
        } else if (!from.File.empty()) {
            tile.File = Relative(from.File, recipePath);
            tile.Steps = from.Steps;
        } else {
            return Refused("tile " + std::to_string(i + 1) + " came from no file it could name",
                           recipePath);
        }
        recipe.Tiles.push_back(std::move(tile));
    }
    return recipe;
}

Platform::Result<Image::ImageData> MakeFromSource(const std::string& path,
                                                  const std::vector<std::string>& steps,
                                                  Platform::FileSystem& files)
{
    Image::ImageData tile;
    TRY(Image::ReadBitmap(path, tile, files, Platform::RunStraight));
    // Checked before the steps, so that they work on pixels and a palette of the expected size.
    if (!IsTile(tile))
        return Platform::Failure(Kind::NotATile, "is no 96 x 72 tile of 8 or 24 bits", path);
    // The order counts: a key step looks at the first pixel, and a flip or mirror before it puts
    // another one there.
    for (const std::string& step : steps)
        DoStep(step, tile);
    // Set last, replacing what the steps left: ApplyKeyColour adds its own entry to From.Steps,
    // and keeping that would list a key step twice.
    tile.From = Image::Origin{path, steps, -1};
    return tile;
}

std::string RecipeFilePath(const std::string& recipePath, const std::string& file)
{
    // The usual name, a plain path down from the recipe's folder, is joined as it is: a recipe
    // of many tiles is read for little more than its files.
    const std::size_t folderEnd = Platform::FileNameStart(recipePath);
    // The slashes put round `file` let one search find "." and ".." at the start, middle or end:
    // ../a.bmp is searched as /../a.bmp/, while a..b.bmp does not match.
    const bool plain = !file.empty() && file.front() != '/' && folderEnd > 0 &&
                       file.find(':') == std::string::npos &&
                       file.find('\\') == std::string::npos &&
                       ("/" + file + "/").find("/./") == std::string::npos &&
                       ("/" + file + "/").find("/../") == std::string::npos;
    if (plain) {
        std::string joined = recipePath.substr(0, folderEnd) + file;
#ifdef _WIN32
        // Only the part that came from the recipe is changed; the folder stays as the caller wrote
        // it.
        std::replace(joined.begin() + std::ptrdiff_t(folderEnd), joined.end(), '/', '\\');
#endif
        return joined;
    }
    const std::filesystem::path named = PathOf(file);
    // An absolute name stands for itself, and without a recipe path there is no folder to join it
    // to.
    if (named.is_absolute() || recipePath.empty())
        return Utf8(named.lexically_normal().make_preferred().u8string());
    const std::filesystem::path folder = PathOf(recipePath).parent_path();
    // For /sets/r.quorvant and ../tiles/x.bmp this gives /tiles/x.bmp.
    return Utf8((folder / named).lexically_normal().make_preferred().u8string());
}

Platform::Result<AssemblerState> BuildGrid(const Recipe& recipe, const std::string& recipePath,
                                           Platform::FileSystem& files,
                                           std::vector<std::string>* unread)
{
    AssemblerState state;
    state.Rows = std::int16_t(recipe.Rows);
    state.Columns = recipe.Columns;
    state.KeyColour = recipe.KeyColour;
    std::optional<OpenedTileset> base;
    Image::ImageData picture; // the base tileset, whose cells are cut by their number
    if (!recipe.Base.empty()) {
        // A base that cannot be read or opened fails the whole build, even with `unread`, which
        // covers single source files only.
        const std::string path = RecipeFilePath(recipePath, recipe.Base);
        TRY(Image::ReadBitmap(path, picture, files, Platform::RunStraight));
        Platform::Result<OpenedTileset> opened = OpenTileset(picture);
        if (!opened) {
            Platform::Failure failure = opened.ReleaseError();
            failure.Path = path;
            return failure;
        }
        base = opened.ReleaseValue();
        state.OpenedPalette = base->Palette;
        state.OpenedFill = base->FreeCellIndex;
    }
    // The tileset the recipe makes stands in for a source that cannot be read, when asked.
    std::optional<Image::ImageData> made;
    // The made tileset is read once, at the first tile that needs it. A failed read leaves an
    // empty image behind, whose bit count is not 8, so later calls give up without reading again.
    const auto cellOfMade = [&](std::size_t i) -> std::optional<Image::ImageData> {
        if (!made) {
            made.emplace();
            if (!Image::ReadBitmap(RecipeFilePath(recipePath, recipe.Tileset), *made, files,
                                   Platform::RunStraight) ||
                made->BitCount != 8)
                *made = Image::ImageData{};
        }
        // Tiles run down the columns: with 12 rows, index 25 is column 2, row 1. The picture must
        // then be at least 288 pixels wide and 144 high.
        const int column = int(i) / recipe.Rows, row = int(i) % recipe.Rows;
        if (made->BitCount != 8 || (column + 1) * Image::TileWidth > made->Width ||
            (row + 1) * Image::TileHeight > made->Height)
            return std::nullopt;
        Image::ImageData tile;
        tile.Width = Image::TileWidth;
        tile.Height = Image::TileHeight;
        tile.BitCount = 8;
        tile.Palette = made->Palette;
        tile.Pixels.resize(std::size_t(Image::TileWidth) * Image::TileHeight);
        Image::CutTile(*made, column, row, tile);
        return tile;
    };
    std::vector<Image::ImageData> tiles;
    for (std::size_t i = 0; i < recipe.Tiles.size(); ++i) {
        const RecipeTile& cell = recipe.Tiles[i];
        if (cell.BaseCell >= 0) {
            // Blank cells after its last tile are cells too: a tile saved there is one.
            const int cells = base->Columns * base->Rows;
            // ParseRecipe only held the number to the largest grid; this holds it to the base
            // tileset actually opened.
            if (cell.BaseCell >= cells)
                return Refused("tile " + std::to_string(i + 1) + " is cell " +
                                   std::to_string(cell.BaseCell + 1) +
                                   " of the base tileset, which has " + std::to_string(cells),
                               recipePath);
            if (cell.BaseCell < int(base->Tiles.size())) {
                tiles.push_back(base->Tiles[std::size_t(cell.BaseCell)]);
                continue;
            }
            // The first tile is copied for its size, bit depth and palette; its pixels are then
            // replaced by those of the wanted cell.
            Image::ImageData tile = base->Tiles.front();
            Image::CutTile(picture, cell.BaseCell / base->Rows, cell.BaseCell % base->Rows, tile);
            tile.From.BaseCell = cell.BaseCell;
            tiles.push_back(std::move(tile));
            continue;
        }
        const std::string path = RecipeFilePath(recipePath, cell.File);
        Platform::Result<Image::ImageData> tile = MakeFromSource(path, cell.Steps, files);
        // Any failure of the source may be replaced, a file that is no tile included. If the made
        // tileset has no such cell either, the source's own failure is returned below.
        if (!tile && unread) {
            if (std::optional<Image::ImageData> kept = cellOfMade(i)) {
                unread->push_back(path);
                // Still its source's tile: a recipe saved again names it, and its file, back,
                // makes it again.
                kept->From = Image::Origin{path, cell.Steps, -1};
                tiles.push_back(std::move(*kept));
                continue;
            }
        }
        if (!tile)
            return tile.ReleaseError();
        tiles.push_back(tile.ReleaseValue());
    }
    SetTiles(state, std::move(tiles));
    // The same choice TilesetDocument::Open makes; an empty grid keeps its background unset.
    if (!state.Empty())
        state.ZoomBackground = state.KeyColour;
    if (!recipe.Palette.empty()) {
        const std::string path = RecipeFilePath(recipePath, recipe.Palette);
        state.ChosenPalette = Image::FullPalette(
            TRY(Image::ReadPaletteOrPicture(path, files, Platform::RunStraight)));
        state.ChosenPaletteName = path.substr(Platform::FileNameStart(path));
        // Kept along with the colours because RecipeOf names the palette by this path when the
        // grid is saved again.
        state.ChosenPaletteFile = path;
    }
    return state;
}

} // namespace Assembler

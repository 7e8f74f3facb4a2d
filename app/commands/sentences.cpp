/*
 * Puts counts, grid places and survey results into the sentences the windows show. Each function
 * builds its text from its arguments alone, so the same facts give the same words. Tiles are
 * numbered from 0 in the code and from 1 in the text, while a report line keeps the 0-based
 * numbers for the selection a click makes. Places run down each column, so dividing a tile's index
 * by the number of rows gives its column and the remainder gives its row.
 */
#include "app/commands/sentences.h"

#include <algorithm>

#include "image/colour.h"
#include "image/image_data.h"

namespace Commands {

std::string PlainNumber(std::int64_t number)
{
    return std::to_string(number);
}

std::string Counted(std::int64_t count, std::string_view one, std::string_view many,
                    const NumberText& number)
{
    // Only a count of exactly 1 takes `one`, so 0 reads "0 tiles". `number` writes the figure
    // alone and has no say in the choice of word.
    return number(count) + " " + std::string(count == 1 ? one : many);
}

Report ColoursReport(const Assembler::AssemblerState& grid, const Image::ImageData& saved,
                     const Assembler::ComposeReport& report,
                     const std::vector<Assembler::TileChange>& changes, const std::string& palette,
                     const NumberText& number)
{
    if (grid.Empty())
        return {"No tiles to save.", {}};
    const Assembler::ColourUse use = Assembler::ReportColours(saved, &grid);
    Report words{"The tileset uses " + std::to_string(use.EntriesUsed) + " of the 256 entries of " +
                     palette + ". " + Assembler::DescribeSavedColours(report),
                 {}};
    std::vector<ReportLine>& lines = words.Lines;
    lines.push_back(
        {changes.empty() ? "The save changes no tile." : "What the save changes, the most first:",
         {},
         true});
    // The changes are listed in the order they come in; nothing here sorts them, so the heading's
    // "the most first" rests on the caller.
    for (const Assembler::TileChange& change : changes)
        lines.push_back({Assembler::DescribeChange(change), {change.Tile}});
    if (!use.NotHeld.empty())
        lines.push_back({"Colours the palette does not hold exactly:", {}, true});
    for (const auto& strangers : use.NotHeld) {
        std::string text = "tile " + std::to_string(strangers.Tile + 1) + " brings " +
                           Counted(std::int64_t(strangers.Colours.size()), "colour", "colours") +
                           ": ";
        // The first few, enough to know them by.
        const std::size_t shown = std::min<std::size_t>(strangers.Colours.size(), 6);
        for (std::size_t i = 0; i < shown; ++i)
            text += (i ? ", " : "") + Assembler::ColourText(strangers.Colours[i]);
        // Eight colours give six names and then ", ..."; exactly six are all named with nothing
        // after them.
        if (shown < strangers.Colours.size())
            text += ", ...";
        lines.push_back({text, {strangers.Tile}});
    }
    lines.push_back({"Pixels of each palette entry:", {}, true});
    // Entries without a pixel get no line. The palette is read only for entries in use, so
    // `saved.Palette` has to reach at least as far as the highest of them.
    for (int i = 0; i < Image::PaletteEntries; ++i)
        if (const std::int64_t n = use.PixelsOfEntry[std::size_t(i)])
            lines.push_back(
                {"entry " + std::to_string(i) + " " +
                     Assembler::ColourText(
                         Image::Colour::FromQuad(saved.Palette[std::size_t(i)]).Value()) +
                     ": " + Counted(n, "pixel", "pixels", number),
                 {}});
    return words;
}

Report DuplicatesReport(const std::vector<Assembler::Duplicate>& found)
{
    Report words;
    words.Summary = found.empty()
                        ? "No tile is the same as another, nor the same mirrored or flipped."
                        : Counted(std::int64_t(found.size()), "tile is", "tiles are") +
                              " the same as another. A click selects both; nothing is removed.";
    for (const Assembler::Duplicate& duplicate : found)
        words.Lines.push_back(
            {Assembler::DescribeDuplicate(duplicate), {duplicate.Tile, duplicate.Original}});
    return words;
}

// Index 12 with 10 rows gives 12 / 10 = 1 and 12 % 10 = 2, written "tile 13 (column 2, row 3)".
// `rows` divides, so it must not be 0.
std::string TilePlace(int index, int rows)
{
    return "tile " + std::to_string(index + 1) + " (column " + std::to_string(index / rows + 1) +
           ", row " + std::to_string(index % rows + 1) + ")";
}

std::array<std::optional<int>, 9> Neighbours(int index, int columns, int rows, int count)
{
    std::array<std::optional<int>, 9> around;
    // This also keeps `rows` from being 0 in the divisions below.
    if (index < 0 || rows <= 0 || index >= std::min(count, columns * rows))
        return around;
    for (int i = 0; i < 9; ++i) {
        // `i % 3 - 1` steps the column and `i / 3 - 1` the row, so i = 4 is the tile itself and i
        // = 1 the one above it. For tile 12 with 3 columns of 10 rows, i = 5 gives column 2, row
        // 2, which is tile 22.
        const int c = index / rows + i % 3 - 1;
        const int r = index % rows + i / 3 - 1;
        const int cell = c * rows + r;
        // Column and row are tested apart from `cell`: above the top row the sum alone would give
        // the bottom tile of the column before. `cell < count` leaves out the unfilled end of the
        // last column.
        if (c >= 0 && r >= 0 && c < columns && r < rows && cell < count)
            around[std::size_t(i)] = cell;
    }
    return around;
}

std::string AssemblerStatus(const AssemblerFacts& facts)
{
    const std::string dot(StatusDot);
    std::string text = facts.TilesetName.empty() ? "new tileset" : facts.TilesetName;
    if (facts.Modified)
        text += " *";
    text += dot + Counted(facts.Tiles, "tile", "tiles");
    // A single selected tile gets no count, as its place, added next, says enough. That place
    // needs `Rows` above 0.
    if (facts.SelectedCount > 1)
        text += dot + std::to_string(facts.SelectedCount) + " tiles selected";
    if (facts.Selected)
        text += dot + TilePlace(*facts.Selected, facts.Rows);
    // Right after the tiles: what the user can act on.
    if (facts.NewerSources > 0)
        text += dot +
                Counted(facts.NewerSources, "tile has a newer source", "tiles have newer sources");
    if (facts.GoneSources > 0)
        text +=
            dot + Counted(facts.GoneSources, "tile's source is gone", "tiles' sources are gone");
    if (facts.Magnification > 1)
        text += dot + "zoom " + std::to_string(facts.Magnification) + " x";
    if (!facts.PaletteName.empty())
        text += dot + "palette " + facts.PaletteName;
    if (!facts.SavesTo.empty())
        text += dot + "Save writes " + facts.SavesTo;
    if (!facts.SavedColours.empty())
        text += dot + facts.SavedColours;
    return text;
}

std::string RipperStatus(const std::string& name, int width, int height)
{
    const std::string dot(StatusDot);
    std::string text = name + dot + std::to_string(width) + " x " + std::to_string(height);
    if (width % Image::TileWidth == 0 && height % Image::TileHeight == 0) {
        const int columns = width / Image::TileWidth;
        const int rows = height / Image::TileHeight;
        // Widened before multiplying, so the product of columns and rows is not limited to the
        // range of int.
        text += dot + Counted(std::int64_t(columns) * rows, "tile", "tiles") + ", " +
                Counted(columns, "column", "columns") + " of " + std::to_string(rows);
    }
    return text;
}

std::string GoneSentence(const std::string& file)
{
    return file + " is gone: nothing to show.";
}

std::string ComparisonStatus(int differences, bool sizeDiffers, const std::string& name)
{
    const std::string tiles = Counted(differences, "tile differs", "tiles differ");
    // Tested before the count, so pictures of different sizes with no differing tile are not
    // called the same.
    if (sizeDiffers)
        return tiles + " from " + name +
               ", and so does the picture's size or what lies outside the tiles";
    if (differences == 0)
        return "the same tiles as " + name;
    return tiles + " from " + name;
}

} // namespace Commands

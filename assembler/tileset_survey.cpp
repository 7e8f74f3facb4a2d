/*
 * Turns tileset pictures and grids into plain colour values and answers questions about them:
 * which tiles repeat, where a tile went, what a save alters, which palette entries are used. Cells
 * are cut out by CellPixels, so an 8-bit and a 24-bit tile can be compared directly, whatever the
 * order of their palettes. The searches look tiles up by Hash and confirm with a whole comparison;
 * the reports on a save or a palette read the pixels in place instead. Tiles are numbered from 0
 * down each column throughout, and only the functions that make text add 1. The functions keep
 * nothing between calls.
 */
#include "assembler/tileset_survey.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "assembler/composition.h"
#include "assembler/grid_edit.h"
#include "image/bmp_file.h"
#include "image/colour.h"
#include "image/tile_image.h"

namespace Assembler {

// The caller sees to it that the picture is 8- or 24-bit and that (x, y) lies inside it; neither
// is checked here. Rows are stepped by the stride, not the width, because a row may end in padding
// bytes.
std::int32_t ColourAt(const Image::ImageData& picture, int x, int y)
{
    const std::size_t stride = std::size_t(Image::RowStride(picture, picture.BitCount));
    const std::size_t bytes = picture.BitCount == 24 ? 3 : 1;
    return Image::PixelColour(picture, std::size_t(y) * stride + std::size_t(x) * bytes);
}

// An 8-bit cell is read through the palette and any other depth is taken as three bytes a pixel,
// so callers must rule out other depths first, as TilesOfPicture does. The cell's bounds are not
// checked either.
TilePixels CellPixels(const Image::ImageData& picture, int column, int row)
{
    TilePixels pixels(std::size_t(Image::TileWidth) * Image::TileHeight);
    const std::size_t stride = std::size_t(Image::RowStride(picture, picture.BitCount));
    // The palette is looked up once for the cell, then each pixel byte is an index into it. The
    // column offset is in bytes: 96 a cell here, 288 in the 24-bit branch.
    if (picture.BitCount == 8) {
        const auto colours = Image::PaletteColours(picture);
        for (int y = 0; y < Image::TileHeight; ++y) {
            const std::uint8_t* from =
                picture.Pixels.data() +
                (std::size_t(row) * Image::TileHeight + std::size_t(y)) * stride +
                std::size_t(column) * Image::TileWidth;
            for (int x = 0; x < Image::TileWidth; ++x)
                pixels[std::size_t(y) * Image::TileWidth + std::size_t(x)] = colours[from[x]];
        }
    } else {
        for (int y = 0; y < Image::TileHeight; ++y) {
            const std::uint8_t* from =
                picture.Pixels.data() +
                (std::size_t(row) * Image::TileHeight + std::size_t(y)) * stride +
                std::size_t(column) * Image::TileWidth * 3;
            for (int x = 0; x < Image::TileWidth; ++x)
                pixels[std::size_t(y) * Image::TileWidth + std::size_t(x)] =
                    Image::Colour::FromBgr(from + 3 * x).Value();
        }
    }
    return pixels;
}

// Integer division drops the part cells: 200 x 150 pixels give 2 columns and 2 rows, so 4. A depth
// that CellPixels cannot read counts as 0 cells, so a loop over the count never reaches it.
int WholeCells(const Image::ImageData& picture)
{
    if (picture.BitCount != 8 && picture.BitCount != 24)
        return 0;
    return (picture.Width / Image::TileWidth) * (picture.Height / Image::TileHeight);
}

// With 10 rows, index 23 is column 23 / 10 = 2 and row 23 % 10 = 3. The picture must be at least
// one cell high, as the row count is the divisor, and the index must be below WholeCells.
TilePixels NumberedTile(const Image::ImageData& picture, int index)
{
    const int rows = picture.Height / Image::TileHeight;
    return CellPixels(picture, index / rows, index % rows);
}

std::vector<TilePixels> TilesOfPicture(const Image::ImageData& picture)
{
    std::vector<TilePixels> tiles;
    if (picture.BitCount != 8 && picture.BitCount != 24)
        return tiles;
    // Columns are the outer loop so that a tile's place in the result is the index NumberedTile
    // takes for the same cell.
    for (int c = 0; c < picture.Width / Image::TileWidth; ++c)
        for (int r = 0; r < picture.Height / Image::TileHeight; ++r)
            tiles.push_back(CellPixels(picture, c, r));
    return tiles;
}

std::vector<TilePixels> TilesOfGrid(const AssemblerState& state)
{
    std::vector<TilePixels> tiles;
    // Each tile of the grid is a picture of its own, so its only cell is (0, 0).
    for (int i = 0; i < state.TileCount(); ++i)
        tiles.push_back(CellPixels(TileOf(state, i), 0, 0));
    return tiles;
}

namespace {

// Builds the copy by asking, for each target pixel, where it comes from: mirrored, column 0 reads
// column 95; flipped, row 0 reads row 71. Both together are a half turn, and every one of these
// turns applied twice gives the tile back.
TilePixels Turned(const TilePixels& tile, Turn how)
{
    if (how == Turn::Same)
        return tile;
    const bool mirror = how == Turn::Mirrored || how == Turn::MirroredAndFlipped;
    const bool flip = how == Turn::Flipped || how == Turn::MirroredAndFlipped;
    TilePixels turned(tile.size());
    for (int y = 0; y < Image::TileHeight; ++y) {
        const std::size_t from =
            std::size_t(flip ? Image::TileHeight - 1 - y : y) * Image::TileWidth;
        const std::size_t to = std::size_t(y) * Image::TileWidth;
        for (int x = 0; x < Image::TileWidth; ++x)
            turned[to + std::size_t(x)] =
                tile[from + std::size_t(mirror ? Image::TileWidth - 1 - x : x)];
    }
    return turned;
}

// The colour values of `tile` read in the order of its turn `how`, so that no turned copy is
// made for it, mixed in four lanes by the sequence's place (FNV-1a each, then joined), which a
// processor runs side by side; tiles whose hashes meet are compared whole.
std::uint64_t Hash(const TilePixels& tile, Turn how = Turn::Same)
{
    // The walk must visit pixels in just the order Turned would lay them out, so that Hash(tile,
    // how) equals Hash(Turned(tile, how)). The searches rely on this; change one and the other
    // must follow, or turned tiles are missed.
    const bool mirror = how == Turn::Mirrored || how == Turn::MirroredAndFlipped;
    const bool flip = how == Turn::Flipped || how == Turn::MirroredAndFlipped;
    constexpr std::uint64_t prime = 1099511628211ull;
    // The lanes start from different values, so the same four colours in another order within a
    // group do not simply trade lanes and cancel out in the join.
    std::uint64_t lanes[4] = {14695981039346656037ull, 1, 2, 3};
    for (int y = 0; y < Image::TileHeight; ++y) {
        const std::int32_t* row =
            tile.data() + std::size_t(flip ? Image::TileHeight - 1 - y : y) * Image::TileWidth;
        // 96 pixels a row: whole groups of four.
        for (int x = 0; x < Image::TileWidth; x += 4)
            for (int lane = 0; lane < 4; ++lane) {
                // Mirrored, the first group feeds columns 95, 94, 93 and 92 to lanes 0 to 3. The
                // cast to unsigned keeps a negative value from being sign-extended over the upper
                // half of the lane.
                lanes[lane] ^=
                    std::uint32_t(row[mirror ? Image::TileWidth - 1 - x - lane : x + lane]);
                lanes[lane] *= prime;
            }
    }
    // The multiplications bind tighter than the exclusive ors, so each lane is mixed in after the
    // earlier ones are multiplied, and the result depends on the order of the lanes.
    return ((lanes[0] * prime ^ lanes[1]) * prime ^ lanes[2]) * prime ^ lanes[3];
}

// Only exactly 1 takes the singular: "0 levels", "1 level", "2 levels".
std::string Plural(std::int64_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

bool IsBlank(const TilePixels& tile, std::int32_t colour)
{
    return std::all_of(tile.begin(), tile.end(), [colour](std::int32_t c) { return c == colour; });
}

// Hands the tiles to the search below one at a time; each call copies the tile it returns.
std::vector<Duplicate> FindDuplicates(const std::vector<TilePixels>& tiles,
                                      std::optional<std::int32_t> blank)
{
    return FindDuplicates(
        int(tiles.size()), [&tiles](int i) { return tiles[std::size_t(i)]; }, blank);
}

// Keeps only tiles that repeat nothing in `originals`, so no two of them are the same tile in any
// turn, and a reported original is never a duplicate itself. `tileAt` may be called again for an
// earlier number and must then give the same pixels.
std::vector<Duplicate> FindDuplicates(int count, const std::function<TilePixels(int)>& tileAt,
                                      std::optional<std::int32_t> blank)
{
    std::vector<Duplicate> found;
    std::unordered_multimap<std::uint64_t, int> originals; // by the hash of the tile as it is
    for (int i = 0; i < count; ++i) {
        const TilePixels tile = tileAt(i);
        // A blank tile is left out on both sides: it is not reported, and it is not entered as an
        // original for later tiles to match.
        if (blank && IsBlank(tile, *blank))
            continue;
        // Mirror and Flip each undo themselves: a tile is an original turned when it turned
        // the same way is that original.
        const std::uint64_t plain = Hash(tile);
        bool matched = false;
        // The order decides what is reported for a tile that fits in several turns: one that is
        // its own mirror image is named as the same, not as mirrored.
        for (const Turn how :
             {Turn::Same, Turn::Mirrored, Turn::Flipped, Turn::MirroredAndFlipped}) {
            const auto [first, last] =
                originals.equal_range(how == Turn::Same ? plain : Hash(tile, how));
            if (first == last)
                continue;
            const TilePixels turned = Turned(tile, how);
            int earliest = -1;
            // Equal hashes do not prove equal tiles, so each candidate is fetched and compared in
            // full before it counts.
            for (auto at = first; at != last; ++at)
                if ((earliest < 0 || at->second < earliest) && tileAt(at->second) == turned)
                    earliest = at->second;
            if (earliest >= 0) {
                found.push_back({i, earliest, how});
                matched = true;
                break;
            }
        }
        // A duplicate is not entered. If tile 0 is A and tiles 1 and 2 are both A mirrored, tile 2
        // is reported as tile 0 mirrored, not as the same as tile 1.
        if (!matched)
            originals.emplace(plain, i);
    }
    return found;
}

// Hashes each tile of the second tileset as it stands, then looks up each tile of the first in its
// four turns. `afterAt` is called again to confirm a match, so it must give the same pixels each
// time.
std::vector<Renumbered> Renumber(int beforeCount, const std::function<TilePixels(int)>& beforeAt,
                                 int afterCount, const std::function<TilePixels(int)>& afterAt)
{
    std::unordered_multimap<std::uint64_t, int> now;
    // Unlike in FindDuplicates, repeated tiles are all entered here, so one hash can lead to
    // several equal tiles.
    for (int i = 0; i < afterCount; ++i)
        now.emplace(Hash(afterAt(i)), i);
    std::vector<Renumbered> found;
    for (int i = 0; i < beforeCount; ++i) {
        const TilePixels tile = beforeAt(i);
        Renumbered where{i, std::nullopt, Turn::Same};
        // A tile turned is the one it is now turned back: Mirror and Flip undo themselves.
        for (const Turn how :
             {Turn::Same, Turn::Mirrored, Turn::Flipped, Turn::MirroredAndFlipped}) {
            const auto [first, last] = now.equal_range(Hash(tile, how));
            if (first == last)
                continue;
            const TilePixels turned = Turned(tile, how);
            // The map promises no order among equal hashes, so the smallest number is sought.
            // `where.Now` is still empty when a turn begins, because a match ends the loop over
            // the turns.
            for (auto at = first; at != last; ++at)
                if ((!where.Now || at->second < *where.Now) && afterAt(at->second) == turned)
                    where = {i, at->second, how};
            // An earlier turn wins over a smaller number: a tile found as it is at 7 and mirrored
            // at 2 is given as 7.
            if (where.Now)
                break;
        }
        // A row goes in even when nothing matched, with `Now` empty, so row i of the table is
        // about tile i.
        found.push_back(where);
    }
    return found;
}

// A tile 3 now found mirrored at 7 becomes the columns 4, 8 and "mirrored". A missing tile gets
// "gone" and an empty third column, so each line keeps three columns.
std::string RenumberingText(const std::vector<Renumbered>& table)
{
    std::string text = "old\tnew\tturned\n";
    for (const Renumbered& row : table)
        text += std::to_string(row.Tile + 1) + "\t" +
                (row.Now ? std::to_string(*row.Now + 1) + "\t" + TurnText(row.How) : "gone\t") +
                "\n";
    return text;
}

std::string TurnText(Turn how)
{
    // Indexed by the value of Turn, so the words must stay in the order of the enum; the table in
    // DescribeDuplicate depends on it in the same way.
    static const char* const turns[] = {"as it is", "mirrored", "flipped", "mirrored and flipped"};
    return turns[int(how)];
}

std::string DescribeDuplicate(const Duplicate& duplicate)
{
    // Each phrase brings its own leading space, so a plain repeat ends right after the number.
    static const char* const turns[] = {"", " mirrored", " flipped", " mirrored and flipped"};
    return "tile " + std::to_string(duplicate.Tile + 1) + " is tile " +
           std::to_string(duplicate.Original + 1) + turns[int(duplicate.How)];
}

namespace {

// Calls `each(p, own, saved)` for every pixel p of tile `index`: its colour in the grid and in
// `composed`, read in place.
template<typename Each>
void EachPixelOfTile(const AssemblerState& state, const Image::ImageData& composed, int index,
                     Each each)
{
    // `index` must be a tile of the grid and `composed` an 8-bit picture laid out with the grid's
    // number of rows; ChangedPixels and ChangesByTile check the range and the depth before they
    // call.
    const Image::ImageData& tile = TileOf(state, index);
    const auto saved = Image::PaletteColours(composed);
    const auto own = Image::PaletteColours(tile);
    const std::size_t stride = std::size_t(Image::RowStride(composed, 8));
    // With 10 rows, tile 23 stands in column 2, row 3, so its corner in the composed picture is at
    // x = 192, y = 216.
    const std::size_t left = std::size_t(index / state.Rows) * Image::TileWidth;
    const std::size_t top = std::size_t(index % state.Rows) * Image::TileHeight;
    for (int y = 0; y < Image::TileHeight; ++y) {
        const std::uint8_t* out = composed.Pixels.data() + (top + std::size_t(y)) * stride + left;
        // Serves both as the number handed to `each` and as the offset into the tile. That needs
        // tile rows without padding, which 96 or 288 bytes allow, both being multiples of four;
        // the composed picture is stepped by its stride.
        const std::size_t p = std::size_t(y) * Image::TileWidth;
        if (tile.BitCount == 8) {
            const std::uint8_t* in = tile.Pixels.data() + p;
            for (int x = 0; x < Image::TileWidth; ++x)
                each(p + std::size_t(x), own[in[x]], saved[out[x]]);
        } else {
            const std::uint8_t* in = tile.Pixels.data() + p * 3;
            for (int x = 0; x < Image::TileWidth; ++x)
                each(p + std::size_t(x), Image::Colour::FromBgr(in + 3 * x).Value(), saved[out[x]]);
        }
    }
}

} // namespace

std::vector<std::uint8_t> ChangedPixels(const AssemblerState& state,
                                        const Image::ImageData& composed, int index)
{
    std::vector<std::uint8_t> changed(std::size_t(Image::TileWidth) * Image::TileHeight, 0);
    // An index out of range or a picture of another depth gives the same answer as an unchanged
    // tile: all zeros, at full length, so the caller can index it either way.
    if (index < 0 || index >= state.TileCount() || composed.BitCount != 8)
        return changed;
    EachPixelOfTile(state, composed, index,
                    [&changed](std::size_t p, std::int32_t own, std::int32_t saved) {
                        changed[p] = own != saved;
                    });
    return changed;
}

std::vector<TileChange> ChangesByTile(const AssemblerState& state, const Image::ImageData& composed)
{
    std::vector<TileChange> changes;
    if (composed.BitCount != 8)
        return changes;
    for (int i = 0; i < state.TileCount(); ++i) {
        TileChange change{i, 0, 0};
        // Colours are compared, not palette entries, so a pixel that moved to another entry of the
        // same colour is no change.
        EachPixelOfTile(
            state, composed, i, [&change](std::size_t, std::int32_t own, std::int32_t saved) {
                if (own != saved) {
                    ++change.Pixels;
                    change.LargestLevels = std::max(change.LargestLevels,
                                                    LevelsApart(Image::Colour::FromValue(own),
                                                                Image::Colour::FromValue(saved)));
                }
            });
        if (change.Pixels > 0)
            changes.push_back(change);
    }
    // Tiles were added in ascending order and the sort is stable, so full ties stay in tile order.
    // Tiles with 5 pixels by 3 levels, 9 by 1 and 5 by 8 come out as the second, the third, the
    // first.
    std::stable_sort(changes.begin(), changes.end(), [](const TileChange& a, const TileChange& b) {
        return a.Pixels != b.Pixels ? a.Pixels > b.Pixels : a.LargestLevels > b.LargestLevels;
    });
    return changes;
}

std::string DescribeChange(const TileChange& change)
{
    return "tile " + std::to_string(change.Tile + 1) + ": " +
           Plural(change.Pixels, "pixel changes", "pixels change") + ", the largest change " +
           Plural(change.LargestLevels, "level", "levels");
}

namespace {

// Colour values in ascending order, each once. Put in place a byte at a time, in three passes
// that compare nothing: a tile on a palette of its own brings up to 256 colours the picture's
// palette lacks, and sorting those by comparisons took the most of the report's time.
void SortColours(std::vector<std::int32_t>& colours)
{
    if (colours.size() <= 32) { // a few: comparisons are cheaper than three passes
        std::sort(colours.begin(), colours.end());
    } else {
        std::vector<std::int32_t> placed(colours.size());
        // Goes from the lowest byte to the highest, each pass keeping the order of the one before
        // among equal bytes. Only the low 24 bits are looked at, so the values must be plain
        // colours from 0 to 0xFFFFFF.
        for (int shift = 0; shift < 24; shift += 8) {
            const auto digit = [shift](std::int32_t colour) {
                return (std::uint32_t(colour) >> shift) & 0xFF;
            };
            // Each byte value is counted one place up, so that after the sums start[d] is how many
            // colours have a smaller byte. For the bytes 2, 0, 2 the 0 goes to place 0 and the 2s
            // to places 1 and 2.
            std::array<std::size_t, 257> start{};
            for (const std::int32_t colour : colours)
                ++start[digit(colour) + 1];
            for (std::size_t d = 1; d < start.size(); ++d)
                start[d] += start[d - 1];
            // Walking forwards and moving the start on after each colour is what keeps equal bytes
            // in order; without that the earlier passes would be lost.
            for (const std::int32_t colour : colours)
                placed[start[digit(colour)]++] = colour;
            colours.swap(placed);
        }
    }
    // Only neighbours are compared when repeats are dropped, so this must come after the sorting.
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
}

} // namespace

// A picture that is not 8-bit gives an empty report, even with a grid. The entries are counted
// first, then each tile of the grid is checked against the colours of the palette.
ColourUse ReportColours(const Image::ImageData& picture, const AssemblerState* grid)
{
    ColourUse use;
    if (picture.BitCount != 8)
        return use;
    const std::size_t stride = std::size_t(Image::RowStride(picture, 8));
    // Counted in four tables of the function's own, which no byte read can alias: neighbouring
    // pixels mostly share an entry, and one table would make each count wait for the one before.
    std::array<std::array<std::int64_t, Image::PaletteEntries>, 4> counts{};
    for (int y = 0; y < picture.Height; ++y) {
        const std::uint8_t* row = picture.Pixels.data() + std::size_t(y) * stride;
        int x = 0;
        // A row 10 pixels wide is counted as two groups of four, and the loop after it puts the
        // last 2 in the first table. The tables are added up afterwards, so which one a pixel
        // lands in does not matter.
        for (; x + 4 <= picture.Width; x += 4) {
            ++counts[0][row[x]];
            ++counts[1][row[x + 1]];
            ++counts[2][row[x + 2]];
            ++counts[3][row[x + 3]];
        }
        for (; x < picture.Width; ++x)
            ++counts[0][row[x]];
    }
    for (std::size_t e = 0; e < Image::PaletteEntries; ++e)
        use.PixelsOfEntry[e] = counts[0][e] + counts[1][e] + counts[2][e] + counts[3][e];
    use.EntriesUsed = int(std::count_if(use.PixelsOfEntry.begin(), use.PixelsOfEntry.end(),
                                        [](std::int64_t n) { return n > 0; }));
    if (!grid)
        return use;
    // The palette's colours in a small table of open addressing, four times their number, that
    // stays in the processor's cache: a lookup is a probe or two.
    constexpr std::size_t size = 1024;
    std::array<std::int32_t, size> held;
    // -1 marks a free slot; it can't be mistaken for a colour, as colour values are not negative.
    held.fill(-1);
    const auto slot = [](std::int32_t colour) {
        // The shift leaves the top 10 bits of the 32-bit product, 0 to 1023, so it has to change
        // together with `size`.
        return std::size_t((std::uint32_t(colour) * 2654435761u) >> 22);
    };
    for (const std::int32_t colour : Image::PaletteColours(picture)) {
        std::size_t at = slot(colour);
        // A taken slot sends the colour on to the next, wrapping at the end through the mask,
        // which needs `size` to be a power of two. A colour the palette holds twice stops at its
        // own slot and is stored once.
        while (held[at] != -1 && held[at] != colour)
            at = (at + 1) & (size - 1);
        held[at] = colour;
    }
    const auto holds = [&](std::int32_t colour) {
        // Ends without a count because at most 256 of the 1024 slots are filled, so a free one is
        // always met.
        for (std::size_t at = slot(colour);; at = (at + 1) & (size - 1)) {
            if (held[at] == colour)
                return true;
            if (held[at] == -1)
                return false;
        }
    };
    for (int i = 0; i < grid->TileCount(); ++i) {
        const Image::ImageData& tile = TileOf(*grid, i);
        std::vector<std::int32_t> strangers;
        if (tile.BitCount == 8) {
            // The entries its pixels use, then their colours: 256 lookups at most.
            std::array<bool, Image::PaletteEntries> used{};
            for (const std::uint8_t index : tile.Pixels)
                used[index] = true;
            const auto colours = Image::PaletteColours(tile);
            for (int e = 0; e < Image::PaletteEntries; ++e)
                if (used[std::size_t(e)] && !holds(colours[std::size_t(e)]))
                    strangers.push_back(colours[std::size_t(e)]);
        } else {
            // Starts at a value no pixel has, so the first pixel is always looked up.
            std::int32_t last = -1; // neighbouring pixels mostly share a colour
            // The tile's bytes are read as unbroken groups of three, and the bound p + 2 keeps a
            // whole group inside the buffer.
            for (std::size_t p = 0; p + 2 < tile.Pixels.size(); p += 3) {
                const std::int32_t colour = Image::Colour::FromBgr(&tile.Pixels[p]).Value();
                if (colour != last && !holds(colour))
                    strangers.push_back(colour);
                last = colour;
            }
        }
        // A colour can be listed more than once by now, from two entries of one colour or from
        // pixels that lie apart, so the repeats are dropped here before the list is kept.
        SortColours(strangers);
        if (!strangers.empty())
            use.NotHeld.push_back({i, std::move(strangers)});
    }
    return use;
}

std::string ColourText(std::int32_t colour)
{
    const Image::Colour c = Image::Colour::FromValue(colour);
    // Room for the "#", six digits and the closing zero; each channel is at most 255 and so takes
    // two digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", unsigned(c.Red), unsigned(c.Green),
                  unsigned(c.Blue));
    return text;
}

// Both pictures must be 8- or 24-bit, but they may differ in depth and size, since cells are
// compared as colour values.
std::vector<CellDifference> CompareTilesets(const Image::ImageData& first,
                                            const Image::ImageData& second, std::int64_t* outside)
{
    using Kind = CellDifference::Kind;
    const int rows1 = first.Height / Image::TileHeight, columns1 = first.Width / Image::TileWidth;
    const int rows2 = second.Height / Image::TileHeight, columns2 = second.Width / Image::TileWidth;
    std::vector<CellDifference> differences;
    // Runs over the larger count each way, so it also meets cells that neither picture has, when
    // one is wider and the other taller; those fall through both branches.
    for (int c = 0; c < std::max(columns1, columns2); ++c)
        for (int r = 0; r < std::max(rows1, rows2); ++r) {
            const bool in1 = c < columns1 && r < rows1;
            const bool in2 = c < columns2 && r < rows2;
            if (in1 && in2) {
                CellDifference difference{Kind::Differs, c * rows1 + r, c, r, 0, 0};
                const TilePixels a = CellPixels(first, c, r);
                const TilePixels b = CellPixels(second, c, r);
                for (std::size_t p = 0; p < a.size(); ++p)
                    if (a[p] != b[p]) {
                        ++difference.Pixels;
                        difference.LargestLevels = std::max(
                            difference.LargestLevels, LevelsApart(Image::Colour::FromValue(a[p]),
                                                                  Image::Colour::FromValue(b[p])));
                    }
                if (difference.Pixels > 0)
                    differences.push_back(difference);
            } else if (in1) {
                differences.push_back({Kind::OnlyInFirst, c * rows1 + r, c, r, 0, 0});
            }
        }
    // The second's own cells, numbered as it numbers them.
    for (int c = 0; c < columns2; ++c)
        for (int r = 0; r < rows2; ++r)
            if (!(c < columns1 && r < rows1))
                differences.push_back({Kind::OnlyInSecond, c * rows2 + r, c, r, 0, 0});
    if (outside) {
        *outside = 0;
        // Pictures of different sizes leave the count at 0. At 200 x 150 the whole cells cover 192
        // x 144, so the scan takes 8 pixels at the end of each of the first 144 rows and then the
        // last 6 rows in full.
        if (first.Width == second.Width && first.Height == second.Height)
            for (int y = 0; y < first.Height; ++y)
                for (int x = y < rows1 * Image::TileHeight ? columns1 * Image::TileWidth : 0;
                     x < first.Width; ++x)
                    *outside += ColourAt(first, x, y) != ColourAt(second, x, y);
    }
    return differences;
}

std::string DescribeDifference(const CellDifference& difference, const std::string& firstName,
                               const std::string& secondName)
{
    const std::string tile = "tile " + std::to_string(difference.Tile + 1) + ": ";
    // Differs leaves the switch for the longer sentence below; the other two kinds carry no pixel
    // counts and return at once.
    switch (difference.What) {
    case CellDifference::Kind::OnlyInFirst:
        return tile + "only in " + firstName;
    case CellDifference::Kind::OnlyInSecond:
        return tile + "only in " + secondName;
    case CellDifference::Kind::Differs:
        break;
    }
    return tile + Plural(difference.Pixels, "pixel differs", "pixels differ") +
           ", the largest change " + Plural(difference.LargestLevels, "level", "levels");
}

} // namespace Assembler

#include "assembler/tileset_survey.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "assembler/composition.h"
#include "assembler/grid_edit.h"
#include "image/bmp_file.h"
#include "image/colour.h"
#include "image/tile_image.h"

namespace TileModule {

std::int32_t ColourAt(const ImageData& picture, int x, int y)
{
    const std::size_t stride = std::size_t(modFileBMP::RowStride(picture, picture.BitCount));
    const std::size_t bytes = picture.BitCount == 24 ? 3 : 1;
    return PixelColour(picture, std::size_t(y) * stride + std::size_t(x) * bytes);
}

TilePixels CellPixels(const ImageData& picture, int column, int row)
{
    TilePixels pixels(std::size_t(TileWidth) * TileHeight);
    const std::size_t stride = std::size_t(modFileBMP::RowStride(picture, picture.BitCount));
    if (picture.BitCount == 8) {
        const auto colours = PaletteColours(picture);
        for (int y = 0; y < TileHeight; ++y) {
            const std::uint8_t* from = picture.Pixels.data() +
                                       (std::size_t(row) * TileHeight + std::size_t(y)) * stride +
                                       std::size_t(column) * TileWidth;
            for (int x = 0; x < TileWidth; ++x)
                pixels[std::size_t(y) * TileWidth + std::size_t(x)] = colours[from[x]];
        }
    } else {
        for (int y = 0; y < TileHeight; ++y) {
            const std::uint8_t* from = picture.Pixels.data() +
                                       (std::size_t(row) * TileHeight + std::size_t(y)) * stride +
                                       std::size_t(column) * TileWidth * 3;
            for (int x = 0; x < TileWidth; ++x)
                pixels[std::size_t(y) * TileWidth + std::size_t(x)] =
                    Colour::FromBgr(from + 3 * x).Value();
        }
    }
    return pixels;
}

std::vector<TilePixels> TilesOfPicture(const ImageData& picture)
{
    std::vector<TilePixels> tiles;
    if (picture.BitCount != 8 && picture.BitCount != 24)
        return tiles;
    for (int c = 0; c < picture.Width / TileWidth; ++c)
        for (int r = 0; r < picture.Height / TileHeight; ++r)
            tiles.push_back(CellPixels(picture, c, r));
    return tiles;
}

std::vector<TilePixels> TilesOfGrid(const AssemblerState& state)
{
    std::vector<TilePixels> tiles;
    for (int i = 0; i < state.TileCount(); ++i)
        tiles.push_back(CellPixels(TileOf(state, i), 0, 0));
    return tiles;
}

namespace {

TilePixels Turned(const TilePixels& tile, Turn how)
{
    if (how == Turn::Same)
        return tile;
    const bool mirror = how == Turn::Mirrored || how == Turn::MirroredAndFlipped;
    const bool flip = how == Turn::Flipped || how == Turn::MirroredAndFlipped;
    TilePixels turned(tile.size());
    for (int y = 0; y < TileHeight; ++y) {
        const std::size_t from = std::size_t(flip ? TileHeight - 1 - y : y) * TileWidth;
        const std::size_t to = std::size_t(y) * TileWidth;
        for (int x = 0; x < TileWidth; ++x)
            turned[to + std::size_t(x)] = tile[from + std::size_t(mirror ? TileWidth - 1 - x : x)];
    }
    return turned;
}

std::uint64_t Hash(const TilePixels& tile)
{
    // FNV-1a over the colour values, four bytes at a time; equal tiles are compared whole after.
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::int32_t colour : tile) {
        hash ^= std::uint32_t(colour);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string Plural(std::int64_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

bool IsBlank(const TilePixels& tile, std::int32_t colour)
{
    return std::all_of(tile.begin(), tile.end(), [colour](std::int32_t c) { return c == colour; });
}

std::vector<Duplicate> FindDuplicates(const std::vector<TilePixels>& tiles,
                                      std::optional<std::int32_t> blank)
{
    std::vector<Duplicate> found;
    std::unordered_multimap<std::uint64_t, int> originals; // by the hash of the tile as it is
    for (int i = 0; i < int(tiles.size()); ++i) {
        const TilePixels& tile = tiles[std::size_t(i)];
        if (blank && IsBlank(tile, *blank))
            continue;
        // Mirror and Flip each undo themselves: a tile is an original turned when it turned
        // the same way is that original.
        bool matched = false;
        for (const Turn how :
             {Turn::Same, Turn::Mirrored, Turn::Flipped, Turn::MirroredAndFlipped}) {
            const TilePixels turned = Turned(tile, how);
            const auto [first, last] = originals.equal_range(Hash(turned));
            int earliest = -1;
            for (auto at = first; at != last; ++at)
                if ((earliest < 0 || at->second < earliest) &&
                    tiles[std::size_t(at->second)] == turned)
                    earliest = at->second;
            if (earliest >= 0) {
                found.push_back({i, earliest, how});
                matched = true;
                break;
            }
        }
        if (!matched)
            originals.emplace(Hash(tile), i);
    }
    return found;
}

std::string DescribeDuplicate(const Duplicate& duplicate)
{
    static const char* const turns[] = {"", " mirrored", " flipped", " mirrored and flipped"};
    return "tile " + std::to_string(duplicate.Tile + 1) + " is tile " +
           std::to_string(duplicate.Original + 1) + turns[int(duplicate.How)];
}

std::vector<std::uint8_t> ChangedPixels(const AssemblerState& state, const ImageData& composed,
                                        int index)
{
    std::vector<std::uint8_t> changed(std::size_t(TileWidth) * TileHeight, 0);
    if (index < 0 || index >= state.TileCount() || composed.BitCount != 8)
        return changed;
    const TilePixels tile = CellPixels(TileOf(state, index), 0, 0);
    const TilePixels saved = CellPixels(composed, index / state.Rows, index % state.Rows);
    for (std::size_t p = 0; p < tile.size(); ++p)
        changed[p] = tile[p] != saved[p];
    return changed;
}

std::vector<TileChange> ChangesByTile(const AssemblerState& state, const ImageData& composed)
{
    std::vector<TileChange> changes;
    if (composed.BitCount != 8)
        return changes;
    for (int i = 0; i < state.TileCount(); ++i) {
        const TilePixels tile = CellPixels(TileOf(state, i), 0, 0);
        const TilePixels saved = CellPixels(composed, i / state.Rows, i % state.Rows);
        TileChange change{i, 0, 0};
        for (std::size_t p = 0; p < tile.size(); ++p)
            if (tile[p] != saved[p]) {
                ++change.Pixels;
                change.LargestLevels =
                    std::max(change.LargestLevels,
                             LevelsApart(Colour::FromValue(tile[p]), Colour::FromValue(saved[p])));
            }
        if (change.Pixels > 0)
            changes.push_back(change);
    }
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

ColourUse ReportColours(const ImageData& picture, const std::vector<TilePixels>& tiles)
{
    ColourUse use;
    if (picture.BitCount != 8)
        return use;
    const std::size_t stride = std::size_t(modFileBMP::RowStride(picture, 8));
    for (int y = 0; y < picture.Height; ++y) {
        const std::uint8_t* row = picture.Pixels.data() + std::size_t(y) * stride;
        for (int x = 0; x < picture.Width; ++x)
            ++use.PixelsOfEntry[row[x]];
    }
    use.EntriesUsed = int(std::count_if(use.PixelsOfEntry.begin(), use.PixelsOfEntry.end(),
                                        [](std::int64_t n) { return n > 0; }));
    std::vector<std::int32_t> held(PaletteEntries);
    const auto colours = PaletteColours(picture);
    std::copy(colours.begin(), colours.end(), held.begin());
    std::sort(held.begin(), held.end());
    for (int i = 0; i < int(tiles.size()); ++i) {
        std::vector<std::int32_t> own = tiles[std::size_t(i)];
        std::sort(own.begin(), own.end());
        own.erase(std::unique(own.begin(), own.end()), own.end());
        std::vector<std::int32_t> strangers;
        std::set_difference(own.begin(), own.end(), held.begin(), held.end(),
                            std::back_inserter(strangers));
        if (!strangers.empty())
            use.NotHeld.push_back({i, std::move(strangers)});
    }
    return use;
}

std::string ColourText(std::int32_t colour)
{
    const Colour c = Colour::FromValue(colour);
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", unsigned(c.Red), unsigned(c.Green),
                  unsigned(c.Blue));
    return text;
}

std::vector<CellDifference> CompareTilesets(const ImageData& first, const ImageData& second,
                                            std::int64_t* outside)
{
    using Kind = CellDifference::Kind;
    const int rows1 = first.Height / TileHeight, columns1 = first.Width / TileWidth;
    const int rows2 = second.Height / TileHeight, columns2 = second.Width / TileWidth;
    std::vector<CellDifference> differences;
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
                        difference.LargestLevels =
                            std::max(difference.LargestLevels,
                                     LevelsApart(Colour::FromValue(a[p]), Colour::FromValue(b[p])));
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
        if (first.Width == second.Width && first.Height == second.Height)
            for (int y = 0; y < first.Height; ++y)
                for (int x = y < rows1 * TileHeight ? columns1 * TileWidth : 0; x < first.Width;
                     ++x)
                    *outside += ColourAt(first, x, y) != ColourAt(second, x, y);
    }
    return differences;
}

std::string DescribeDifference(const CellDifference& difference, const std::string& firstName,
                               const std::string& secondName)
{
    const std::string tile = "tile " + std::to_string(difference.Tile + 1) + ": ";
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

} // namespace TileModule

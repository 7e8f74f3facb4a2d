#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "assembler/assembler_state.h"
#include "image/image_data.h"

// What a tileset's tiles are made of: their colours on the palette a save writes, the tiles that
// repeat another, what differs between two tilesets. Read by the Assembler's and the Viewer's
// windows and by quorvant-tool alike; nothing here changes a tile.
namespace Assembler {

// A tile's pixels as colour values, row by row from the top: 96 x 72 of them.
using TilePixels = std::vector<std::int32_t>;

// The colour value of pixel (x, y) of an 8- or 24-bit picture.
std::int32_t ColourAt(const Image::ImageData& picture, int x, int y);

// The pixels of the tile in cell (`column`, `row`) of `picture`, which must hold that cell whole.
TilePixels CellPixels(const Image::ImageData& picture, int column, int row);

// The tiles of a tileset picture, down each column and then the next, as the rip numbers them:
// its whole cells, the strips beyond the last whole column or row left out.
std::vector<TilePixels> TilesOfPicture(const Image::ImageData& picture);
// The tiles of the grid, in its order.
std::vector<TilePixels> TilesOfGrid(const AssemblerState& state);

// How a tile repeats an earlier one: as it is, or turned as the Tile Effects' Mirror and Flip
// turn a tile.
enum class Turn { Same, Mirrored, Flipped, MirroredAndFlipped };

struct Duplicate
{
    int Tile;     // from 0
    int Original; // the earliest tile it repeats, from 0
    Turn How;

    friend bool operator==(const Duplicate&, const Duplicate&) = default;
};

// Every tile that is the same as an earlier one, by colour, or the same mirrored, flipped or
// both (tried in that order), named with the earliest tile it repeats; in the tiles' order. A
// tile of `blank` colour alone is a free cell, no duplicate. Each tile is hashed in its four
// turns, read in place, so a tileset is searched in one pass; a turned copy is made only to
// confirm a hash that meets another.
std::vector<Duplicate> FindDuplicates(const std::vector<TilePixels>& tiles,
                                      std::optional<std::int32_t> blank = std::nullopt);

// The same for `count` tiles made one at a time by `tileAt` (from 0): a large tileset is searched
// holding a tile or two, not all of them; an earlier tile is made again only to confirm a hash.
std::vector<Duplicate> FindDuplicates(int count, const std::function<TilePixels(int)>& tileAt,
                                      std::optional<std::int32_t> blank = std::nullopt);

// Where a tile of one tileset stands in another: the earliest tile there with its pixels' colours
// as it is, or else turned as FindDuplicates tries the turns; none when no tile there is it.
struct Renumbered
{
    int Tile;               // from 0, in the first tileset
    std::optional<int> Now; // from 0, in the second
    Turn How = Turn::Same;  // how the tile it is now is turned

    friend bool operator==(const Renumbered&, const Renumbered&) = default;
};

// Every tile of `before` (`beforeCount` made one at a time by `beforeAt`) found among the tiles of
// `after`, in the order of `before`: a map that numbers its tiles by `before` can be renumbered
// by it. The tiles of `after` are hashed once; a tile is compared whole only when hashes meet.
std::vector<Renumbered> Renumber(int beforeCount, const std::function<TilePixels(int)>& beforeAt,
                                 int afterCount, const std::function<TilePixels(int)>& afterAt);

// "mirrored", "flipped", "mirrored and flipped", or "as it is".
std::string TurnText(Turn how);
// The table for a map maker's tools: "old<TAB>new<TAB>turned" and a line a tile, numbered from 1
// as the rip numbers tiles, "gone" for a tile that is not there any more.
std::string RenumberingText(const std::vector<Renumbered>& table);

// The tile of `picture` numbered `index` (from 0) as the rip numbers them: down each column of
// whole cells, then the next.
TilePixels NumberedTile(const Image::ImageData& picture, int index);

// How many whole 96 x 72 cells `picture` holds.
int WholeCells(const Image::ImageData& picture);

// "tile 4 is tile 2", "tile 5 is tile 3 mirrored" (tiles counted from 1).
std::string DescribeDuplicate(const Duplicate& duplicate);

// Whether every pixel of `tile` is `colour`.
bool IsBlank(const TilePixels& tile, std::int32_t colour);

// What a save does to one tile: how many of its pixels come out in another colour and the largest
// change, in levels of one channel.
struct TileChange
{
    int Tile = 0; // from 0
    std::int64_t Pixels = 0;
    int LargestLevels = 0;

    friend bool operator==(const TileChange&, const TileChange&) = default;
};

// The grid's tiles that a save changes, against `composed` (the grid composed as a save writes
// it): the most pixels changed first, then the largest change, then the tile's place.
std::vector<TileChange> ChangesByTile(const AssemblerState& state,
                                      const Image::ImageData& composed);

// One byte a pixel of tile `index` (row by row), 1 where the save gives it another colour.
std::vector<std::uint8_t> ChangedPixels(const AssemblerState& state,
                                        const Image::ImageData& composed, int index);

// "tile 3: 120 pixels change, the largest change 12 levels".
std::string DescribeChange(const TileChange& change);

// The colours of a tileset on its palette.
struct ColourUse
{
    std::array<std::int64_t, Image::PaletteEntries>
        PixelsOfEntry{}; // how many pixels use each entry
    int EntriesUsed = 0;
    // For each tile that brings colours the palette does not hold exactly: the tile (from 0) and
    // those colours, each once, in ascending value.
    struct Strangers
    {
        int Tile;
        std::vector<std::int32_t> Colours;
    };
    std::vector<Strangers> NotHeld;
};

// The entries the 8-bit `picture` uses, with the pixels of each, and the colours of the tiles of
// `grid` (when given) that its palette does not hold.
ColourUse ReportColours(const Image::ImageData& picture, const AssemblerState* grid = nullptr);

// "#RRGGBB".
std::string ColourText(std::int32_t colour);

// How the tiles in one cell of two tilesets differ.
struct CellDifference
{
    enum class Kind { Differs, OnlyInFirst, OnlyInSecond };
    Kind What = Kind::Differs;
    int Tile = 0; // from 0: its number in the first tileset, or the second's when only there
    int Column = 0;
    int Row = 0;
    std::int64_t Pixels = 0; // Differs: the pixels of another colour, and the largest change
    int LargestLevels = 0;

    friend bool operator==(const CellDifference&, const CellDifference&) = default;
};

// Two tileset pictures compared by colour, cell by cell: a palette ordered otherwise that keeps
// every pixel's colour makes no difference. Cells in the first's order, then those only the
// second has. `outside`, when given, receives the pixels that differ beyond the whole cells of
// two pictures of one size.
std::vector<CellDifference> CompareTilesets(const Image::ImageData& first,
                                            const Image::ImageData& second,
                                            std::int64_t* outside = nullptr);

// "tile 3: 1 pixel differs, the largest change 12 levels", "tile 13: only in a.bmp".
std::string DescribeDifference(const CellDifference& difference, const std::string& firstName,
                               const std::string& secondName);

} // namespace Assembler

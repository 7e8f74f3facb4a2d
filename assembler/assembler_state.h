#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/image_data.h"

namespace Assembler {

// The grid's size: at most 11 columns, of 12 tiles in a new grid.
inline constexpr int GridColumns = 11;
inline constexpr int GridRows = 12;

struct TileColumn
{
    std::vector<Image::ImageData> Tiles; // by row, from 0
};

// The state of the assembler, held by the TilesetDocument and read by every view of it. While
// the grid holds tiles, columns 0 to LastColumn - 1 hold Rows tiles each and column LastColumn
// holds RowsInLastColumn; the grid is empty exactly when LastColumn is -1, and its contents are
// not read then.
struct AssemblerState
{
    std::vector<TileColumn> TileGrid;
    std::int32_t LastColumn = -1;
    std::int16_t RowsInLastColumn = -1;
    // Tiles per column: 12 in a new grid, an opened tileset's own (1 to 12), so that its tiles
    // keep the places maps refer to them by.
    std::int16_t Rows = GridRows;
    // An opened tileset's columns, which a save writes at least, so the free cells after its last
    // tile keep the file's shape; 0 for a new grid.
    std::int32_t Columns = 0;
    // An opened tileset's palette. Its tiles, which carry it, keep their indices while it is the
    // tileset's palette, so a tileset opened and saved keeps its bytes where the palette repeats
    // a colour; every other tile goes by the nearest-colour rule. Empty for a new grid.
    std::vector<Image::PaletteEntry> OpenedPalette;
    // The index an opened tileset's free cells hold, when it has any: what a save fills free
    // cells with again while its own first tile leads the grid on its palette, as the save that
    // wrote it did.
    std::optional<std::uint8_t> OpenedFill;
    // The palette a save composes onto when the user chose one (256 entries); empty for the
    // first tile's, the default.
    std::vector<Image::PaletteEntry> ChosenPalette;
    std::string ChosenPaletteName; // the file it came from, for the user to see
    std::string ChosenPaletteFile; // that file's host path, for a recipe to read it again
    std::int32_t KeyColour = 0;    // the first tile's top-left colour value
    // What the zoom view shows where no tile is: the first tile's top-left colour once one was
    // added to an empty grid, nothing (the view's own background) before and after clearing.
    std::optional<std::int32_t> ZoomBackground;

    bool Empty() const { return LastColumn == -1; }
    int TileCount() const { return Empty() ? 0 : Rows * LastColumn + RowsInLastColumn; }
    int Capacity() const { return GridColumns * Rows; }
    // The columns a save writes: those holding tiles, and at least an opened tileset's.
    int SavedColumns() const { return std::max<int>(LastColumn + 1, Columns); }
};

} // namespace Assembler

#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "image/image_data.h"

namespace TileModule {

// The grid's size: at most 11 columns, of 12 tiles in a new grid.
inline constexpr int GridColumns = 11;
inline constexpr int GridRows = 12;

struct TileColumn
{
    std::vector<ImageData> Tiles; // by row, from 0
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
    std::int32_t KeyColour = 0; // the first tile's top-left colour value
    // What the zoom view shows where no tile is: the first tile's top-left colour once one was
    // added to an empty grid, nothing (the view's own background) before and after clearing.
    std::optional<std::int32_t> ZoomBackground;

    bool Empty() const { return LastColumn == -1; }
    int TileCount() const { return Empty() ? 0 : Rows * LastColumn + RowsInLastColumn; }
    int Capacity() const { return GridColumns * Rows; }
};

} // namespace TileModule

#pragma once

#include <cstdint>
#include <vector>

#include "image/image_data.h"

namespace TileModule {

// The grid's size: 11 columns of 12 tiles.
inline constexpr int GridColumns = 11;
inline constexpr int GridRows = 12;

struct TileColumn
{
    std::vector<ImageData> Tiles; // by row, from 0
};

// The program-wide state of the assembler, owned by the main window and passed by reference.
// While the grid holds tiles, columns 0 to LastColumn - 1 hold 12 tiles each and column
// LastColumn holds RowsInLastColumn; the grid is empty exactly when LastColumn is -1, and its
// contents are not read then.
struct AssemblerState
{
    std::vector<TileColumn> TileGrid;
    std::int32_t LastColumn = -1;
    std::int16_t RowsInLastColumn = -1;
    std::int32_t KeyColour = 0;  // the first tile's top-left colour value
    std::int32_t ViewColumn = 0; // the grid cell shown top-left in the zoom view
    std::int32_t ViewRow = 0;

    bool Empty() const { return LastColumn == -1; }
    int TileCount() const { return Empty() ? 0 : 12 * LastColumn + RowsInLastColumn; }
};

} // namespace TileModule

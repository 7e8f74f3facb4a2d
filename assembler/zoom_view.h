#pragma once

#include "assembler/assembler_state.h"
#include "platform/drawing_surface.h"

namespace Assembler {

// The zoom view shows 3 x 3 tiles in a window of its first size (more in a larger one); every
// redraw draws the cell offsets 0 to 3 each way, the fourth column and row falling beyond the
// 288 x 216 picture.
inline constexpr int ZoomViewColumns = 3;
inline constexpr int ZoomViewRows = 3;
inline constexpr int ZoomViewLastOffset = 3;

// The grid cell the zoom view shows top-left.
struct ViewOffsets
{
    std::int32_t ViewColumn = 0;
    std::int32_t ViewRow = 0;

    friend bool operator==(const ViewOffsets&, const ViewOffsets&) = default;
};

// Clears the zoom picture to its background and draws the cells (ViewColumn .. ViewColumn + nx,
// ViewRow .. ViewRow + ny) that hold tiles, each at full size in its own colours, then refreshes
// the picture once. What lies beyond the picture is clipped.
void UpdateViewPBX(const AssemblerState& state, ViewOffsets at, Platform::DrawingSurface& picture,
                   int nx, int ny);

// Draws the zoom view as a save will write the grid: the cells the picture shows, taken
// from `composed` (the grid composed by ComposeTileset, fill cells included) on its palette.
void DrawSavedColours(const AssemblerState& state, ViewOffsets at, const Image::ImageData& composed,
                      Platform::DrawingSurface& picture);

} // namespace Assembler

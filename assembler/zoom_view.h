#pragma once

#include "assembler/assembler_state.h"
#include "platform/drawing_surface.h"

namespace TileModule {

// The zoom view shows 3 x 3 tiles; every redraw draws the cell offsets 0 to 3 each way, the
// fourth column and row falling beyond the 288 x 216 picture.
inline constexpr int ZoomViewColumns = 3;
inline constexpr int ZoomViewRows = 3;
inline constexpr int ZoomViewLastOffset = 3;

// Clears the zoom picture to its background and draws the cells (ViewColumn .. ViewColumn + nx,
// ViewRow .. ViewRow + ny) that hold tiles, each at full size in its own colours, then refreshes
// the picture once. What lies beyond the picture is clipped.
void UpdateViewPBX(const AssemblerState& state, Platform::DrawingSurface& picture, int nx, int ny);

// Draws the zoom view as a save will write the grid: the same cells as UpdateViewPBX, taken
// from `composed` (the grid composed by ComposeTileset, fill cells included) on its palette.
void DrawSavedColours(const AssemblerState& state, const ImageData& composed,
                      Platform::DrawingSurface& picture);

// The horizontal scroll bar's change handler: value v shows grid column v leftmost, when the
// grid has that column.
void HScrollChanged(AssemblerState& state, int value, Platform::DrawingSurface& picture);

// The vertical scroll bar's change handler: from 2 up, value v shows rows v - 2 to v (0, 1 and 2
// all show row 0 on top), when column 0 holds at least v tiles.
void VScrollChanged(AssemblerState& state, int value, Platform::DrawingSurface& picture);

} // namespace TileModule

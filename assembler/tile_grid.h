#pragma once

#include <optional>

#include "assembler/assembler_state.h"
#include "platform/drawing_surface.h"
#include "platform/result.h"

namespace Assembler {

// Appends a copy of `tile` to the grid: down the last column to its Rows, then a new column. On an
// empty grid the zoom view's background becomes the tile's top-left colour, the colour its preview
// shows there. Refuses, leaving the grid as it was, the empty record of a window that has loaded
// no tile and anything else that is no 96 x 72 tile of 8 or 24 bits (NotATile), and a tile for a
// grid of 11 full columns (GridFull).
Platform::Result<void> AddTile(AssemblerState& state, const Image::ImageData& tile);

// The text of the box a full grid shows, and its title.
inline constexpr const char* GridFullText =
    "No more room in this tileset!.  Better save and start a new one!";
inline constexpr const char* GridFullTitle = "Capt'n, she can't take no more...";
// What a file that is no tile is told when it would be added.
inline constexpr const char* NotATileText =
    "Only tiles of 96 x 72 pixels can be added to a tileset.";

// Whether `tile` is a tile the grid takes: 96 x 72, 8 or 24 bits, pixels and palette whole.
bool IsTile(const Image::ImageData& tile);

// Empties the grid into a new one of 12 rows with no opened shape, opened or chosen palette;
// KeyColour and the zoom background keep their values.
void EmptyTileGrid(AssemblerState& state);

// The key-colour rule: on an empty grid, records the top-left colour of `image` as KeyColour;
// otherwise, where that colour differs from KeyColour, makes the pixels of that colour show the
// key colour (through the one palette entry the top-left pixel uses, in an 8-bit image).
void ApplyKeyColour(AssemblerState& state, Image::ImageData& image);

// The key-colour rule on a surface showing one tile: on an empty grid, records the colour of
// its top-left pixel as KeyColour; otherwise, where that colour differs from KeyColour, paints
// every pixel of that colour (97 x 73 positions from the corner) in the key colour. Nothing is
// drawn when the corner already has the key colour or lies outside the surface.
void SetTileTransparent(AssemblerState& state, Platform::DrawingSurface& surface);

// The palette entry (blue, green, red, 0) of a colour value.
Image::PaletteEntry ColourToQuad(std::int32_t colour);

} // namespace Assembler

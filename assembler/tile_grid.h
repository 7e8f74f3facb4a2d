#pragma once

#include "assembler/assembler_state.h"
#include "platform/drawing_surface.h"
#include "platform/user_interface.h"

namespace TileModule {

// Appends a copy of `tile` to the grid: down the last column, then a new column. On an empty
// grid the zoom picture's background becomes the colour of the tile preview's top-left pixel.
// A full grid shows "No more room in this tileset!..." and changes nothing; an empty record
// changes nothing; a record that is not a 96 x 72 tile of 8 or 24 bits is refused with a
// message. Returns whether the tile was added.
bool AddTile(AssemblerState& state, const ImageData& tile,
             const Platform::DrawingSurface& tilePreview, Platform::DrawingSurface& zoomPicture,
             Platform::UserInterface& ui);

// Empties the grid; KeyColour and the view offsets keep their values.
void EmptyTileGrid(AssemblerState& state);

// The key-colour rule: on an empty grid, records the top-left colour of `image` as KeyColour;
// otherwise, where that colour differs from KeyColour, makes the pixels of that colour show the
// key colour (through the one palette entry the top-left pixel uses, in an 8-bit image).
void ApplyKeyColour(AssemblerState& state, ImageData& image);

// The key-colour rule on a surface showing one tile: on an empty grid, records the colour of
// its top-left pixel as KeyColour; otherwise, where that colour differs from KeyColour, paints
// every pixel of that colour (97 x 73 positions from the corner) in the key colour. Nothing is
// drawn when the corner already has the key colour or lies outside the surface.
void SetTileTransparent(AssemblerState& state, Platform::DrawingSurface& surface);

// The palette entry (blue, green, red, 0) of a colour value.
RGBQUAD ColourToQuad(std::int32_t colour);

} // namespace TileModule

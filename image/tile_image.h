#pragma once

#include <array>
#include <cstdint>

#include "image/image_data.h"
#include "platform/drawing_surface.h"

namespace Image {

// The colour value (red + 256 * green + 65536 * blue) of the pixel whose bytes start at byte `p`
// of image.Pixels: the three bytes blue, green, red of a 24-bit image, else the palette entry
// that byte indexes. 0 where the record holds no such pixel or entry.
std::int32_t PixelColour(const ImageData& image, std::size_t p);

// The colour value of each palette entry, for drawing and matching 8-bit pictures a row at a
// time; all 0 for a record without a palette.
std::array<std::int32_t, 256> PaletteColours(const ImageData& image);

// Makes `destination` a deep copy of `source`, but with a 256-entry palette always: the source's
// for an 8-bit source, zeros otherwise.
void CopyImage(const ImageData& source, ImageData& destination);

// Paints `image` onto `surface` with its top-left corner at (0, 0), one surface pixel per image
// pixel, reading the pixels at a running byte position (rows of Width pixels, no padding
// skipped). An empty record paints nothing.
void DrawImage(Platform::DrawingSurface& surface, const ImageData& image);

// Copies the 96 x 72 tile in cell (`column`, `row`) of the 8-bit `tileset` (whole tiles, so its
// rows have no padding) into `tile`, which must be a 96 x 72 8-bit record; the palette is left
// to the caller, who copies it once.
void CutTile(const ImageData& tileset, int column, int row, ImageData& tile);

} // namespace Image

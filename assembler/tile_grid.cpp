/*
 * Adds tiles to the grid, empties it and applies the key-colour rule to an image or to a drawn
 * surface. LastColumn and RowsInLastColumn say where the next tile goes, and both are -1 on an
 * empty grid. The first tile's colour becomes the key only if the rule runs before AddTile, while
 * the grid is still empty, since AddTile does not set KeyColour.
 */
#include "assembler/tile_grid.h"

#include "assembler/tileset_survey.h"
#include "image/bmp_file.h"
#include "image/colour.h"
#include "image/tile_image.h"

namespace Assembler {

bool IsTile(const Image::ImageData& tile)
{
    // The pixel data must have exactly the expected size: 96 x 72 = 6,912 bytes at 8 bits, 288 x
    // 72 = 20,736 at 24.
    return tile.Width == Image::TileWidth && tile.Height == Image::TileHeight &&
           (tile.BitCount == 8 || tile.BitCount == 24) &&
           tile.Pixels.size() ==
               std::size_t(Image::RowStride(tile, tile.BitCount)) * Image::TileHeight &&
           (tile.BitCount == 24 || tile.Palette.size() == Image::PaletteEntries);
}

Platform::Result<void> AddTile(AssemblerState& state, const Image::ImageData& tile)
{
    // Has its own message, because a blank record means that nothing was loaded and not that a
    // picture has the wrong size.
    if (tile.BitCount == 0 && tile.Pixels.empty())
        return Platform::Failure{Platform::Failure::Kind::NotATile, "no tile is loaded"};
    if (!IsTile(tile))
        return Platform::Failure{Platform::Failure::Kind::NotATile, NotATileText};
    Image::ImageData copy;
    Image::CopyImage(tile, copy);
    if (state.Empty()) {
        // Replaces the blank image that EmptyTileGrid leaves in the first column, which would
        // otherwise come before the first tile.
        state.TileGrid.assign(1, TileColumn{});
        state.TileGrid[0].Tiles.push_back(std::move(copy));
        state.LastColumn = 0;
        state.RowsInLastColumn = 1;
        state.ZoomBackground = Image::PixelColour(tile, 0);
    } else if (state.RowsInLastColumn < state.Rows) {
        state.TileGrid[state.LastColumn].Tiles.push_back(std::move(copy));
        ++state.RowsInLastColumn;
    } else if (state.LastColumn < GridColumns - 1) {
        // Column numbers start at 0, so the last one that can be opened here is 10.
        ++state.LastColumn;
        state.TileGrid.resize(state.LastColumn + 1);
        state.TileGrid[state.LastColumn].Tiles.assign(1, std::move(copy));
        state.RowsInLastColumn = 1;
    } else {
        return Platform::Failure{Platform::Failure::Kind::GridFull, GridFullText};
    }
    return {};
}

void EmptyTileGrid(AssemblerState& state)
{
    state.TileGrid.assign(1, TileColumn{});
    // The blank image keeps the first column from being empty, though it is no tile; the -1 values
    // below are what mark the grid as empty.
    state.TileGrid[0].Tiles.assign(1, Image::ImageData{});
    state.LastColumn = -1;
    state.RowsInLastColumn = -1;
    state.Rows = GridRows;
    state.Columns = 0;
    state.OpenedPalette.clear();
    state.OpenedFill.reset();
    state.ChosenPalette.clear();
    state.ChosenPaletteName.clear();
    state.ChosenPaletteFile.clear();
}

void ApplyKeyColour(AssemblerState& state, Image::ImageData& image)
{
    if (image.Pixels.empty() || (image.BitCount != 8 && image.BitCount != 24))
        return;
    const std::int32_t colour = Image::PixelColour(image, 0);
    if (state.Empty()) {
        state.KeyColour = colour;
        return;
    }
    if (colour == state.KeyColour)
        return;
    // Names the key colour and not the one replaced, as a recipe's DoStep needs just that to do
    // the step again.
    image.From.Steps.push_back("key " + ColourText(state.KeyColour));
    if (image.BitCount == 8) {
        // Other entries of the same colour stay as they are. The index is checked because a
        // palette may have fewer entries than a pixel can name.
        if (image.Pixels[0] < image.Palette.size())
            image.Palette[image.Pixels[0]] = ColourToQuad(state.KeyColour);
        return;
    }
    // A 24-bit tile has no palette entry to rewrite: its pixels of that colour change instead.
    const Image::PaletteEntry key = ColourToQuad(state.KeyColour);
    const std::size_t stride = Image::RowStride(image, 24);
    // Leaves out the padding at a row's end, which holds no pixels. A negative width counts as 0
    // instead of wrapping to a huge size.
    const std::size_t used = std::size_t(std::max(image.Width, 0)) * 3;
    for (std::size_t row = 0; row + stride <= image.Pixels.size(); row += stride) {
        for (std::size_t p = row; p < row + used; p += 3) {
            if (Image::PixelColour(image, p) == colour) {
                image.Pixels[p] = key.rgbBlue;
                image.Pixels[p + 1] = key.rgbGreen;
                image.Pixels[p + 2] = key.rgbRed;
            }
        }
    }
}

void SetTileTransparent(AssemblerState& state, Platform::DrawingSurface& surface)
{
    const std::int32_t corner = surface.GetPixel(0, 0);
    if (corner < 0)
        return; // no such pixel
    if (state.Empty()) {
        state.KeyColour = corner;
        return;
    }
    if (corner == state.KeyColour)
        return;
    // `corner` is not negative here, so a position for which GetPixel gives a negative value is
    // never painted.
    for (int x = 0; x <= Image::TileWidth; ++x)
        for (int y = 0; y <= Image::TileHeight; ++y)
            if (surface.GetPixel(x, y) == corner)
                surface.SetPixelV(x, y, state.KeyColour);
}

Image::PaletteEntry ColourToQuad(std::int32_t colour)
{
    return Image::Colour::FromValue(colour).Quad();
}

} // namespace Assembler

#include "assembler/tile_grid.h"

#include "image/bmp_file.h"
#include "image/colour.h"
#include "image/tile_image.h"

namespace TileModule {

bool IsTile(const ImageData& tile)
{
    return tile.Width == TileWidth && tile.Height == TileHeight &&
           (tile.BitCount == 8 || tile.BitCount == 24) &&
           tile.Pixels.size() ==
               std::size_t(modFileBMP::RowStride(tile, tile.BitCount)) * TileHeight &&
           (tile.BitCount == 24 || tile.Palette.size() == PaletteEntries);
}

std::optional<Refusal> AddTile(AssemblerState& state, const ImageData& tile)
{
    if (tile.BitCount == 0 && tile.Pixels.empty())
        return Refusal{Refusal::Kind::NotATile, "no tile is loaded"};
    if (!IsTile(tile))
        return Refusal{Refusal::Kind::NotATile, NotATileText};
    ImageData copy;
    CopyImage(tile, copy);
    if (state.Empty()) {
        state.TileGrid.assign(1, TileColumn{});
        state.TileGrid[0].Tiles.push_back(std::move(copy));
        state.LastColumn = 0;
        state.RowsInLastColumn = 1;
        state.ZoomBackground = PixelColour(tile, 0);
    } else if (state.RowsInLastColumn < state.Rows) {
        state.TileGrid[state.LastColumn].Tiles.push_back(std::move(copy));
        ++state.RowsInLastColumn;
    } else if (state.LastColumn < GridColumns - 1) {
        ++state.LastColumn;
        state.TileGrid.resize(state.LastColumn + 1);
        state.TileGrid[state.LastColumn].Tiles.assign(1, std::move(copy));
        state.RowsInLastColumn = 1;
    } else {
        return Refusal{Refusal::Kind::GridFull, GridFullText};
    }
    return std::nullopt;
}

void EmptyTileGrid(AssemblerState& state)
{
    state.TileGrid.assign(1, TileColumn{});
    state.TileGrid[0].Tiles.assign(1, ImageData{});
    state.LastColumn = -1;
    state.RowsInLastColumn = -1;
    state.Rows = GridRows;
    state.Columns = 0;
    state.OpenedPalette.clear();
    state.ChosenPalette.clear();
    state.ChosenPaletteName.clear();
}

void ApplyKeyColour(AssemblerState& state, ImageData& image)
{
    if (image.Pixels.empty() || (image.BitCount != 8 && image.BitCount != 24))
        return;
    const std::int32_t colour = PixelColour(image, 0);
    if (state.Empty()) {
        state.KeyColour = colour;
        return;
    }
    if (colour == state.KeyColour)
        return;
    if (image.BitCount == 8) {
        if (image.Pixels[0] < image.Palette.size())
            image.Palette[image.Pixels[0]] = ColourToQuad(state.KeyColour);
        return;
    }
    // A 24-bit tile has no palette entry to rewrite: its pixels of that colour change instead.
    const RGBQUAD key = ColourToQuad(state.KeyColour);
    const std::size_t stride = modFileBMP::RowStride(image, 24);
    const std::size_t used = std::size_t(std::max(image.Width, 0)) * 3;
    for (std::size_t row = 0; row + stride <= image.Pixels.size(); row += stride) {
        for (std::size_t p = row; p < row + used; p += 3) {
            if (PixelColour(image, p) == colour) {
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
    for (int x = 0; x <= TileWidth; ++x)
        for (int y = 0; y <= TileHeight; ++y)
            if (surface.GetPixel(x, y) == corner)
                surface.SetPixelV(x, y, state.KeyColour);
}

RGBQUAD ColourToQuad(std::int32_t colour)
{
    return Colour::FromValue(colour).Quad();
}

} // namespace TileModule

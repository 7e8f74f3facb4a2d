/*
 * Paints the part of the tile grid that starts at a given cell, either in the tiles' own colours
 * or in those of the picture a save writes. Both ways clear the surface, draw the visible cells
 * row by row through SetRow and refresh once at the end, even when nothing was drawn, so that old
 * tiles do not stay on show. One reads the separate tile pictures of the grid, the other cuts
 * cells out of a single 8-bit picture.
 */
#include "assembler/zoom_view.h"

#include <algorithm>

#include "image/colour.h"
#include "image/tile_image.h"

namespace Assembler {

namespace {

// Draws `tile` at (left, top), a row of pixels at a time, leaving out the rows below the picture.
void DrawTile(Platform::DrawingSurface& picture, const Image::ImageData& tile, int left, int top)
{
    // The caller passes a top above the lower edge, so at least one row remains: at height 250 and
    // top 216 it is 34. Columns are not cut here; SetRow is given all 96 pixels.
    const int rows = std::min(Image::TileHeight, picture.Height() - top);
    std::int32_t colours[Image::TileWidth];
    if (tile.BitCount == 8) {
        const auto table = Image::PaletteColours(tile);
        for (int y = 0; y < rows; ++y) {
            const std::uint8_t* pixel = &tile.Pixels[std::size_t(y) * Image::TileWidth];
            for (int x = 0; x < Image::TileWidth; ++x)
                colours[x] = table[pixel[x]];
            picture.SetRow(left, top + y, colours, Image::TileWidth);
        }
    } else {
        for (int y = 0; y < rows; ++y) {
            const std::uint8_t* pixel = &tile.Pixels[std::size_t(y) * Image::TileWidth * 3];
            for (int x = 0; x < Image::TileWidth; ++x, pixel += 3)
                colours[x] = Image::Colour::FromBgr(pixel).Value();
            picture.SetRow(left, top + y, colours, Image::TileWidth);
        }
    }
}

} // namespace

void UpdateViewPBX(const AssemblerState& state, ViewOffsets at, Platform::DrawingSurface& picture,
                   int nx, int ny)
{
    picture.Clear();
    if (!state.Empty()) {
        // nx and ny are last offsets and not counts, so 3 means four columns. In a picture 288
        // wide the fourth would start at 288 and is skipped.
        for (int i = 0; i <= nx; ++i) {
            const int c = at.ViewColumn + i;
            // Cells wholly beyond the picture would be clipped pixel by pixel; skip them.
            if (c > state.LastColumn || Image::TileWidth * i >= picture.Width())
                continue;
            // Each column has its own list of tiles, so the row is checked against that column's
            // length and shorter columns leave background below.
            const auto& tiles = state.TileGrid[c].Tiles;
            for (int r = 0; r <= ny; ++r) {
                const int t = at.ViewRow + r;
                if (t < 0 || t >= int(tiles.size()) || Image::TileHeight * r >= picture.Height())
                    continue;
                DrawTile(picture, tiles[t], Image::TileWidth * i, Image::TileHeight * r);
            }
        }
    }
    picture.Refresh();
}

void DrawSavedColours(const AssemblerState& state, ViewOffsets at, const Image::ImageData& composed,
                      Platform::DrawingSurface& picture)
{
    picture.Clear();
    if (!state.Empty() && composed.BitCount == 8) {
        const auto table = Image::PaletteColours(composed);
        // The limits come from the composed picture and not from the grid's tile lists, which is
        // why fill cells are drawn too.
        const int columns = composed.Width / Image::TileWidth;
        const int rows = composed.Height / Image::TileHeight;
        std::int32_t colours[Image::TileWidth];
        // Every cell the picture shows, whatever its size.
        for (int i = 0; Image::TileWidth * i < picture.Width(); ++i) {
            const int c = at.ViewColumn + i;
            if (c >= columns)
                continue;
            for (int r = 0; Image::TileHeight * r < picture.Height(); ++r) {
                const int t = at.ViewRow + r;
                if (t < 0 || t >= rows || Image::TileHeight * r >= picture.Height())
                    continue;
                const int shown =
                    std::min(Image::TileHeight, picture.Height() - Image::TileHeight * r);
                for (int y = 0; y < shown; ++y) {
                    // Rows are taken to be exactly Width bytes apart, so composed must have no
                    // padding at their ends.
                    const std::uint8_t* pixel =
                        &composed.Pixels[(std::size_t(t) * Image::TileHeight + std::size_t(y)) *
                                             std::size_t(composed.Width) +
                                         std::size_t(c) * Image::TileWidth];
                    for (int x = 0; x < Image::TileWidth; ++x)
                        colours[x] = table[pixel[x]];
                    picture.SetRow(Image::TileWidth * i, Image::TileHeight * r + y, colours,
                                   Image::TileWidth);
                }
            }
        }
    }
    picture.Refresh();
}

} // namespace Assembler

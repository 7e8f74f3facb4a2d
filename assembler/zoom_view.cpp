#include "assembler/zoom_view.h"

#include <algorithm>

#include "image/colour.h"
#include "image/tile_image.h"

namespace TileModule {

namespace {

// Draws `tile` at (left, top), a row of pixels at a time, leaving out the rows below the picture.
void DrawTile(Platform::DrawingSurface& picture, const ImageData& tile, int left, int top)
{
    const int rows = std::min(TileHeight, picture.Height() - top);
    std::int32_t colours[TileWidth];
    if (tile.BitCount == 8) {
        const auto table = PaletteColours(tile);
        for (int y = 0; y < rows; ++y) {
            const std::uint8_t* pixel = &tile.Pixels[std::size_t(y) * TileWidth];
            for (int x = 0; x < TileWidth; ++x)
                colours[x] = table[pixel[x]];
            picture.SetRow(left, top + y, colours, TileWidth);
        }
    } else {
        for (int y = 0; y < rows; ++y) {
            const std::uint8_t* pixel = &tile.Pixels[std::size_t(y) * TileWidth * 3];
            for (int x = 0; x < TileWidth; ++x, pixel += 3)
                colours[x] = Colour::FromBgr(pixel).Value();
            picture.SetRow(left, top + y, colours, TileWidth);
        }
    }
}

} // namespace

void UpdateViewPBX(const AssemblerState& state, ViewOffsets at, Platform::DrawingSurface& picture,
                   int nx, int ny)
{
    picture.Clear();
    if (!state.Empty()) {
        for (int i = 0; i <= nx; ++i) {
            const int c = at.ViewColumn + i;
            // Cells wholly beyond the picture would be clipped pixel by pixel; skip them.
            if (c > state.LastColumn || TileWidth * i >= picture.Width())
                continue;
            const auto& tiles = state.TileGrid[c].Tiles;
            for (int r = 0; r <= ny; ++r) {
                const int t = at.ViewRow + r;
                if (t < 0 || t >= int(tiles.size()) || TileHeight * r >= picture.Height())
                    continue;
                DrawTile(picture, tiles[t], TileWidth * i, TileHeight * r);
            }
        }
    }
    picture.Refresh();
}

void DrawSavedColours(const AssemblerState& state, ViewOffsets at, const ImageData& composed,
                      Platform::DrawingSurface& picture)
{
    picture.Clear();
    if (!state.Empty() && composed.BitCount == 8) {
        const auto table = PaletteColours(composed);
        const int columns = composed.Width / TileWidth;
        const int rows = composed.Height / TileHeight;
        std::int32_t colours[TileWidth];
        // Every cell the picture shows, whatever its size.
        for (int i = 0; TileWidth * i < picture.Width(); ++i) {
            const int c = at.ViewColumn + i;
            if (c >= columns)
                continue;
            for (int r = 0; TileHeight * r < picture.Height(); ++r) {
                const int t = at.ViewRow + r;
                if (t < 0 || t >= rows || TileHeight * r >= picture.Height())
                    continue;
                const int shown = std::min(TileHeight, picture.Height() - TileHeight * r);
                for (int y = 0; y < shown; ++y) {
                    const std::uint8_t* pixel =
                        &composed.Pixels[(std::size_t(t) * TileHeight + std::size_t(y)) *
                                             std::size_t(composed.Width) +
                                         std::size_t(c) * TileWidth];
                    for (int x = 0; x < TileWidth; ++x)
                        colours[x] = table[pixel[x]];
                    picture.SetRow(TileWidth * i, TileHeight * r + y, colours, TileWidth);
                }
            }
        }
    }
    picture.Refresh();
}

} // namespace TileModule

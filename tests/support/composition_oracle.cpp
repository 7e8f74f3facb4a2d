#include "tests/support/composition_oracle.h"

#include <algorithm>

#include "assembler/composition.h"
#include "assembler/tile_grid.h"
#include "assembler/tileset_document.h"
#include "image/tile_image.h"

namespace TestSupport {

ImageData ComposeExhaustively(const TileModule::AssemblerState& state)
{
    using namespace TileModule;
    ImageData image;
    const int columns = std::max<int>(state.LastColumn + 1, state.Columns);
    const int tileRows = columns > 1 || state.Columns > 0 ? state.Rows : state.RowsInLastColumn;
    image.Width = TileWidth * columns;
    image.Height = TileHeight * tileRows;
    image.BitCount = 8;
    TilesetPalette tileset = PaletteOfFirstTile(state.TileGrid[0].Tiles[0]);
    // A palette the user chose, free cells on its entry nearest the key colour.
    if (!state.ChosenPalette.empty())
        tileset = {state.ChosenPalette,
                   std::uint8_t(NearestPaletteIndex(state.KeyColour, state.ChosenPalette))};
    image.Palette = tileset.Palette;
    for (int r = 0; r < tileRows; ++r)
        for (int y = 0; y < TileHeight; ++y)
            for (int c = 0; c < columns; ++c)
                for (int x = 0; x < TileWidth; ++x) {
                    if (c > state.LastColumn || r >= int(state.TileGrid[c].Tiles.size())) {
                        image.Pixels.push_back(tileset.FillIndex);
                        continue;
                    }
                    const ImageData& tile = state.TileGrid[c].Tiles[r];
                    const std::size_t p = tile.BitCount == 24 ? y * 288 + 3 * x : y * 96 + x;
                    const std::int32_t colour = PixelColour(tile, p);
                    // An opened tileset's tiles keep their indices on its own palette.
                    if (tile.BitCount == 8 && !state.OpenedPalette.empty() &&
                        image.Palette == state.OpenedPalette &&
                        tile.Palette == state.OpenedPalette) {
                        image.Pixels.push_back(tile.Pixels[p]);
                        continue;
                    }
                    image.Pixels.push_back(
                        std::uint8_t(NearestPaletteIndex(colour, image.Palette)));
                }
    return image;
}

TileModule::AssemblerState GridOf(const std::vector<ImageData>& tiles)
{
    TileModule::TilesetDocument document;
    document.AddAll(tiles);
    return document.Grid();
}

} // namespace TestSupport

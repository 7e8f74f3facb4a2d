#include "tests/support/composition_oracle.h"

#include "assembler/composition.h"
#include "assembler/tile_grid.h"
#include "assembler/tileset_document.h"
#include "image/tile_image.h"

namespace TestSupport {

ImageData ComposeExhaustively(const TileModule::AssemblerState& state)
{
    using namespace TileModule;
    ImageData image;
    const int tileRows = state.LastColumn > 0 ? state.Rows : state.RowsInLastColumn;
    image.Width = TileWidth * (state.LastColumn + 1);
    image.Height = TileHeight * tileRows;
    image.BitCount = 8;
    const TilesetPalette tileset = PaletteOfFirstTile(state.TileGrid[0].Tiles[0]);
    image.Palette = tileset.Palette;
    for (int r = 0; r < tileRows; ++r)
        for (int y = 0; y < TileHeight; ++y)
            for (int c = 0; c <= state.LastColumn; ++c)
                for (int x = 0; x < TileWidth; ++x) {
                    const auto& tiles = state.TileGrid[c].Tiles;
                    if (r >= int(tiles.size())) {
                        image.Pixels.push_back(tileset.FillIndex);
                        continue;
                    }
                    const ImageData& tile = tiles[r];
                    const std::size_t p = tile.BitCount == 24 ? y * 288 + 3 * x : y * 96 + x;
                    const std::int32_t colour = PixelColour(tile, p);
                    // An entry the tileset's palette holds at the same index keeps its index.
                    if (tile.BitCount == 8 &&
                        Colour::FromQuad(image.Palette[tile.Pixels[p]]).Value() == colour) {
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

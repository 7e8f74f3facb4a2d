#include "tests/support/composition_oracle.h"

#include <algorithm>

#include "assembler/composition.h"
#include "assembler/tile_grid.h"
#include "assembler/tileset_document.h"
#include "image/colour.h"
#include "image/tile_image.h"

namespace TestSupport {

namespace {

// The grid composed onto `palette` (256 entries) by `nearest`, its cells without a tile filled
// with `fill`.
template<typename Nearest>
Image::ImageData ComposeOnto(const Assembler::AssemblerState& state,
                             const std::vector<Image::PaletteEntry>& palette, std::uint8_t fill,
                             Nearest nearest)
{
    using namespace Image;
    using namespace Assembler;
    Image::ImageData image;
    const int columns = std::max<int>(state.LastColumn + 1, state.Columns);
    const int tileRows = columns > 1 || state.Columns > 0 ? state.Rows : state.RowsInLastColumn;
    image.Width = TileWidth * columns;
    image.Height = TileHeight * tileRows;
    image.BitCount = 8;
    image.Palette = palette;
    for (int r = 0; r < tileRows; ++r)
        for (int y = 0; y < TileHeight; ++y)
            for (int c = 0; c < columns; ++c)
                for (int x = 0; x < TileWidth; ++x) {
                    if (c > state.LastColumn || r >= int(state.TileGrid[c].Tiles.size())) {
                        image.Pixels.push_back(fill);
                        continue;
                    }
                    const Image::ImageData& tile = state.TileGrid[c].Tiles[r];
                    const std::size_t p = tile.BitCount == 24 ? y * 288 + 3 * x : y * 96 + x;
                    const std::int32_t colour = PixelColour(tile, p);
                    // An opened tileset's tiles keep their indices on its own palette.
                    if (tile.BitCount == 8 && tile.OwnIndices && !state.OpenedPalette.empty() &&
                        image.Palette == state.OpenedPalette &&
                        tile.Palette == state.OpenedPalette) {
                        image.Pixels.push_back(tile.Pixels[p]);
                        continue;
                    }
                    image.Pixels.push_back(nearest(colour));
                }
    return image;
}

} // namespace

Image::ImageData ComposeExhaustively(const Assembler::AssemblerState& state)
{
    const Image::ImageData& first = state.TileGrid[0].Tiles[0];
    const Assembler::TilesetPalette tileset = Assembler::PaletteOfFirstTile(first);
    // An opened tileset's own first tile fills the free cells as its file has them, when that is
    // the same colour.
    std::uint8_t fill = tileset.FillIndex;
    if (first.OwnIndices && state.OpenedFill && first.Palette == state.OpenedPalette &&
        Image::PixelColour(first, 0) ==
            Image::Colour::FromQuad(tileset.Palette[*state.OpenedFill]).Value())
        fill = *state.OpenedFill;
    return ComposeOnto(state, tileset.Palette, fill, [&](std::int32_t colour) {
        return std::uint8_t(Assembler::NearestPaletteIndex(colour, tileset.Palette));
    });
}

Image::ImageData ComposeOntoColoursExhaustively(const Assembler::AssemblerState& state,
                                                const std::vector<Image::PaletteEntry>& colours)
{
    // The user's colours, the rest of the 256 entries the first again; the nearest entry by
    // the difference of colour values, searched in index order, the first of equals kept.
    std::vector<Image::PaletteEntry> palette = colours;
    palette.resize(Image::PaletteEntries, colours.front());
    const auto nearest = [&palette](std::int32_t colour) {
        int best = 0;
        std::int64_t bestDistance = -1;
        for (int k = 0; k < Image::PaletteEntries; ++k) {
            const Image::PaletteEntry& e = palette[std::size_t(k)];
            const std::int64_t value = e.rgbRed + 256 * e.rgbGreen + 65536 * e.rgbBlue;
            const std::int64_t distance = value > colour ? value - colour : colour - value;
            if (bestDistance < 0 || distance < bestDistance) {
                best = k;
                bestDistance = distance;
            }
        }
        return std::uint8_t(best);
    };
    return ComposeOnto(state, palette, nearest(state.KeyColour), nearest);
}

Assembler::AssemblerState GridOf(const std::vector<Image::ImageData>& tiles)
{
    Assembler::TilesetDocument document;
    document.AddAll(tiles);
    return document.Grid();
}

} // namespace TestSupport

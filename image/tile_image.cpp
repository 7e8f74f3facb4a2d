/*
 * Reads colours out of picture records, copies records, paints them and cuts tiles from a tileset.
 * PixelColour checks its indices for each single pixel, while DrawImage has PaletteColours build a
 * full table once and then converts a row at a time. No state is kept between calls.
 */
#include "image/tile_image.h"

#include <algorithm>
#include <vector>

#include "image/colour.h"

namespace Image {

std::int32_t PixelColour(const ImageData& image, std::size_t p)
{
    if (image.BitCount == 24) {
        // The last of the three bytes must exist: with 6 bytes, p = 3 is read and p = 4 gives 0.
        if (p + 2 >= image.Pixels.size())
            return 0;
        return Colour::FromBgr(&image.Pixels[p]).Value();
    }
    if (p >= image.Pixels.size() || image.Pixels[p] >= image.Palette.size())
        return 0;
    return Colour::FromQuad(image.Palette[image.Pixels[p]]).Value();
}

std::array<std::int32_t, 256> PaletteColours(const ImageData& image)
{
    std::array<std::int32_t, 256> colours{};
    // Entries beyond a short palette stay 0, so DrawImage can look up a pixel byte without a
    // check.
    for (std::size_t i = 0; i < colours.size() && i < image.Palette.size(); ++i)
        colours[i] = Colour::FromQuad(image.Palette[i]).Value();
    return colours;
}

void CopyImage(const ImageData& source, ImageData& destination)
{
    destination.Width = source.Width;
    destination.Height = source.Height;
    destination.BitCount = source.BitCount;
    // Clearing first leaves zeros after a short palette; `source` must therefore be a different
    // record.
    destination.Palette.assign(PaletteEntries, PaletteEntry{});
    if (source.BitCount == 8)
        std::copy_n(source.Palette.begin(), std::min<std::size_t>(source.Palette.size(), 256),
                    destination.Palette.begin());
    destination.Pixels = source.Pixels;
    // A copy is the same tile: a recipe makes it as it made the tile, and an opened tileset's
    // tile keeps its indices.
    destination.From = source.From;
    destination.OwnIndices = source.OwnIndices;
}

void DrawImage(Platform::DrawingSurface& surface, const ImageData& image)
{
    if (image.Width <= 0 || image.Height <= 0 || (image.BitCount != 8 && image.BitCount != 24))
        return;
    const std::size_t bytes = image.BitCount == 24 ? 3 : 1;
    const auto table = PaletteColours(image);
    std::vector<std::int32_t> row(static_cast<std::size_t>(image.Width));
    std::size_t p = 0;
    for (int y = 0; y < image.Height; ++y) {
        // At 4 pixels of 24 bits a row takes 12 bytes, so 30 bytes paint two rows.
        if (p + row.size() * bytes > image.Pixels.size())
            return; // the record holds no more whole rows
        for (std::size_t x = 0; x < row.size(); ++x, p += bytes)
            row[x] =
                bytes == 3 ? Colour::FromBgr(&image.Pixels[p]).Value() : table[image.Pixels[p]];
        surface.SetRow(0, y, row.data(), image.Width);
    }
}

void CutTile(const ImageData& tileset, int column, int row, ImageData& tile)
{
    const std::size_t width = std::size_t(tileset.Width);
    // The cell must lie inside the tileset. In one 960 wide, column 2, row 1 starts at 72 * 960 +
    // 192 = 69312.
    for (int y = 0; y < TileHeight; ++y)
        std::copy_n(&tileset.Pixels[(std::size_t(row) * TileHeight + std::size_t(y)) * width +
                                    std::size_t(column) * TileWidth],
                    TileWidth, &tile.Pixels[std::size_t(y) * TileWidth]);
}

} // namespace Image

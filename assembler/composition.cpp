#include "assembler/composition.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "image/image_effects.h"
#include "image/tile_image.h"

namespace TileModule {

namespace {

std::int32_t EntryColour(const RGBQUAD& e)
{
    return e.rgbRed + 256 * e.rgbGreen + 65536 * e.rgbBlue;
}

// A box of colours for the median cut, by their red, green and blue parts.
struct Box
{
    std::vector<std::array<int, 3>> colours;

    int LongestChannel(int& range) const
    {
        int best = 0;
        range = -1;
        for (int ch = 0; ch < 3; ++ch) {
            auto [lo, hi] = std::minmax_element(colours.begin(), colours.end(),
                                                [ch](auto& a, auto& b) { return a[ch] < b[ch]; });
            if ((*hi)[ch] - (*lo)[ch] > range) {
                range = (*hi)[ch] - (*lo)[ch];
                best = ch;
            }
        }
        return best;
    }
};

std::vector<RGBQUAD> MedianCut(const std::vector<std::int32_t>& pixels)
{
    std::vector<Box> boxes(1);
    for (std::int32_t c : pixels)
        boxes[0].colours.push_back({c & 255, (c >> 8) & 255, (c >> 16) & 255});
    while (boxes.size() < PaletteEntries) {
        // Split the box whose colours spread furthest along one channel, at its median.
        int widest = -1, widestRange = 0, channel = 0;
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            int range = 0;
            const int ch = boxes[b].LongestChannel(range);
            if (range > widestRange) {
                widest = int(b);
                widestRange = range;
                channel = ch;
            }
        }
        if (widest < 0)
            break;
        auto& colours = boxes[widest].colours;
        std::sort(colours.begin(), colours.end(),
                  [channel](auto& a, auto& b) { return a[channel] < b[channel]; });
        std::size_t half = colours.size() / 2;
        // Keep equal values together so both halves are non-empty and distinct.
        while (half > 0 && colours[half][channel] == colours[half - 1][channel])
            --half;
        if (half == 0)
            half = colours.size() / 2;
        Box upper{{colours.begin() + std::ptrdiff_t(half), colours.end()}};
        colours.resize(half);
        boxes.push_back(std::move(upper));
    }
    std::vector<RGBQUAD> palette;
    for (const Box& box : boxes) {
        long sum[3] = {0, 0, 0};
        for (const auto& c : box.colours)
            for (int ch = 0; ch < 3; ++ch)
                sum[ch] += c[ch];
        const long n = long(box.colours.size());
        palette.push_back({std::uint8_t((sum[2] + n / 2) / n), std::uint8_t((sum[1] + n / 2) / n),
                           std::uint8_t((sum[0] + n / 2) / n), 0});
    }
    return palette;
}

} // namespace

int NearestPaletteIndex(std::int32_t colour, const std::vector<RGBQUAD>& palette)
{
    int best = 256;
    std::int64_t bestDistance = 0;
    for (int k = 0; k < int(palette.size()) && k < 256; ++k) {
        const std::int64_t d = std::llabs(std::int64_t{colour} - EntryColour(palette[k]));
        if (best == 256 || d < bestDistance) {
            best = k;
            bestDistance = d;
        }
    }
    return best;
}

PaletteMatcher::PaletteMatcher(const std::vector<RGBQUAD>& palette)
{
    for (std::size_t k = 0; k < palette.size() && k < 256; ++k)
        sorted_.push_back({EntryColour(palette[k]), std::uint8_t(k)});
    // Sorted by value, then index, so the first of equal values carries the lowest index.
    std::sort(sorted_.begin(), sorted_.end());
    sorted_.erase(std::unique(sorted_.begin(), sorted_.end(),
                              [](auto& a, auto& b) { return a.first == b.first; }),
                  sorted_.end());
}

std::uint8_t PaletteMatcher::Nearest(std::int32_t colour) const
{
    // With distinct values only the neighbours either side of `colour` can be nearest.
    auto above = std::lower_bound(sorted_.begin(), sorted_.end(),
                                  std::pair<std::int32_t, std::uint8_t>{colour, 0});
    if (above == sorted_.begin())
        return above->second;
    auto below = above - 1;
    if (above == sorted_.end())
        return below->second;
    const std::int64_t up = std::int64_t{above->first} - colour;
    const std::int64_t down = std::int64_t{colour} - below->first;
    if (up != down)
        return up < down ? above->second : below->second;
    return std::min(above->second, below->second);
}

TilesetPalette PaletteOfFirstTile(const ImageData& firstTile)
{
    TilesetPalette result;
    if (firstTile.BitCount == 8) {
        result.Palette = firstTile.Palette;
        result.Palette.resize(PaletteEntries);
        result.FillIndex = firstTile.Pixels.empty() ? 0 : firstTile.Pixels[0];
        return result;
    }
    std::vector<std::int32_t> pixels;
    pixels.reserve(std::size_t(TileWidth) * TileHeight);
    for (std::size_t p = 0; p + 2 < firstTile.Pixels.size(); p += 3)
        pixels.push_back(PixelColour(firstTile, p));
    std::vector<std::int32_t> distinct;
    std::unordered_set<std::int32_t> seen;
    for (std::int32_t c : pixels)
        if (seen.insert(c).second && distinct.size() <= PaletteEntries)
            distinct.push_back(c);
    if (distinct.size() <= PaletteEntries) {
        for (std::int32_t c : distinct)
            result.Palette.push_back(
                {std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c), 0});
        result.Palette.resize(PaletteEntries,
                              result.Palette.empty() ? RGBQUAD{} : result.Palette[0]);
    } else {
        result.Palette = MedianCut(pixels);
        result.Palette.resize(PaletteEntries, result.Palette[0]);
    }
    result.FillIndex =
        std::uint8_t(NearestPaletteIndex(pixels.empty() ? 0 : pixels[0], result.Palette));
    return result;
}

void ComposeTileset(const AssemblerState& state, ImageData& image, Platform::Progress& status)
{
    if (state.Empty())
        return;
    const int lastColumn = state.LastColumn;
    const int tileRows = lastColumn > 0 ? GridRows : state.RowsInLastColumn;

    status.SetBusy(true);
    status.SetVisible(false);
    status.SetStage("Initializing Tileset");
    status.Refresh();

    image.Width = TileWidth * (lastColumn + 1);
    image.Height = TileHeight * tileRows;
    image.BitCount = 8;
    const ImageData& first = state.TileGrid[0].Tiles[0];
    const TilesetPalette tileset = PaletteOfFirstTile(first);
    image.Palette = tileset.Palette;

    status.SetStage("Initialization complete.  Assembling Tileset.");
    status.Refresh();
    const std::size_t width = std::size_t(image.Width);
    image.Pixels.assign(width * std::size_t(image.Height), 0);
    status.SetMaximum(double(width) * image.Height);
    status.SetVisible(true);

    // Each 8-bit tile's 256 entries are matched once; 24-bit pixels by the exact search.
    const PaletteMatcher matcher(image.Palette);
    std::vector<std::array<std::uint8_t, 256>> maps;
    std::vector<const std::array<std::uint8_t, 256>*> mapOf;
    for (int c = 0; c <= lastColumn; ++c)
        for (const ImageData& tile : state.TileGrid[c].Tiles)
            if (tile.BitCount == 8) {
                const auto colours = PaletteColours(tile);
                auto& map = maps.emplace_back();
                for (int i = 0; i < 256; ++i)
                    map[i] = matcher.Nearest(colours[i]);
            }
    std::size_t next = 0;
    for (int c = 0; c <= lastColumn; ++c)
        for (const ImageData& tile : state.TileGrid[c].Tiles)
            mapOf.push_back(tile.BitCount == 8 ? &maps[next++] : nullptr);

    std::uint8_t* out = image.Pixels.data();
    std::size_t count = 0;
    for (int r = 0; r < tileRows; ++r) {
        for (int y = 0; y < TileHeight; ++y) {
            std::size_t cell = 0;
            for (int c = 0; c <= lastColumn; ++c) {
                const auto& tiles = state.TileGrid[c].Tiles;
                const std::size_t cellIndex = cell + std::size_t(r);
                cell += tiles.size();
                if (r >= int(tiles.size())) {
                    std::fill_n(out, TileWidth, tileset.FillIndex);
                } else if (const auto* map = mapOf[cellIndex]) {
                    const std::uint8_t* pixel = &tiles[r].Pixels[std::size_t(y) * TileWidth];
                    for (int x = 0; x < TileWidth; ++x)
                        out[x] = (*map)[pixel[x]];
                } else {
                    const std::uint8_t* pixel = &tiles[r].Pixels[std::size_t(y) * TileWidth * 3];
                    std::int32_t lastColour = -1;
                    std::uint8_t lastIndex = 0;
                    for (int x = 0; x < TileWidth; ++x, pixel += 3) {
                        const std::int32_t colour = pixel[2] + 256 * pixel[1] + 65536 * pixel[0];
                        if (colour != lastColour) {
                            lastColour = colour;
                            lastIndex = matcher.Nearest(colour);
                        }
                        out[x] = lastIndex;
                    }
                }
                out += TileWidth;
            }
            count += width;
            status.SetValue(double(count));
            status.PumpEvents();
        }
    }

    status.SetStage("Final processing...");
    status.Refresh();
    modImageEffects::FlipVertical(image);
    status.SetBusy(false);
}

} // namespace TileModule

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "assembler/assembler_state.h"
#include "image/colour.h"
#include "platform/progress.h"

namespace Assembler {

// The index of the palette entry nearest to `colour`, by the difference of packed colour values
// (red + 256 * green + 65536 * blue), the lowest index among equals: the exhaustive search in
// index order, kept as the rule's definition.
int NearestPaletteIndex(std::int32_t colour, const std::vector<Image::PaletteEntry>& palette);

// Gives, for any colour, the index NearestPaletteIndex gives. Along the packed colour values the
// answer changes only at the midpoints between neighbouring distinct palette values (a midpoint
// itself, a tie, takes the lower index of the two), so the colour axis splits into at most 511
// segments of one answer each. A table by the colour's top 16 bits holds the answer wherever
// those 256 colours share one, which is nearly everywhere; elsewhere a binary search in the
// segments gives it.
class PaletteMatcher
{
public:
    explicit PaletteMatcher(const std::vector<Image::PaletteEntry>& palette);
    // Inline: composition asks it of every pixel of a 24-bit tile.
    std::uint8_t Nearest(std::int32_t colour) const
    {
        if (colour >= 0 && colour <= 0xFFFFFF) {
            const std::uint16_t answer = byTopBits_[std::size_t(colour) >> 8];
            if (answer != Mixed)
                return std::uint8_t(answer);
        }
        return NearestInSegments(colour);
    }

private:
    std::uint8_t NearestInSegments(std::int32_t colour) const;
    static constexpr std::uint16_t Mixed = 0xFFFF;
    std::vector<std::int32_t> segmentStarts_; // the first colour of each segment, ascending
    std::vector<std::uint8_t> segmentIndices_;
    std::vector<std::uint16_t> byTopBits_; // the answer for colours c with c >> 8 == i, or Mixed
};

// The tileset's palette and the index that fills cells without a tile, both from the tile in
// cell (0, 0): an 8-bit tile gives its own palette and its top-left index. A 24-bit tile gives its
// distinct colours in order of first appearance (unused entries repeat the first colour), or a
// 256-colour median cut when it has more, and the entry nearest its top-left colour.
struct TilesetPalette
{
    std::vector<Image::PaletteEntry> Palette;
    std::uint8_t FillIndex = 0;
};
TilesetPalette PaletteOfFirstTile(const Image::ImageData& firstTile);

// The palette a save of the grid composes onto: the one the user chose, free cells taking its
// entry nearest the key colour, or else the first tile's.
TilesetPalette SavedPalette(const AssemblerState& state);

// What the palette does to the grid's colours in a save: how many pixels of its tiles come out
// in another colour, and the largest change in levels (0 to 255) of any one channel, with the
// colour it happens to and what that colour becomes (of those with the largest change, the one of
// the highest value, so the report does not depend on the order pixels are met).
struct ComposeReport
{
    std::int64_t PixelsChanged = 0;
    int LargestLevels = 0;
    Image::Colour LargestFrom;
    Image::Colour LargestTo;

    friend bool operator==(const ComposeReport&, const ComposeReport&) = default;
};

// The largest channel difference of two colours, in levels. Inline, as composition asks it of
// every pixel it counts.
constexpr int LevelsApart(Image::Colour a, Image::Colour b)
{
    const auto apart = [](int x, int y) { return x > y ? x - y : y - x; };
    const int red = apart(a.Red, b.Red);
    const int green = apart(a.Green, b.Green);
    const int blue = apart(a.Blue, b.Blue);
    return red > green ? (red > blue ? red : blue) : (green > blue ? green : blue);
}

// "N pixels change colour in the save; the largest change is L levels (a red of #C81E1E becomes
// #A51E1E)"; with no change, "... the largest change is 0 levels".
std::string DescribeSavedColours(const ComposeReport& report);

// A plain word for a colour's hue, with its article: "a red", "an orange", "a grey".
std::string ColourName(Image::Colour colour);

// Composes the grid into one 8-bit image on SavedPalette (the first tile's unless one was chosen),
// rows top-down, columns of the grid's Rows (at least an opened tileset's columns, its free cells
// filled); every tile's colours are mapped by the NearestPaletteIndex rule, except that the tiles
// of an opened tileset keep their indices while its palette is the one saved onto. Reports through
// `status`: busy, the three stages, the maximum Width * Height, the running count and one
// event pump per pixel row. An empty grid leaves `image` and `status` untouched. `report`, when
// given, receives what the palette did, counted as the pixels are matched.
void ComposeTileset(const AssemblerState& state, Image::ImageData& image,
                    Platform::Progress& status, ComposeReport* report = nullptr);

// Composes as ComposeTileset does, byte for byte, with nothing to report on the way: the halves
// of the picture on two cores at once. For showing the colours a save will give.
void ComposeForView(const AssemblerState& state, Image::ImageData& image, ComposeReport& report);

} // namespace Assembler

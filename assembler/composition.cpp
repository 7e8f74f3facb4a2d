#include "assembler/composition.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <optional>
#include <thread>
#include <unordered_set>

#include "image/colour.h"
#include "image/tile_image.h"

namespace Assembler {

namespace {

std::int32_t EntryColour(const Image::PaletteEntry& e)
{
    return Image::Colour::FromQuad(e).Value();
}

// A box of colours for the median cut, by their red, green and blue parts, with the channel
// along which they spread furthest.
struct Box
{
    std::vector<std::array<int, 3>> colours;
    int range = -1;
    int channel = 0;

    explicit Box(std::vector<std::array<int, 3>> c) : colours(std::move(c))
    {
        for (int ch = 0; ch < 3; ++ch) {
            auto [lo, hi] = std::minmax_element(colours.begin(), colours.end(),
                                                [ch](auto& a, auto& b) { return a[ch] < b[ch]; });
            if (lo != colours.end() && (*hi)[ch] - (*lo)[ch] > range) {
                range = (*hi)[ch] - (*lo)[ch];
                channel = ch;
            }
        }
    }
};

// At most `entries` colours that stand for `pixels`.
std::vector<Image::PaletteEntry> MedianCut(const std::vector<std::int32_t>& pixels,
                                           std::size_t entries)
{
    std::vector<std::array<int, 3>> all;
    for (std::int32_t c : pixels) {
        const Image::Colour colour = Image::Colour::FromValue(c);
        all.push_back({colour.Red, colour.Green, colour.Blue});
    }
    std::vector<Box> boxes;
    boxes.emplace_back(std::move(all));
    while (boxes.size() < entries) {
        // Split the box whose colours spread furthest along one channel, at its median.
        auto widest = std::max_element(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            return a.range < b.range;
        });
        if (widest->range <= 0)
            break;
        std::vector<std::array<int, 3>> colours = std::move(widest->colours);
        const int channel = widest->channel;
        // Split at the median value v along the channel: the colours below v, or, when none is,
        // those up to v. Equal values stay together, and the range is positive, so both parts
        // hold colours. Only the median is found, not the whole order: the sets are what count.
        auto at = [channel](const std::array<int, 3>& c) { return c[channel]; };
        auto middle = colours.begin() + std::ptrdiff_t(colours.size() / 2);
        std::nth_element(colours.begin(), middle, colours.end(),
                         [&at](auto& a, auto& b) { return at(a) < at(b); });
        const int median = at(*middle);
        auto split = std::partition(colours.begin(), colours.end(),
                                    [&](const auto& c) { return at(c) < median; });
        if (split == colours.begin())
            split = std::partition(colours.begin(), colours.end(),
                                   [&](const auto& c) { return at(c) <= median; });
        const std::size_t half = std::size_t(split - colours.begin());
        std::vector<std::array<int, 3>> upper(colours.begin() + std::ptrdiff_t(half),
                                              colours.end());
        colours.resize(half);
        *widest = Box(std::move(colours));
        boxes.emplace_back(std::move(upper));
    }
    std::vector<Image::PaletteEntry> palette;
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

int NearestPaletteIndex(std::int32_t colour, const std::vector<Image::PaletteEntry>& palette)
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

PaletteMatcher::PaletteMatcher(const std::vector<Image::PaletteEntry>& palette)
{
    std::vector<std::pair<std::int32_t, std::uint8_t>> sorted;
    for (std::size_t k = 0; k < palette.size() && k < 256; ++k)
        sorted.push_back({EntryColour(palette[k]), std::uint8_t(k)});
    // Sorted by value, then index, so the first of equal values carries the lowest index.
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end(),
                             [](auto& a, auto& b) { return a.first == b.first; }),
                 sorted.end());
    if (sorted.empty())
        sorted.push_back({0, 0});

    auto addSegment = [this](std::int32_t start, std::uint8_t index) {
        segmentStarts_.push_back(start);
        segmentIndices_.push_back(index);
    };
    addSegment(std::numeric_limits<std::int32_t>::min(), sorted[0].second);
    for (std::size_t i = 0; i + 1 < sorted.size(); ++i) {
        const std::int64_t sum = std::int64_t{sorted[i].first} + sorted[i + 1].first;
        if (sum % 2 == 0) {
            const auto middle = std::int32_t(sum / 2);
            addSegment(middle, std::min(sorted[i].second, sorted[i + 1].second));
            addSegment(middle + 1, sorted[i + 1].second);
        } else {
            addSegment(std::int32_t((sum - 1) / 2 + 1), sorted[i + 1].second);
        }
    }

    byTopBits_.resize(65536);
    std::size_t segment = 0;
    for (std::size_t top = 0; top < byTopBits_.size(); ++top) {
        const auto first = std::int32_t(top << 8);
        while (segment + 1 < segmentStarts_.size() && segmentStarts_[segment + 1] <= first)
            ++segment;
        const bool split =
            segment + 1 < segmentStarts_.size() && segmentStarts_[segment + 1] <= first + 255;
        byTopBits_[top] = split ? Mixed : segmentIndices_[segment];
    }
}

std::uint8_t PaletteMatcher::NearestInSegments(std::int32_t colour) const
{
    const auto after = std::upper_bound(segmentStarts_.begin(), segmentStarts_.end(), colour);
    return segmentIndices_[std::size_t(after - segmentStarts_.begin()) - 1];
}

TilesetPalette PaletteOfFirstTile(const Image::ImageData& firstTile)
{
    TilesetPalette result;
    if (firstTile.BitCount == 8) {
        result.Palette = firstTile.Palette;
        result.Palette.resize(Image::PaletteEntries);
        result.FillIndex = firstTile.Pixels.empty() ? 0 : firstTile.Pixels[0];
        return result;
    }
    std::vector<std::int32_t> pixels;
    pixels.reserve(std::size_t(Image::TileWidth) * Image::TileHeight);
    for (std::size_t p = 0; p + 2 < firstTile.Pixels.size(); p += 3)
        pixels.push_back(Image::PixelColour(firstTile, p));
    std::vector<std::int32_t> distinct;
    std::unordered_set<std::int32_t> seen;
    // Only whether there are more than 256 counts: the search stops at the 257th.
    for (std::int32_t c : pixels)
        if (seen.insert(c).second) {
            distinct.push_back(c);
            if (distinct.size() > Image::PaletteEntries)
                break;
        }
    if (distinct.size() <= Image::PaletteEntries) {
        for (std::int32_t c : distinct)
            result.Palette.push_back(Image::Colour::FromValue(c).Quad());
        result.Palette.resize(Image::PaletteEntries,
                              result.Palette.empty() ? Image::PaletteEntry{} : result.Palette[0]);
    } else {
        // The key colour keeps an entry of its own, exactly: the cells without a tile and the
        // tiles' transparent pixels must come out in it, not in some colour near it.
        const std::int32_t key = pixels[0];
        std::vector<std::int32_t> others;
        others.reserve(pixels.size());
        std::copy_if(pixels.begin(), pixels.end(), std::back_inserter(others),
                     [key](std::int32_t c) { return c != key; });
        result.Palette = {Image::Colour::FromValue(key).Quad()};
        const std::vector<Image::PaletteEntry> rest = MedianCut(others, Image::PaletteEntries - 1);
        result.Palette.insert(result.Palette.end(), rest.begin(), rest.end());
        result.Palette.resize(Image::PaletteEntries, result.Palette[0]);
    }
    result.FillIndex =
        std::uint8_t(NearestPaletteIndex(pixels.empty() ? 0 : pixels[0], result.Palette));
    return result;
}

TilesetPalette SavedPalette(const AssemblerState& state)
{
    if (state.ChosenPalette.empty()) {
        const Image::ImageData& first = state.TileGrid[0].Tiles[0];
        TilesetPalette palette = PaletteOfFirstTile(first);
        // An opened tileset's own first tile may hold its corner in a lower entry of the same
        // colour than the tile it was made from: its free cells are filled as they were.
        if (first.OwnIndices && state.OpenedFill && first.Palette == state.OpenedPalette &&
            Image::Colour::FromQuad(palette.Palette[*state.OpenedFill]) ==
                Image::Colour::FromQuad(palette.Palette[palette.FillIndex]))
            palette.FillIndex = *state.OpenedFill;
        return palette;
    }
    return {state.ChosenPalette,
            std::uint8_t(NearestPaletteIndex(state.KeyColour, state.ChosenPalette))};
}

namespace {

// Composes the grid row by row of pixels: what the save and the view of its colours share. The
// palette, the matcher and each 8-bit tile's map are made once; ComposeRows then fills any run of
// pixel rows, so runs can be composed one by one or side by side.
class Composer
{
public:
    Composer(const AssemblerState& state, Image::ImageData& image)
        : state_(state), image_(image), fill_(SavedPalette(state))
    {
        // A new grid's single column is as tall as its tiles; an opened tileset keeps its shape.
        const int columns = state.SavedColumns();
        image.Width = Image::TileWidth * columns;
        image.Height = Image::TileHeight *
                       (columns > 1 || state.Columns > 0 ? state.Rows : state.RowsInLastColumn);
        image.BitCount = 8;
        image.Palette = fill_.Palette;
    }

    // After the palette is in place: the pixels, the matcher and the tiles' maps.
    void Prepare()
    {
        image_.Pixels.assign(std::size_t(image_.Width) * std::size_t(image_.Height), 0);
        matcher_.emplace(image_.Palette);
        saved_ = Image::PaletteColours(image_);
        // An opened tileset's own tiles keep their indices while its palette is the tileset's, so
        // it saves as the same bytes where its palette repeats a colour; every other tile, on
        // that palette or not, goes by the nearest colour.
        const bool opened = !state_.OpenedPalette.empty() && image_.Palette == state_.OpenedPalette;
        // Each 8-bit tile's 256 entries are matched once, with how far each moves; 24-bit pixels
        // by the exact search.
        for (int c = 0; c <= state_.LastColumn; ++c)
            for (const Image::ImageData& tile : state_.TileGrid[std::size_t(c)].Tiles)
                if (tile.BitCount == 8) {
                    const auto colours = Image::PaletteColours(tile);
                    const bool keep =
                        opened && tile.OwnIndices && tile.Palette == state_.OpenedPalette;
                    auto& map = maps_.emplace_back();
                    for (int i = 0; i < 256; ++i) {
                        map.Index[i] = keep ? std::uint8_t(i) : matcher_->Nearest(colours[i]);
                        map.Change[i] = ChangeKey(colours[i], saved_[map.Index[i]]);
                    }
                }
        std::size_t next = 0;
        for (int c = 0; c <= state_.LastColumn; ++c)
            for (const Image::ImageData& tile : state_.TileGrid[std::size_t(c)].Tiles)
                mapOf_.push_back(tile.BitCount == 8 ? &maps_[next++] : nullptr);
    }

    int PixelRows() const { return image_.Height; }

    // Fills the pixel rows [first, last) of the image; adds what the palette did to `report`,
    // when there is one to tell (a save from the window has none, and skips the counting).
    void ComposeRows(int first, int last, ComposeReport* report) const
    {
        ComposeReport none;
        if (report)
            ComposeRowsCounting<true>(first, last, *report);
        else
            ComposeRowsCounting<false>(first, last, none);
    }

    template<bool Count> void ComposeRowsCounting(int first, int last, ComposeReport& report) const
    {
        std::int64_t changed = 0;
        std::uint32_t largest = 0;
        const std::size_t width = std::size_t(image_.Width);
        const int columns = image_.Width / Image::TileWidth;
        for (int row = first; row < last; ++row) {
            const int r = row / Image::TileHeight;
            const int y = row % Image::TileHeight;
            std::uint8_t* out = image_.Pixels.data() + std::size_t(row) * width;
            std::size_t cell = 0;
            for (int c = 0; c < columns; ++c, out += Image::TileWidth) {
                const auto& tiles =
                    c <= state_.LastColumn ? state_.TileGrid[std::size_t(c)].Tiles : noTiles_;
                const std::size_t cellIndex = cell + std::size_t(r);
                cell += tiles.size();
                if (r >= int(tiles.size())) {
                    std::fill_n(out, Image::TileWidth, fill_.FillIndex);
                } else if (const EntryMap* map = mapOf_[cellIndex]) {
                    const std::uint8_t* pixel =
                        &tiles[std::size_t(r)].Pixels[std::size_t(y) * Image::TileWidth];
                    for (int x = 0; x < Image::TileWidth; ++x) {
                        out[x] = map->Index[pixel[x]];
                        if constexpr (Count) {
                            const std::uint32_t change = map->Change[pixel[x]];
                            changed += change != 0;
                            largest = std::max(largest, change);
                        }
                    }
                } else {
                    const std::uint8_t* pixel =
                        &tiles[std::size_t(r)].Pixels[std::size_t(y) * Image::TileWidth * 3];
                    std::int32_t lastColour = -1;
                    std::uint8_t lastIndex = 0;
                    std::uint32_t lastChange = 0;
                    for (int x = 0; x < Image::TileWidth; ++x, pixel += 3) {
                        const std::int32_t colour = Image::Colour::FromBgr(pixel).Value();
                        if (colour != lastColour) {
                            lastColour = colour;
                            lastIndex = matcher_->Nearest(colour);
                            if constexpr (Count) {
                                lastChange = ChangeKey(colour, saved_[lastIndex]);
                                largest = std::max(largest, lastChange);
                            }
                        }
                        out[x] = lastIndex;
                        if constexpr (Count)
                            changed += lastChange != 0;
                    }
                }
            }
        }
        if constexpr (Count) {
            report.PixelsChanged += changed;
            Merge(report, largest);
        }
    }

    // Adds the change of key `largest` to `report`, whose own largest change it may replace.
    void Merge(ComposeReport& report, std::uint32_t largest) const
    {
        const std::uint32_t reported =
            report.LargestLevels == 0
                ? 0
                : std::uint32_t(report.LargestLevels) << 24 | report.LargestFrom.Value();
        if (largest <= reported)
            return;
        const std::int32_t from = std::int32_t(largest & 0xFFFFFF);
        report.LargestLevels = int(largest >> 24);
        report.LargestFrom = Image::Colour::FromValue(from);
        report.LargestTo = Image::Colour::FromValue(saved_[matcher_->Nearest(from)]);
    }

private:
    // A colour's change in one number, so that the pixel loops need only a max: the levels
    // apart in the top byte and the colour itself below (ties go to the highest colour), and 0
    // when the colour stays.
    static std::uint32_t ChangeKey(std::int32_t colour, std::int32_t saved)
    {
        const int levels =
            LevelsApart(Image::Colour::FromValue(colour), Image::Colour::FromValue(saved));
        return levels == 0 ? 0 : std::uint32_t(levels) << 24 | std::uint32_t(colour);
    }

    struct EntryMap
    {
        std::array<std::uint8_t, 256> Index;
        std::array<std::uint32_t, 256> Change; // ChangeKey of the entry's colour
    };

    const AssemblerState& state_;
    const std::vector<Image::ImageData> noTiles_; // a free column's
    Image::ImageData& image_;
    TilesetPalette fill_;
    std::optional<PaletteMatcher> matcher_;
    std::array<std::int32_t, 256> saved_{};
    std::vector<EntryMap> maps_;
    std::vector<const EntryMap*> mapOf_;
};

} // namespace

void ComposeTileset(const AssemblerState& state, Image::ImageData& image,
                    Platform::Progress& status, ComposeReport* report)
{
    if (state.Empty())
        return;

    // However composition ends, the progress window goes and the window takes commands again.
    struct BusyScope
    {
        Platform::Progress& status;
        explicit BusyScope(Platform::Progress& s) : status(s) { status.SetBusy(true); }
        ~BusyScope() { status.SetBusy(false); }
    } busy(status);
    status.SetValue(0);
    status.SetVisible(false);
    status.SetStage("Initializing Tileset");
    status.Refresh();

    Composer composer(state, image);

    status.SetStage("Initialization complete.  Assembling Tileset.");
    status.Refresh();
    composer.Prepare();
    const double width = image.Width;
    status.SetMaximum(width * image.Height);
    status.SetVisible(true);

    // One pixel row at a time, the windows kept alive after each.
    ComposeReport counted;
    for (int row = 0; row < composer.PixelRows(); ++row) {
        composer.ComposeRows(row, row + 1, report ? &counted : nullptr);
        status.SetValue(width * (row + 1));
        status.PumpEvents();
    }
    if (report)
        *report = counted;
    // The last stage stays for the user to see, though the rows no longer need turning over: the
    // writer stores them bottom-up itself.
    status.SetStage("Final processing...");
    status.Refresh();
}

void ComposeForView(const AssemblerState& state, Image::ImageData& image, ComposeReport& report)
{
    report = {};
    if (state.Empty())
        return;
    Composer composer(state, image);
    composer.Prepare();
    // Nobody waits on progress here: the lower half of the rows goes to a second core.
    const int half = composer.PixelRows() / 2;
    ComposeReport lower;
    std::thread second([&] { composer.ComposeRows(half, composer.PixelRows(), &lower); });
    composer.ComposeRows(0, half, &report);
    second.join();
    report.PixelsChanged += lower.PixelsChanged;
    if (lower.LargestLevels != 0)
        composer.Merge(report,
                       std::uint32_t(lower.LargestLevels) << 24 | lower.LargestFrom.Value());
}

std::string ColourName(Image::Colour colour)
{
    const int high = std::max({colour.Red, colour.Green, colour.Blue});
    const int low = std::min({colour.Red, colour.Green, colour.Blue});
    if (high < 40)
        return "a black";
    // Hardly any hue: a grey, or white when light.
    if (high - low < 24 || (high - low) * 100 < high * 15)
        return high > 230 ? "a white" : "a grey";
    // The hue in degrees, from the strongest channel.
    const double span = high - low;
    double hue = 0;
    if (high == colour.Red)
        hue = 60 * std::fmod((colour.Green - colour.Blue) / span + 6, 6.0);
    else if (high == colour.Green)
        hue = 60 * ((colour.Blue - colour.Red) / span + 2);
    else
        hue = 60 * ((colour.Red - colour.Green) / span + 4);
    static constexpr std::pair<double, const char*> hues[] = {
        {15, "a red"},   {45, "an orange"}, {70, "a yellow"},  {165, "a green"},
        {195, "a cyan"}, {255, "a blue"},   {290, "a purple"}, {345, "a pink"},
    };
    for (const auto& [below, name] : hues)
        if (hue < below)
            return name;
    return "a red";
}

std::string DescribeSavedColours(const ComposeReport& report)
{
    std::string text = std::to_string(report.PixelsChanged) +
                       " pixels change colour in the save; the largest change is " +
                       std::to_string(report.LargestLevels) + " levels";
    if (report.LargestLevels == 0)
        return text;
    const auto hex = [](Image::Colour c) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "#%02X%02X%02X", c.Red, c.Green, c.Blue);
        return std::string(digits);
    };
    return text + " (" + ColourName(report.LargestFrom) + " of " + hex(report.LargestFrom) +
           " becomes " + hex(report.LargestTo) + ")";
}

} // namespace Assembler

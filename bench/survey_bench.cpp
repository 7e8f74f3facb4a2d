// The palette workshop's surveys of a full grid of 132 tiles against plain passes over the same
// pixels: the duplicate search in four turns, the colours report, the changed pixels marked over
// the zoom view, and the comparison of two full tilesets.
#include <algorithm>
#include <random>

#include "assembler/composition.h"
#include "assembler/grid_edit.h"
#include "assembler/tileset_survey.h"
#include "bench/ratio_reporter.h"
#include "image/image_effects.h"
#include "image/tile_image.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/composition_oracle.h"

namespace {

// 132 tiles of random pixels, each 8-bit on a palette of its own; every seventh repeats an
// earlier one, turned.
const Assembler::AssemblerState& Grid()
{
    static const Assembler::AssemblerState grid = [] {
        std::mt19937 random(5);
        std::uniform_int_distribution<int> byte(0, 255);
        std::vector<Image::ImageData> tiles;
        for (int n = 0; n < 132; ++n) {
            Image::ImageData tile = TestSupport::TestPicture(96, 72, 8, n);
            if (n % 7 == 6) {
                tile = tiles[std::size_t(n / 2)];
                Image::MirrorImage(tile);
            } else {
                for (auto& b : tile.Pixels)
                    b = std::uint8_t(byte(random));
                for (auto& e : tile.Palette)
                    e = {std::uint8_t(byte(random)), std::uint8_t(byte(random)),
                         std::uint8_t(byte(random)), 0};
            }
            tiles.push_back(tile);
        }
        return TestSupport::GridOf(tiles);
    }();
    return grid;
}

const Image::ImageData& Composed()
{
    static const Image::ImageData composed = [] {
        Image::ImageData image;
        Assembler::ComposeReport report;
        Assembler::ComposeForView(Grid(), image, report);
        return image;
    }();
    return composed;
}

void FindDuplicates(benchmark::State& st)
{
    for (auto _ : st) {
        auto found = Assembler::FindDuplicates(Assembler::TilesOfGrid(Grid()), Grid().KeyColour);
        benchmark::DoNotOptimize(found.data());
    }
}

// Each tile's colours read once and walked in its four turns, summing them.
void ReadTilesInFourTurns(benchmark::State& st)
{
    for (auto _ : st) {
        std::uint64_t sum = 0;
        for (const auto& tile : Assembler::TilesOfGrid(Grid()))
            for (int turn = 0; turn < 4; ++turn)
                for (int y = 0; y < 72; ++y)
                    for (int x = 0; x < 96; ++x)
                        sum += std::uint32_t(tile[std::size_t(turn & 2 ? 71 - y : y) * 96 +
                                                  std::size_t(turn & 1 ? 95 - x : x)]);
        benchmark::DoNotOptimize(sum);
    }
}

void ReportColours(benchmark::State& st)
{
    for (auto _ : st) {
        auto use = Assembler::ReportColours(Composed(), &Grid());
        benchmark::DoNotOptimize(use.EntriesUsed);
    }
}

// The picture's entries counted and each tile's pixels read once, in plain loops.
void CountAndReadColours(benchmark::State& st)
{
    const Image::ImageData& picture = Composed();
    for (auto _ : st) {
        std::array<std::int64_t, 256> counts{};
        for (const std::uint8_t index : picture.Pixels)
            ++counts[index];
        std::uint64_t sum = 0;
        for (int i = 0; i < Grid().TileCount(); ++i)
            for (const std::uint8_t byte : Assembler::TileOf(Grid(), i).Pixels)
                sum += byte;
        benchmark::DoNotOptimize(counts.data());
        benchmark::DoNotOptimize(sum);
    }
}

// The marks over the zoom view, 3 x 3, of the pixels the save changes, against writing the view's
// pixels straight into an image's rows: the overlay within the view's own budget.
void MarkChangedPixels(benchmark::State& st)
{
    std::vector<std::uint8_t> marks(288 * 216);
    for (auto _ : st) {
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r) {
                const auto changed = Assembler::ChangedPixels(Grid(), Composed(), c * 12 + r);
                for (int y = 0; y < 72; ++y)
                    std::copy_n(&changed[std::size_t(y) * 96], 96,
                                &marks[std::size_t(r * 72 + y) * 288 + std::size_t(c) * 96]);
            }
        benchmark::DoNotOptimize(marks.data());
    }
}

void RedrawReference(benchmark::State& st)
{
    std::vector<std::int32_t> image(288 * 216);
    for (auto _ : st) {
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r) {
                const Image::ImageData& tile =
                    Grid().TileGrid[std::size_t(c)].Tiles[std::size_t(r)];
                const auto colours = Image::PaletteColours(tile);
                for (int y = 0; y < 72; ++y)
                    for (int x = 0; x < 96; ++x)
                        image[std::size_t(r * 72 + y) * 288 + std::size_t(c * 96 + x)] =
                            colours[tile.Pixels[std::size_t(y) * 96 + std::size_t(x)]];
            }
        benchmark::DoNotOptimize(image.data());
    }
}

// Two full 1056 x 864 tilesets, the second on its palette reversed with a few pixels changed.
const std::pair<Image::ImageData, Image::ImageData>& Pair()
{
    static const std::pair<Image::ImageData, Image::ImageData> pair = [] {
        Image::ImageData first = TestSupport::TestPicture(1056, 864, 8, 3);
        Image::ImageData second = first;
        std::reverse(second.Palette.begin(), second.Palette.end());
        for (auto& index : second.Pixels)
            index = std::uint8_t(255 - index);
        for (std::size_t p = 0; p < second.Pixels.size(); p += 99991)
            second.Pixels[p] ^= 1;
        return std::make_pair(first, second);
    }();
    return pair;
}

void CompareTilesets(benchmark::State& st)
{
    for (auto _ : st) {
        auto differences = Assembler::CompareTilesets(Pair().first, Pair().second);
        benchmark::DoNotOptimize(differences.data());
    }
}

// Every pixel's colour of one against the other's, in one plain loop.
void ComparePixels(benchmark::State& st)
{
    const auto& [first, second] = Pair();
    const auto a = Image::PaletteColours(first);
    const auto b = Image::PaletteColours(second);
    for (auto _ : st) {
        std::int64_t differ = 0;
        for (std::size_t p = 0; p < first.Pixels.size(); ++p)
            differ += a[first.Pixels[p]] != b[second.Pixels[p]];
        benchmark::DoNotOptimize(differ);
    }
}

BENCHMARK(FindDuplicates)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadTilesInFourTurns)->Unit(benchmark::kMillisecond);
BENCHMARK(ReportColours)->Unit(benchmark::kMillisecond);
BENCHMARK(CountAndReadColours)->Unit(benchmark::kMillisecond);
BENCHMARK(MarkChangedPixels)->Unit(benchmark::kMicrosecond);
BENCHMARK(RedrawReference)->Unit(benchmark::kMicrosecond);
BENCHMARK(CompareTilesets)->Unit(benchmark::kMillisecond);
BENCHMARK(ComparePixels)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWithBudgets(argc, argv,
                          {{"FindDuplicates", "ReadTilesInFourTurns", 3.0},
                           {"ReportColours", "CountAndReadColours", 3.0},
                           {"MarkChangedPixels", "RedrawReference", 3.0},
                           {"CompareTilesets", "ComparePixels", 3.0}});
}

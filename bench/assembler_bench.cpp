// Composing a full grid of 132 tiles against the exhaustive search, and redrawing the zoom view
// against writing the same pixels straight into an image's rows.
#include <cstdio>
#include <random>

#include "assembler/composition.h"
#include "assembler/zoom_view.h"
#include "bench/ratio_reporter.h"
#include "image/tile_image.h"
#include "platform/memory_surface.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/composition_oracle.h"

namespace {

// 132 tiles of one depth, each 8-bit tile with a palette of its own.
TileModule::AssemblerState FullGrid(int bits)
{
    std::mt19937 random(bits);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<ImageData> tiles;
    for (int n = 0; n < 132; ++n) {
        ImageData tile = TestSupport::TestPicture(96, 72, bits, n);
        for (auto& b : tile.Pixels)
            b = std::uint8_t(byte(random));
        for (auto& e : tile.Palette)
            e = {std::uint8_t(byte(random)), std::uint8_t(byte(random)), std::uint8_t(byte(random)),
                 0};
        tiles.push_back(tile);
    }
    return TestSupport::GridOf(tiles);
}

const TileModule::AssemblerState& Grid(int bits)
{
    static const TileModule::AssemblerState indexed = FullGrid(8), deep = FullGrid(24);
    return bits == 8 ? indexed : deep;
}

void Compose(benchmark::State& st)
{
    Platform::NoProgress progress;
    for (auto _ : st) {
        ImageData image;
        TileModule::ComposeTileset(Grid(int(st.range(0))), image, progress);
        benchmark::DoNotOptimize(image.Pixels.data());
    }
}

void ComposeExhaustive(benchmark::State& st)
{
    for (auto _ : st) {
        ImageData image = TestSupport::ComposeExhaustively(Grid(int(st.range(0))));
        benchmark::DoNotOptimize(image.Pixels.data());
    }
}

void RedrawZoomView(benchmark::State& st)
{
    const TileModule::AssemblerState& state = Grid(8);
    Platform::MemorySurface picture(288, 216);
    for (auto _ : st)
        TileModule::UpdateViewPBX(state, {4, 5}, picture, 3, 3);
}

void RedrawZoomViewReference(benchmark::State& st)
{
    const TileModule::AssemblerState& state = Grid(8);
    std::vector<std::int32_t> image(288 * 216);
    for (auto _ : st) {
        for (int i = 0; i < 3; ++i)
            for (int r = 0; r < 3; ++r) {
                const ImageData& tile = state.TileGrid[4 + i].Tiles[5 + r];
                const auto colours = TileModule::PaletteColours(tile);
                for (int y = 0; y < 72; ++y) {
                    std::int32_t* row = &image[(72 * r + y) * 288 + 96 * i];
                    const std::uint8_t* pixel = &tile.Pixels[y * 96];
                    for (int x = 0; x < 96; ++x)
                        row[x] = colours[pixel[x]];
                }
            }
        benchmark::DoNotOptimize(image.data());
    }
}

// Turning "Show saved colours" on for a full grid of 24-bit tiles: the grid composed for the view
// and the view drawn from it, against one full composition (as a save makes it, without a window
// to report to) and one redraw of the zoom view.
void ShowSavedColours(benchmark::State& st)
{
    const TileModule::AssemblerState& state = Grid(24);
    Platform::MemorySurface view(288, 216);
    for (auto _ : st) {
        ImageData image;
        TileModule::ComposeReport report;
        TileModule::ComposeForView(state, image, report);
        TileModule::DrawSavedColours(state, {}, image, view);
        benchmark::DoNotOptimize(report);
    }
}

void ComposeAndRedraw(benchmark::State& st)
{
    const TileModule::AssemblerState& state = Grid(24);
    Platform::MemorySurface view(288, 216);
    Platform::NoProgress progress;
    for (auto _ : st) {
        ImageData image;
        TileModule::ComposeTileset(state, image, progress);
        TileModule::UpdateViewPBX(state, {}, view, TileModule::ZoomViewLastOffset,
                                  TileModule::ZoomViewLastOffset);
        benchmark::DoNotOptimize(image.Pixels.data());
    }
}

BENCHMARK(Compose)->Name("Compose8Bit")->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(ComposeExhaustive)->Name("Compose8BitExhaustive")->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(Compose)->Name("Compose24Bit")->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(ComposeExhaustive)
    ->Name("Compose24BitExhaustive")
    ->Arg(24)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(RedrawZoomView)->Unit(benchmark::kMicrosecond);
BENCHMARK(RedrawZoomViewReference)->Unit(benchmark::kMicrosecond);
BENCHMARK(ShowSavedColours)->Unit(benchmark::kMillisecond);
BENCHMARK(ComposeAndRedraw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The speed counts only with the same bytes.
    for (int bits : {8, 24}) {
        Platform::NoProgress progress;
        ImageData fast;
        TileModule::ComposeTileset(Grid(bits), fast, progress);
        if (!(fast == TestSupport::ComposeExhaustively(Grid(bits)))) {
            std::fprintf(stderr, "composition of %d-bit tiles differs from the exhaustive search\n",
                         bits);
            return 1;
        }
    }
    return RunWithBudgets(argc, argv,
                          {{"Compose8Bit/8", "Compose8BitExhaustive/8", 100.0, true},
                           {"Compose24Bit/24", "Compose24BitExhaustive/24", 20.0, true},
                           {"RedrawZoomView", "RedrawZoomViewReference", 3.0},
                           {"ShowSavedColours", "ComposeAndRedraw", 1.0}});
}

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
Assembler::AssemblerState FullGrid(int bits)
{
    std::mt19937 random(bits);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<Image::ImageData> tiles;
    for (int n = 0; n < 132; ++n) {
        Image::ImageData tile = TestSupport::TestPicture(96, 72, bits, n);
        for (auto& b : tile.Pixels)
            b = std::uint8_t(byte(random));
        for (auto& e : tile.Palette)
            e = {std::uint8_t(byte(random)), std::uint8_t(byte(random)), std::uint8_t(byte(random)),
                 0};
        tiles.push_back(tile);
    }
    return TestSupport::GridOf(tiles);
}

const Assembler::AssemblerState& Grid(int bits)
{
    static const Assembler::AssemblerState indexed = FullGrid(8), deep = FullGrid(24);
    return bits == 8 ? indexed : deep;
}

void Compose(benchmark::State& st)
{
    Platform::NoProgress progress;
    for (auto _ : st) {
        Image::ImageData image;
        Assembler::ComposeTileset(Grid(int(st.range(0))), image, progress);
        benchmark::DoNotOptimize(image.Pixels.data());
    }
}

void ComposeExhaustive(benchmark::State& st)
{
    for (auto _ : st) {
        Image::ImageData image = TestSupport::ComposeExhaustively(Grid(int(st.range(0))));
        benchmark::DoNotOptimize(image.Pixels.data());
    }
}

// The zoom view of st.range(0) x st.range(1) cells: 3 x 3 in a window of its first size, 12 x 9
// in one maximised on a 1920 x 1080 screen. From row 3, so every row it shows holds tiles.
void RedrawZoomView(benchmark::State& st)
{
    const Assembler::AssemblerState& state = Grid(8);
    const int columns = int(st.range(0));
    const int rows = int(st.range(1));
    Platform::MemorySurface picture(96 * columns, 72 * rows);
    const Assembler::ViewOffsets at{columns > 3 ? 0 : 4, columns > 3 ? 3 : 5};
    for (auto _ : st)
        Assembler::UpdateViewPBX(state, at, picture, columns, rows);
}

void RedrawZoomViewReference(benchmark::State& st)
{
    const Assembler::AssemblerState& state = Grid(8);
    const int columns = int(st.range(0));
    const int rows = int(st.range(1));
    const int width = 96 * columns;
    const int firstColumn = columns > 3 ? 0 : 4;
    const int firstRow = columns > 3 ? 3 : 5;
    std::vector<std::int32_t> image(std::size_t(width) * 72 * std::size_t(rows));
    for (auto _ : st) {
        for (int i = 0; i < columns && firstColumn + i <= state.LastColumn; ++i)
            for (int r = 0; r < rows; ++r) {
                const Image::ImageData& tile = state.TileGrid[firstColumn + i].Tiles[firstRow + r];
                const auto colours = Image::PaletteColours(tile);
                for (int y = 0; y < 72; ++y) {
                    std::int32_t* row = &image[std::size_t(72 * r + y) * width + 96 * i];
                    const std::uint8_t* pixel = &tile.Pixels[y * 96];
                    for (int x = 0; x < 96; ++x)
                        row[x] = colours[pixel[x]];
                }
            }
        benchmark::DoNotOptimize(image.data());
    }
}

// Turning "Show saved colours" on for a full grid of 24-bit tiles: the grid composed for the view
// and the view drawn from it, against one full composition that counts what the palette does,
// as the view's line needs it (as quorvant-tool's --report makes it, without a window to report
// to), and one redraw of the zoom view. The save, which counts nothing, is faster still.
void ShowSavedColours(benchmark::State& st)
{
    const Assembler::AssemblerState& state = Grid(24);
    Platform::MemorySurface view(288, 216);
    for (auto _ : st) {
        Image::ImageData image;
        Assembler::ComposeReport report;
        Assembler::ComposeForView(state, image, report);
        Assembler::DrawSavedColours(state, {}, image, view);
        benchmark::DoNotOptimize(report);
    }
}

void ComposeAndRedraw(benchmark::State& st)
{
    const Assembler::AssemblerState& state = Grid(24);
    Platform::MemorySurface view(288, 216);
    Platform::NoProgress progress;
    for (auto _ : st) {
        Image::ImageData image;
        Assembler::ComposeReport report;
        Assembler::ComposeTileset(state, image, progress, &report);
        Assembler::UpdateViewPBX(state, {}, view, Assembler::ZoomViewLastOffset,
                                 Assembler::ZoomViewLastOffset);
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
BENCHMARK(RedrawZoomView)->Args({3, 3})->Args({12, 9})->Unit(benchmark::kMicrosecond);
BENCHMARK(RedrawZoomViewReference)->Args({3, 3})->Args({12, 9})->Unit(benchmark::kMicrosecond);
BENCHMARK(ShowSavedColours)->Unit(benchmark::kMillisecond);
BENCHMARK(ComposeAndRedraw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The speed counts only with the same bytes.
    for (int bits : {8, 24}) {
        Platform::NoProgress progress;
        Image::ImageData fast;
        Assembler::ComposeTileset(Grid(bits), fast, progress);
        if (!(fast == TestSupport::ComposeExhaustively(Grid(bits)))) {
            std::fprintf(stderr, "composition of %d-bit tiles differs from the exhaustive search\n",
                         bits);
            return 1;
        }
    }
    return RunWithBudgets(argc, argv,
                          {{"Compose8Bit/8", "Compose8BitExhaustive/8", 100.0, true},
                           {"Compose24Bit/24", "Compose24BitExhaustive/24", 100.0, true},
                           {"RedrawZoomView/3/3", "RedrawZoomViewReference/3/3", 3.0},
                           {"RedrawZoomView/12/9", "RedrawZoomViewReference/12/9", 3.0},
                           {"ShowSavedColours", "ComposeAndRedraw", 1.0}});
}

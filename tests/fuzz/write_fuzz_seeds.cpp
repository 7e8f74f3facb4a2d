// Writes the test suite's sample files of one reader into a folder, as its fuzzer's seeds: the
// BMP files of every kind, or PNG files of every colour type, small and tile-sized, and the
// faulty ones the reader refuses.
#include <fstream>
#include <iostream>
#include <string>

#include "tests/support/bmp_builder.h"
#include "tests/support/png_builder.h"

namespace {

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> PngSeeds()
{
    using namespace TestSupport;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> seeds;
    for (const auto& sample : PngSamples())
        seeds.emplace_back(sample.Name, sample.File);
    // Small pictures of each kind, which the fuzzer changes fastest.
    auto index = [](std::uint32_t x, std::uint32_t y) { return std::uint8_t((x + y) % 2); };
    std::vector<Rgba> clear = Palette(2);
    clear[1][3] = 0;
    seeds.emplace_back("small-indexed.png",
                       EncodePng(Indexed(2, 7, 5, false, Palette(3), index).Png));
    seeds.emplace_back("small-indexed-trns.png",
                       EncodePng(Indexed(1, 7, 5, true, clear, index).Png));
    for (int type : {0, 2, 4, 6})
        for (int depth : {8, 16}) {
            PngPicture png{.Width = 7, .Height = 5, .ColourType = type, .BitDepth = depth};
            if (type == 2)
                png.TransparentColour = std::array<std::uint16_t, 3>{0, 0, 0};
            seeds.emplace_back("small-" + std::to_string(type) + "-" + std::to_string(depth) +
                                   ".png",
                               EncodePng(Coloured(png, Pattern).Png));
        }
    // The faults the reader refuses, each a step away from pictures it takes.
    int faulty = 0;
    for (const auto& c : FaultyPngs())
        seeds.emplace_back("faulty-" + std::to_string(++faulty) + ".png", c.File);
    return seeds;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string reader = argc == 3 ? argv[1] : "";
    if (reader != "bmp" && reader != "png") {
        std::cerr << "usage: write_fuzz_seeds bmp|png FOLDER\n";
        return 2;
    }
    const auto seeds = reader == "bmp" ? TestSupport::SampleFiles() : PngSeeds();
    for (const auto& [name, bytes] : seeds) {
        std::ofstream out(std::string(argv[2]) + "/" + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            std::cerr << "cannot write " << name << '\n';
            return 1;
        }
    }
    return 0;
}

// Writes pictures for comparing two builds of quorvant-tool: tiles and a tileset for its jobs,
// and under samples/ the suite's sample files of every kind the reader meets, good and bad, and
// PNG tiles of every kind.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "tests/support/bmp_builder.h"
#include "tests/support/png_builder.h"

namespace {

bool Put(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        std::cerr << "cannot write " << path << '\n';
    return bool(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: write_test_pictures FOLDER\n";
        return 2;
    }
    using TestSupport::MakeBmp;
    using TestSupport::TestPicture;
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder / "samples");
    bool written = Put(folder / "tile1.bmp", MakeBmp(TestPicture(96, 72, 8, 1))) &&
                   Put(folder / "tile2.bmp", MakeBmp(TestPicture(96, 72, 8, 2))) &&
                   Put(folder / "tile3.bmp", MakeBmp(TestPicture(96, 72, 24, 3))) &&
                   Put(folder / "set.bmp", MakeBmp(TestPicture(288, 144, 8, 4))) &&
                   Put(folder / "odd.bmp",
                       MakeBmp(TestPicture(97, 5, 24, 5), {.InfoSize = 124, .TopDown = true}));
    for (const auto& [name, bytes] : TestSupport::SampleFiles())
        written = written && Put(folder / "samples" / name, bytes);
    for (const auto& sample : TestSupport::PngSamples())
        written = written && Put(folder / "samples" / sample.Name, sample.File);
    return written ? 0 : 1;
}

// Reading, writing and ripping a full 1056 x 864 8-bit tileset, each against the plain POSIX
// calls that move the same bytes. Writes go to a temporary name and are renamed into place, in
// the program and in the references alike; the sync a saved tileset adds costs the disk, not the
// writer, and is left out of both. A rip is all or nothing and on the disk when it returns: it and
// its references write every tile under a temporary name, bring them to the disk with one syncfs
// of the folder's file system (the rip with an fsync of each tile beside them shows it to be the
// cheaper way), and only then rename them. A recipe of 132 tiles is made into its grid against
// reading its 132 files.
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <pthread.h>
#include <unistd.h>
#include <vector>

#include "assembler/recipe.h"
#include "bench/must.h"
#include "bench/ratio_reporter.h"
#include "image/bmp_file.h"
#include "image/image_effects.h"
#include "platform/this_machine.h"
#include "ripper/rip_tiles.h"

namespace {

// A tileset on disk in a folder of its own, removed at exit.
struct Workspace
{
    std::filesystem::path folder;
    Platform::MachineFileSystem files;
    Image::ImageData tileset;
    std::string tilesetPath;
    std::vector<std::uint8_t> tilesetBytes;
    std::vector<std::uint8_t> tileBytes; // one ripped tile's file

    Workspace()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvant-bench-XXXXXX");
        folder = ::mkdtemp(pattern.data());
        tileset.Width = 1056;
        tileset.Height = 864;
        tileset.BitCount = 8;
        tileset.Palette.resize(256);
        for (int i = 0; i < 256; ++i)
            tileset.Palette[i] = {std::uint8_t(i), std::uint8_t(i / 2), std::uint8_t(255 - i), 0};
        tileset.Pixels.resize(1056 * 864);
        for (std::size_t i = 0; i < tileset.Pixels.size(); ++i)
            tileset.Pixels[i] = std::uint8_t(i * 2654435761u >> 24);
        tilesetPath = (folder / "tileset.bmp").string();
        Must(Image::WriteBitmap(tilesetPath, tileset, files));
        tilesetBytes = ReadWhole(tilesetPath);
        Must(
            Ripper::RipTiles(tileset, (folder / "probe.bmp").string(), files, [](std::int16_t) {}));
        tileBytes = ReadWhole((folder / "probe1.bmp").string());
    }
    ~Workspace() { std::filesystem::remove_all(folder); }

    static std::vector<std::uint8_t> ReadWhole(const std::string& path)
    {
        std::vector<std::uint8_t> bytes(std::filesystem::file_size(path));
        int fd = ::open(path.c_str(), O_RDONLY);
        if (::read(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
            std::abort();
        ::close(fd);
        return bytes;
    }
    // One write under a temporary name, then the rename: the plain loop a careful writer makes.
    static void WriteWhole(const std::string& path, const std::vector<std::uint8_t>& bytes,
                           bool sync = false)
    {
        const std::string temp = path + ".tmp";
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
            std::abort();
        if (sync && ::fsync(fd) != 0)
            std::abort();
        ::close(fd);
        if (::rename(temp.c_str(), path.c_str()) != 0)
            std::abort();
    }
};

Workspace& Space()
{
    static Workspace space;
    return space;
}

void ReadTileset(benchmark::State& state)
{
    for (auto _ : state) {
        Image::ImageData image;
        Must(Image::ReadBitmap(Space().tilesetPath, image, Space().files, Platform::RunStraight));
        benchmark::DoNotOptimize(image.Pixels.data());
    }
}

void ReadTilesetReference(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<std::uint8_t> bytes(Space().tilesetBytes.size());
        int fd = ::open(Space().tilesetPath.c_str(), O_RDONLY);
        benchmark::DoNotOptimize(::read(fd, bytes.data(), bytes.size()));
        ::close(fd);
        benchmark::DoNotOptimize(bytes.data());
    }
}

void WriteTileset(benchmark::State& state)
{
    const std::string path = (Space().folder / "written.bmp").string();
    for (auto _ : state)
        Must(Image::WriteBitmap(path, Space().tileset, Space().files,
                                Platform::Durability::Unsynced));
}

void WriteTilesetReference(benchmark::State& state)
{
    const std::string path = (Space().folder / "written.bmp").string();
    for (auto _ : state)
        Workspace::WriteWhole(path, Space().tilesetBytes);
}

void RipTileset(benchmark::State& state)
{
    const std::string chosen = (Space().folder / "rip.bmp").string();
    for (auto _ : state)
        Must(Ripper::RipTiles(Space().tileset, chosen, Space().files, [](std::int16_t) {}));
}

// The careful all-or-nothing rip by hand: every tile under a temporary name, the folder's whole
// file system to the disk, the renames with the signals blocked, the folder synced.
void RipByHand(const std::filesystem::path& folder, const std::string& chosen)
{
    std::vector<std::pair<std::string, std::string>> names;
    for (int n = 1; n <= 132; ++n) {
        const std::string tile = Ripper::TileFileName(chosen, n);
        names.emplace_back(tile + ".tmp", tile);
        const int fd = ::open(names.back().first.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::vector<std::uint8_t>& bytes = Space().tileBytes;
        if (::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) || ::close(fd) != 0)
            std::abort();
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (::syncfs(dir) != 0)
        std::abort();
    sigset_t all, before;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, &before);
    for (const auto& [temp, tile] : names)
        if (::rename(temp.c_str(), tile.c_str()) != 0)
            std::abort();
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (::fsync(dir) != 0)
        std::abort();
    ::close(dir);
}

void RipTilesetReference(benchmark::State& state)
{
    const std::string chosen = (Space().folder / "rip.bmp").string();
    for (auto _ : state)
        RipByHand(Space().folder, chosen);
}

// The other way to the disk: each tile synced before it takes its name. No budget: it shows
// why the rip syncs once.
void RipTilesetSyncingEachTile(benchmark::State& state)
{
    const std::string chosen = (Space().folder / "rip.bmp").string();
    for (auto _ : state)
        for (int n = 1; n <= 132; ++n)
            Workspace::WriteWhole(Ripper::TileFileName(chosen, n), Space().tileBytes, true);
}

// The same rip into a folder that already holds 20,000 files: creating a file must not cost more
// in a crowded folder.
struct CrowdedFolder
{
    std::filesystem::path folder;
    CrowdedFolder() : folder(Space().folder / "crowded")
    {
        std::filesystem::create_directory(folder);
        for (int i = 0; i < 20000; ++i)
            ::close(::open((folder / ("other" + std::to_string(i) + ".bmp")).c_str(),
                           O_WRONLY | O_CREAT, 0644));
    }
};

const std::filesystem::path& Crowded()
{
    static CrowdedFolder crowded;
    return crowded.folder;
}

void RipIntoCrowdedFolder(benchmark::State& state)
{
    const std::string chosen = (Crowded() / "Forest.bmp").string();
    for (auto _ : state)
        Must(Ripper::RipTiles(Space().tileset, chosen, Space().files, [](std::int16_t) {}));
}

void RipIntoCrowdedFolderReference(benchmark::State& state)
{
    const std::string chosen = (Crowded() / "Forest.bmp").string();
    for (auto _ : state)
        RipByHand(Crowded(), chosen);
}

// A recipe of the 132 tiles the workspace ripped, each with a step as the window records them.
const std::string& RecipeOfRippedTiles()
{
    static const std::string path = [] {
        Assembler::Recipe recipe;
        recipe.Tileset = "tileset.bmp";
        for (int n = 1; n <= 132; ++n)
            recipe.Tiles.push_back({"probe" + std::to_string(n) + ".bmp", {"key #FF00FF"}, -1});
        const std::string named = (Space().folder / "tileset.quorvant").string();
        Must(Assembler::WriteRecipe(named, recipe, Space().files));
        return named;
    }();
    return path;
}

void BuildRecipeGrid(benchmark::State& state)
{
    const std::string& path = RecipeOfRippedTiles();
    for (auto _ : state) {
        const auto recipe = Assembler::ReadRecipe(path, Space().files);
        auto grid = Assembler::BuildGrid(recipe.Value(), path, Space().files);
        if (!grid || grid.Value().TileCount() != 132)
            std::abort();
        benchmark::DoNotOptimize(grid.Value().TileGrid.data());
    }
}

void BuildRecipeGridReference(benchmark::State& state)
{
    // The 132 tiles read and kept, as the grid keeps them.
    for (auto _ : state) {
        std::vector<Image::ImageData> tiles(132);
        for (int n = 1; n <= 132; ++n)
            Must(Image::ReadBitmap(
                (Space().folder / ("probe" + std::to_string(n) + ".bmp")).string(),
                tiles[std::size_t(n) - 1], Space().files, Platform::RunStraight));
        benchmark::DoNotOptimize(tiles.data());
    }
}

BENCHMARK(BuildRecipeGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BuildRecipeGridReference)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadTileset)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadTilesetReference)->Unit(benchmark::kMicrosecond);
BENCHMARK(WriteTileset)->Unit(benchmark::kMicrosecond);
BENCHMARK(WriteTilesetReference)->Unit(benchmark::kMicrosecond);
BENCHMARK(RipTileset)->Unit(benchmark::kMillisecond);
BENCHMARK(RipTilesetReference)->Unit(benchmark::kMillisecond);
BENCHMARK(RipTilesetSyncingEachTile)->Unit(benchmark::kMillisecond);
BENCHMARK(RipIntoCrowdedFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(RipIntoCrowdedFolderReference)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWithBudgets(argc, argv,
                          {{"ReadTileset", "ReadTilesetReference", 2.0},
                           {"WriteTileset", "WriteTilesetReference", 2.0},
                           {"RipTileset", "RipTilesetReference", 1.5},
                           {"RipIntoCrowdedFolder", "RipIntoCrowdedFolderReference", 1.5},
                           {"BuildRecipeGrid", "BuildRecipeGridReference", 1.2}});
}

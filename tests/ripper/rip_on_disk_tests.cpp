// A rip on the machine's own disk is all or nothing: tiles of an earlier rip under the same name
// stay byte for byte as they were until every new tile is written, and then all are replaced.
#include <filesystem>
#include <gtest/gtest.h>
#include <random>

#include "image/bmp_file.h"
#include "platform/temporary_files.h"
#include "ripper/rip_tiles.h"
#include "tests/fakes/faulty_file_system.h"
#include "tests/platform/file_layer_fixture.h"
#include "tests/support/bmp_builder.h"

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using TestSupport::TestPicture;

class RipOnDisk : public TestSupport::FileLayer
{
protected:
    // An earlier rip of 12 tiles under the chosen name, and a 132-tile tileset to rip over it.
    std::string chosen = dir / "grass.bmp";
    Image::ImageData tileset = TestPicture(1056, 864, 8);

    void SetUp() override
    {
        Image::ImageData earlier = TestPicture(384, 216, 8);
        for (std::uint8_t& pixel : earlier.Pixels)
            pixel = std::uint8_t(pixel ^ 0x5A);
        ASSERT_TRUE(Ripper::RipTiles(earlier, chosen, files, [](std::int16_t) {}));
    }

    std::vector<std::string> Tiles(int count)
    {
        std::vector<std::string> tiles;
        for (int n = 1; n <= count; ++n)
            tiles.push_back(
                Text(std::filesystem::path(Ripper::TileFileName(chosen, n)).filename().string()));
        return tiles;
    }

    int TileFilesThere()
    {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            count += entry.path().filename().string().starts_with("grass");
        return count;
    }
};

TEST_F(RipOnDisk, AWriteThatFailsLeavesTheEarlierRipAsItWasAndNoTemporaryFile)
{
    const std::vector<std::string> before = Tiles(12);
    // The disk fills at the 29th tile, and in another round while the tiles take their names.
    for (const auto& [call, number] : {std::pair{Fakes::FaultyFileSystem::Call::Write, 57},
                                       std::pair{Fakes::FaultyFileSystem::Call::Create, 29},
                                       std::pair{Fakes::FaultyFileSystem::Call::Commit, 132},
                                       std::pair{Fakes::FaultyFileSystem::Call::Place, 1}}) {
        Fakes::FaultyFileSystem faulty(files);
        faulty.Fail(call, number, Platform::DiskError::DiskFull);
        const auto ripped = Ripper::RipTiles(tileset, chosen, faulty, [](std::int16_t) {});
        ASSERT_FALSE(ripped) << number;
        EXPECT_EQ(ripped.Error().DiskNumber, Platform::DiskError::DiskFull);
        EXPECT_EQ(Tiles(12), before) << number;
        EXPECT_EQ(TileFilesThere(), 12) << number;
        EXPECT_FALSE(AnyTemporaryFileIn(dir.Path())) << number;
    }
    ASSERT_TRUE(Ripper::RipTiles(tileset, chosen, files, [](std::int16_t) {}));
    EXPECT_EQ(TileFilesThere(), 132);
    EXPECT_NE(Tiles(12), before);
    EXPECT_FALSE(AnyTemporaryFileIn(dir.Path()));
}

#ifndef _WIN32
TEST_F(RipOnDisk, ASignalLeavesTheEarlierRipOrTheWholeNewOneNeverAMix)
{
    const std::vector<std::string> before = Tiles(12);
    std::mt19937 random(20261214);
    int whole = 0;
    for (int round = 0; round < 30; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            struct rlimit none = {0, 0};
            ::setrlimit(RLIMIT_CORE, &none);
            Platform::RemoveTemporaryFilesOnSignals();
            (void)!::write(ready[1], "r", 1);
            for (;;)
                (void)Ripper::RipTiles(tileset, chosen, files, [](std::int16_t) {});
        }
        char byte;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        ::usleep(static_cast<useconds_t>(random() % 40000));
        ::kill(child, round % 2 ? SIGTERM : SIGINT);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        const int there = TileFilesThere();
        ASSERT_TRUE(there == 12 || there == 132) << there << " tiles, round " << round;
        if (there == 12) {
            ASSERT_EQ(Tiles(12), before) << "round " << round;
        }
        ASSERT_FALSE(AnyTemporaryFileIn(dir.Path())) << "round " << round;
        // Once whole, the earlier rip is put back for the next round.
        if (there == 132) {
            ++whole;
            for (int n = 13; n <= 132; ++n)
                std::filesystem::remove(Ripper::TileFileName(chosen, n));
            SetUp();
        }
    }
    RecordProperty("WholeNewRips", whole);
}
#endif

} // namespace

/*
 * Checks how tile files are named and how a tileset is cut into tiles of 96 by 72 pixels, numbered
 * from 1 down each column. The Ripping tests write to a file system in memory, so they can read
 * tiles back, count their bytes and see which names were never written. RipTiles takes the
 * picture, the chosen name, the files and a callback for progress; the path of the source and the
 * options may follow. For a disk error, a faulty file system is wrapped around the one in memory.
 */
#include <gtest/gtest.h>

#include "image/bmp_file.h"
#include "platform/file_error.h"
#include "ripper/rip_tiles.h"
#include "tests/fakes/faulty_file_system.h"
#include "tests/fakes/memory_file_system.h"
#include "tests/fakes/scripted_user_interface.h"
#include "tests/support/bmp_builder.h"

namespace {

using Fakes::ShownMessage;
using Platform::Buttons;
using Platform::Icon;
using Ripper::RipTiles;
using Ripper::TileFileName;
using TestSupport::TestPicture;

// The four characters are usually ".bmp", but nothing looks for a dot: "grass" is split into "g"
// and "rass" and becomes "g1rass". A name of four characters or fewer gets the number in front, so
// "x😀ab" becomes "2x😀ab", the emoji counting as one character.
TEST(TileFileName, PutsTheNumberBeforeTheLastFourCharactersOfTheFileName)
{
    const struct
    {
        const char* chosen;
        int n;
        const char* name;
    } cases[] = {
        {"C:\\maps\\grass.bmp", 1, "C:\\maps\\grass1.bmp"},
        {"C:\\maps\\grass.bmp", 10, "C:\\maps\\grass10.bmp"},
        {"C:\\maps\\grass", 1, "C:\\maps\\g1rass"},
        {"a.bm", 3, "3a.bm"},
        {"ab", 2, "2ab"},
        // Characters, not bytes: no letter is cut in two.
        {"草地", 1, "1草地"},
        {"/maps/草地.bmp", 1, "/maps/草地1.bmp"},
        {"/maps/grün", 1, "/maps/1grün"},
        {"/maps/tiles😀.bmp", 2, "/maps/tiles😀2.bmp"},
        {"/maps/x😀ab", 2, "/maps/2x😀ab"},
        // The number goes into the file's own name, never into a folder of the path.
        {"out/a", 1, "out/1a"},
        {"out/ab", 2, "out/2ab"},
        {"../maps/abc", 12, "../maps/12abc"},
        {"/maps/abcd", 1, "/maps/1abcd"},
        {"a", 2, "2a"},
        {"sub.dir/ü", 1, "sub.dir/1ü"},
#ifdef _WIN32
        {"d\\x", 1, "d\\1x"},
        {"C:x", 1, "C:1x"},
        {"C:\\maps\\ab", 7, "C:\\maps\\7ab"},
        {"d/e\\grass.bmp", 2, "d/e\\grass2.bmp"},
#else
        // "\\" and ":" are letters of a Linux name.
        {"d\\x", 1, "1d\\x"},
        {"C:x", 1, "1C:x"},
#endif
    };
    for (const auto& c : cases)
        EXPECT_EQ(TileFileName(c.chosen, c.n), c.name) << c.chosen;
}

TEST(TileFileName, PadsTheNumberToTheDigitsAskedForAndNeverCutsIt)
{
    // The third argument is the least number of digits: 1 becomes 001, while 1320 keeps all four.
    // With 0 nothing is padded.
    EXPECT_EQ(TileFileName("/maps/grass.bmp", 1, 3), "/maps/grass001.bmp");
    EXPECT_EQ(TileFileName("/maps/grass.bmp", 132, 3), "/maps/grass132.bmp");
    EXPECT_EQ(TileFileName("/maps/grass.bmp", 1320, 3), "/maps/grass1320.bmp");
    EXPECT_EQ(TileFileName("/maps/ab", 7, 2), "/maps/07ab");
    EXPECT_EQ(TileFileName("/maps/grass.bmp", 7, 0), "/maps/grass7.bmp");
}

class Ripping : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so no tile of one test is seen by another.
    Fakes::MemoryFileSystem files;
    Fakes::ScriptedUserInterface ui;
    Fakes::RecordingProgress bar;

    // Uses EXPECT because an ASSERT cannot be used in a function that returns a value; after a
    // failed read the test is marked as failed but goes on.
    Image::ImageData ReadTile(const std::string& name)
    {
        Image::ImageData tile;
        EXPECT_TRUE(Image::ReadBitmap(name, tile, files, Platform::RunStraight));
        return tile;
    }
};

TEST_F(Ripping, CutsTilesDownEachColumnWithTheSourcesPaletteAndIndices)
{
    // Three columns of 96 and two rows of 72 pixels, so six tiles.
    const Image::ImageData source = TestPicture(288, 144, 8);
    // A copy to show below that ripping leaves its source unchanged.
    const Image::ImageData before = source;
    std::vector<int> counts;
    EXPECT_TRUE(RipTiles(source, "C:\\maps\\grass.bmp", files,
                         [&](std::int16_t n) { counts.push_back(n); }));
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(source, before);
    // The chosen name is only a pattern for the tile names; no file of that name is written.
    EXPECT_FALSE(files.Exists("C:\\maps\\grass.bmp"));
    EXPECT_FALSE(files.Exists("C:\\maps\\grass7.bmp"));
    for (int n = 1; n <= 6; ++n) {
        // There are two tiles to a column, so tile 4 gives 3 / 2 = 1 and 3 % 2 = 1: second column,
        // second row.
        const int column = (n - 1) / 2;
        const int row = (n - 1) % 2;
        const std::string name = TileFileName("C:\\maps\\grass.bmp", n);
        // 54 bytes of headers, 256 palette entries of 4 bytes and 96 * 72 = 6912 pixels. Rows of
        // 96 bytes need no padding, as 96 is a multiple of 4.
        EXPECT_EQ(files.Bytes(name).size(), 54u + 1024 + 6912);
        const Image::ImageData tile = ReadTile(name);
        EXPECT_EQ(tile.Palette, source.Palette);
        // Compares palette indices, not colours. The first pixel of tile 4 is at 72 * 288 + 96 =
        // 20832 in the source.
        for (int y = 0; y < 72; ++y)
            for (int x = 0; x < 96; ++x)
                ASSERT_EQ(tile.Pixels[y * 96 + x],
                          source.Pixels[(row * 72 + y) * 288 + column * 96 + x])
                    << "tile " << n << " at " << x << ", " << y;
    }
    EXPECT_TRUE(ui.Shown.empty());
}

TEST_F(Ripping, LeavesOutBlankTilesAndTheOthersKeepTheirNumbers)
{
    // Tiles 2 and 5 hold only the key colour, tile 5 through an entry that repeats it.
    Image::ImageData source = TestPicture(288, 144, 8);
    // The first pixel of the picture sets the key colour.
    const std::uint8_t key = source.Pixels[0];
    // Entry 200 now has the same colour under another index, so a tile is blank by its colours and
    // not by its indices.
    source.Palette[200] = source.Palette[key];
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 96; ++x) {
            // Tile 2 is the second one in the first column, hence the 72 rows skipped; tile 5
            // starts at x = 192 in the top row and mixes both indices like a chessboard.
            source.Pixels[(72 + y) * 288 + x] = key;
            source.Pixels[y * 288 + 192 + x] = (x + y) % 2 ? key : 200;
        }
    std::vector<int> counts;
    const auto ripped =
        RipTiles(source, "/maps/grass.bmp", files, [&](std::int16_t n) { counts.push_back(n); }, {},
                 {.Digits = 2, .SkipBlank = true});
    // The value below may only be read when the rip succeeded.
    ASSERT_TRUE(ripped);
    const Ripper::RipWritten& written = ripped.Value();
    EXPECT_EQ(written.Files, 4);
    // First and Last are tile numbers, not a count: four files were written, yet the last one is
    // number 6.
    EXPECT_EQ(written.First, 1);
    EXPECT_EQ(written.Last, 6);
    // Blank tiles are reported as progress too, so the count still runs up to 6.
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(files.Exists(TileFileName("/maps/grass.bmp", n, 2)), n != 2 && n != 5) << n;
    // Shows that number 6 holds the picture's sixth tile, so the gaps did not shift the content.
    EXPECT_EQ(ReadTile("/maps/grass06.bmp").Pixels[0], source.Pixels[72 * 288 + 192]);
    // No tile is synced on its own; the ones written take their names together at the end.
    EXPECT_TRUE(files.SyncedOneByOne.empty());
    EXPECT_EQ(files.PlacedTogether,
              (std::vector<std::vector<std::string>>{{"/maps/grass01.bmp", "/maps/grass03.bmp",
                                                      "/maps/grass04.bmp", "/maps/grass06.bmp"}}));
    // A tile with one pixel of another colour is no blank tile.
    source.Pixels[72 * 288 + 95] = key + 1;
    // Takes column and row from zero: 0, 1 is tile 2, whose first row has just been changed at its
    // last pixel, and 2, 0 is tile 5.
    EXPECT_FALSE(Ripper::IsBlankTile(source, 0, 1));
    EXPECT_TRUE(Ripper::IsBlankTile(source, 2, 0));
}

TEST_F(Ripping, RefusesSourcesItCannotCut)
{
    // In turn: 24 bits instead of 8, a width that is no multiple of 96, a height that is no
    // multiple of 72, and a picture with nothing in it.
    for (const Image::ImageData& source : {TestPicture(288, 144, 24), TestPicture(100, 72, 8),
                                           TestPicture(96, 70, 8), Image::ImageData{}}) {
        EXPECT_EQ(TestSupport::KindOf(Ripper::RipRefusal(source)),
                  Platform::Failure::Kind::NotRippable);
        // RipTiles must give the same failure as RipRefusal, so a caller can ask first and get the
        // same answer.
        EXPECT_EQ(TestSupport::FailureOf(RipTiles(source, "t.bmp", files, [](std::int16_t) {})),
                  TestSupport::FailureOf(Ripper::RipRefusal(source)));
    }
    // A true result means that there is no refusal; a single tile is the smallest picture that can
    // be cut.
    EXPECT_TRUE(Ripper::RipRefusal(TestPicture(96, 72, 8)));
}

TEST_F(Ripping, NeverWritesOverTheTilesetItRips)
{
    const Image::ImageData source = TestPicture(288, 144, 8);
    // The tileset lies on the disk under the very name that its third tile would get.
    files.Put("/maps/grass3.bmp", TestSupport::MakeBmp(source));
    const auto before = files.Bytes("/maps/grass3.bmp");
    // Tile 3 of "grass.bmp" would be the source's own file: nothing is written at all.
    EXPECT_EQ(TestSupport::KindOf(RipTiles(
                  source, "/maps/grass.bmp", files, [](std::int16_t) {}, "/maps/grass3.bmp")),
              Platform::Failure::Kind::NotToBeWritten);
    EXPECT_EQ(files.Bytes("/maps/grass3.bmp"), before);
    // Tile 1 would not have harmed the source, so its absence shows that the names are checked
    // before the first write.
    EXPECT_FALSE(files.Exists("/maps/grass1.bmp"));
    EXPECT_EQ(TestSupport::KindOf(RipTiles(source, "", files, [](std::int16_t) {})),
              Platform::Failure::Kind::NotToBeWritten);
}

// Tiles read back from a folder that cannot be listed say why, not that they are missing.
TEST_F(Ripping, ReadingBackFromAFolderThatCannotBeListedTellsTheCause)
{
    // A picture of 192 by 72 pixels gives two tiles side by side, r1.bmp and r2.bmp.
    ASSERT_TRUE(RipTiles(TestPicture(192, 72, 8), "/maps/r.bmp", files, [](std::int16_t) {}));
    EXPECT_EQ(Ripper::ReadBackRip("/maps/r.bmp", files)->Names.size(), 2u);
    // Wraps the file system that already holds the tiles, so the only thing that goes wrong is the
    // listing.
    Fakes::FaultyFileSystem faulty(files);
    faulty.Fail(Fakes::FaultyFileSystem::Call::List, 1, Platform::DiskError::AccessError);
    const auto back = Ripper::ReadBackRip("/maps/r.bmp", faulty);
    ASSERT_FALSE(back);
    EXPECT_EQ(back.Error().DiskNumber, Platform::DiskError::AccessError);
}

} // namespace

/*
 * Runs the tool on PNG inputs and tries its palette command. For PNGs the reference is each
 * sample's BMP twin, written by the program's own bitmap writer and compared byte for byte; for
 * palette files it is the colours and key that a test parser reads back. Inputs go into the
 * fixture's folder, the tool runs, then its output is read.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "image/bmp_file.h"
#include "image/png_file.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/palette_reader.h"
#include "tests/support/png_builder.h"
#include "tests/tools/tool_fixture.h"

namespace {

using TestSupport::Bytes;
using TestSupport::MakeBmp;
using TestSupport::ParseAdobe;
using TestSupport::ParseGimp;
using TestSupport::ParseJasc;
using TestSupport::PngSamples;
using TestSupport::ReadBack;
using TestSupport::TestPicture;
using TestSupport::ToolCommand;

// The bytes the program's writer makes of `picture`.
std::vector<std::uint8_t> BmpBytes(const Image::ImageData& picture, Platform::FileSystem& files,
                                   const std::string& scratch)
{
    // The next call may write over the scratch file, so its bytes are read at once and returned as
    // a vector of their own.
    EXPECT_TRUE(Image::WriteBitmap(scratch, picture, files));
    return Bytes(scratch);
}

TEST_F(ToolCommand, ConvertWritesEachPngsBmpTwin)
{
    for (const auto& sample : PngSamples()) {
        const std::string in = Put(sample.Name, sample.File);
        const std::string out = dir / (sample.Name + ".bmp");
        ASSERT_EQ(Run({"convert", in, out}), Tool::Success) << sample.Name << err.str();
        EXPECT_EQ(Bytes(out), BmpBytes(sample.Twin, files, dir / "twin.bmp")) << sample.Name;
    }

    // One pixel, (2, 3), has alpha 200 while the rest come from Pattern, so the refusal can be
    // held to that exact place.
    TestSupport::Twins partly =
        TestSupport::Coloured({.ColourType = 6}, [](std::uint32_t x, std::uint32_t y) {
            return x == 2 && y == 3 ? TestSupport::Rgba{5, 5, 5, 200} : TestSupport::Pattern(x, y);
        });
    const std::string in = Put("half see-through.png", TestSupport::EncodePng(partly.Png));
    EXPECT_EQ(Run({"convert", in, dir / "no.bmp"}), Tool::Failure);
    ExpectOneErrorLine("The file " + in +
                       " cannot be read: its pixel at 2, 3 is partly "
                       "transparent");
}

// The output's name chooses its format: a .png name gets PNG bytes that read back as the picture.
TEST_F(ToolCommand, ConvertToAPngNameWritesAPng)
{
    for (const auto& sample : PngSamples()) {
        const std::string in = Put(sample.Name, sample.File);
        // Takes the four characters of ".png" off and adds ".PNG": "indexed-4.png" becomes "again
        // indexed-4.PNG", which shows that the ending counts in capitals too.
        const std::string out =
            dir / ("again " + sample.Name.substr(0, sample.Name.size() - 4) + ".PNG");
        ASSERT_EQ(Run({"convert", in, out}), Tool::Success) << sample.Name << err.str();
        const std::vector<std::uint8_t> bytes = Bytes(out);
        EXPECT_TRUE(Image::HasPngSignature(bytes.data(), bytes.size())) << sample.Name;
        // The PNG's own bytes are not compared; the proof is the way back, which has to end in the
        // twin's bytes.
        ASSERT_EQ(Run({"convert", out, dir / "back.bmp"}), Tool::Success) << err.str();
        EXPECT_EQ(Bytes(dir / "back.bmp"), BmpBytes(sample.Twin, files, dir / "twin.bmp"))
            << sample.Name;
    }
}

TEST_F(ToolCommand, ProbeTellsAPngsKind)
{
    // Samples are picked by position: 1 has to stay the indexed 4-bit tile and 6 the 16-bit true
    // colour one, or the expected text no longer fits.
    const auto samples = PngSamples();
    const std::string tile = Put("tile.png", samples[1].File); // indexed, 4 bits
    // Three by two tiles, 288 x 144 in 8 bits, which belongs to the Ripper and Viewer, not the
    // Assembler. x % 4 stays inside the palette's four entries.
    TestSupport::Twins set =
        TestSupport::Indexed(8, 96 * 3, 72 * 2, false, TestSupport::Palette(4),
                             [](std::uint32_t x, std::uint32_t) { return std::uint8_t(x % 4); });
    const std::string tileset = Put("set.png", TestSupport::EncodePng(set.Png));
    const std::string colour = Put("colour.png", samples[6].File); // true colour, 16 bits
    EXPECT_EQ(Run({"probe", tile, tileset, colour}), Tool::Success);
    EXPECT_EQ(out.str(),
              tile +
                  ": 96 x 72, 8 bits per pixel (PNG, indexed, 4 bits per sample); listed on: "
                  "Assembler\n" +
                  tileset +
                  ": 288 x 144, 8 bits per pixel (PNG, indexed, 8 bits per sample); listed on: "
                  "Ripper, Viewer\n" +
                  colour +
                  ": 96 x 72, 24 bits per pixel (PNG, true colour, 16 bits per sample); listed "
                  "on: Assembler\n");
}

TEST_F(ToolCommand, PngTilesAssembleAsTheirBmpTwins)
{
    // Both command lines get the tiles in the same order, since a tile's place in the tileset
    // follows its place among the arguments.
    std::vector<std::string> pngs = {"assemble", "-o", dir / "from png.bmp"};
    std::vector<std::string> bmps = {"assemble", "-o", dir / "from bmp.bmp"};
    for (const auto& sample : PngSamples()) {
        pngs.push_back(Put(sample.Name, sample.File));
        bmps.push_back(Put(sample.Name + ".bmp", BmpBytes(sample.Twin, files, dir / "twin.bmp")));
    }
    ASSERT_EQ(Run(pngs), Tool::Success) << err.str();
    ASSERT_EQ(Run(bmps), Tool::Success) << err.str();
    EXPECT_EQ(Bytes(dir / "from png.bmp"), Bytes(dir / "from bmp.bmp"));
}

TEST_F(ToolCommand, PaletteWritesTheTilesetsColoursAndMarksTheKey)
{
    Image::ImageData tileset = TestPicture(288, 144, 8, 4);
    tileset.Pixels[0] = 17; // the key colour's entry
    for (Image::PaletteEntry& entry : tileset.Palette)
        entry.rgbReserved = 0; // no palette file holds it
    const std::string bmp = Put("Grün set.bmp", MakeBmp(tileset));
    const std::string png = Put("tile.png", PngSamples()[1].File);
    // A named copy, because `cases` holds references to palettes and PngSamples() returns a
    // temporary.
    const std::vector<Image::PaletteEntry> pngPalette = PngSamples()[1].Twin.Palette;
    const int pngKey = PngSamples()[1].Twin.Pixels[0];
    // Key -1 is expected of the JASC file alone; the GIMP and Adobe files give back the entry of
    // the picture's first pixel.
    const struct
    {
        std::string in;
        const char* out;
        const std::vector<Image::PaletteEntry>& colours;
        int key;
    } cases[] = {
        {bmp, "set.gpl", tileset.Palette, 17}, {bmp, "set.PAL", tileset.Palette, -1},
        {bmp, "set.act", tileset.Palette, 17}, {png, "tile.gpl", pngPalette, pngKey},
        {png, "tile.act", pngPalette, pngKey},
    };
    for (const auto& c : cases) {
        const std::string out = dir / c.out;
        ASSERT_EQ(Run({"palette", c.in, out}), Tool::Success) << c.out << err.str();
        const std::vector<std::uint8_t> bytes = Bytes(out);
        const std::string text(bytes.begin(), bytes.end());
        // The last three letters pick the parser with their case kept: "PAL" is matched in
        // capitals, and what is neither "gpl" nor "PAL" goes to the Adobe parser.
        const std::string extension = std::string(c.out).substr(std::string(c.out).size() - 3);
        const ReadBack back = extension == "gpl"   ? ParseGimp(text)
                              : extension == "PAL" ? ParseJasc(text)
                                                   : ParseAdobe(bytes);
        EXPECT_EQ(back.Colours, c.colours) << c.out;
        EXPECT_EQ(back.Key, c.key) << c.out;
    }
    const std::vector<std::uint8_t> gimp = Bytes(dir / "set.gpl");
    // The palette's name comes from the output file, "set", not from the picture "Grün set.bmp".
    EXPECT_NE(std::string(gimp.begin(), gimp.end()).find("Name: set\n"), std::string::npos);
#ifndef _WIN32
    // A line break in the file's name stays out of the header: the Name line is one line.
    ASSERT_EQ(Run({"palette", bmp, dir / "two\nlines.gpl"}), Tool::Success) << err.str();
    const std::vector<std::uint8_t> broken = Bytes(dir / "two\nlines.gpl");
    const std::string brokenText(broken.begin(), broken.end());
    EXPECT_NE(brokenText.find("\nName: two lines\nColumns: 16\n"), std::string::npos) << brokenText;
    EXPECT_EQ(ParseGimp(brokenText).Colours.size(), 256u);
#endif

    // An unknown ending is a wrong call, while the 24-bit picture below is a well-formed call that
    // fails, hence the two statuses.
    EXPECT_EQ(Run({"palette", bmp, dir / "set.txt"}), Tool::UsageError);
    ExpectOneErrorLine("must end in .gpl, .pal or .act");
    const std::string colour = Put("colour.bmp", MakeBmp(TestPicture(96, 72, 24)));
    EXPECT_EQ(Run({"palette", colour, dir / "c.gpl"}), Tool::Failure);
    ExpectOneErrorLine("colour.bmp cannot be used as a palette: a 24-bit picture has no palette");
}

} // namespace

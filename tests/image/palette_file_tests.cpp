#include <gtest/gtest.h>

#include "image/palette_file.h"
#include "tests/fakes/memory_file_system.h"

namespace {

using Image::ColoursOf;
using Image::PaletteFormat;

std::vector<std::uint8_t> Text(const std::string& text)
{
    return {text.begin(), text.end()};
}

TEST(PaletteFileColours, EachKindWrittenReadsBackAndPadsToAPicturesPalette)
{
    std::vector<Image::PaletteEntry> palette;
    for (int i = 0; i < 256; ++i)
        palette.push_back(
            Image::PaletteEntry{std::uint8_t(i), std::uint8_t(i * 7), std::uint8_t(255 - i), 0});
    for (const PaletteFormat format :
         {PaletteFormat::Gimp, PaletteFormat::Jasc, PaletteFormat::Adobe}) {
        const auto read = ColoursOf(Image::PaletteBytes(palette, 3, format, "test"));
        ASSERT_TRUE(read) << Image::ExtensionOf(format);
        EXPECT_EQ(read.Value(), palette) << Image::ExtensionOf(format);
    }
    // A short palette: the colours it holds, the rest of a picture's 256 the first again.
    const auto few = ColoursOf(Text("GIMP Palette\nName: few\nColumns: 4\n# a comment\n\n"
                                    "255 0 255\tkey\n  0   0   0 Black\n"));
    ASSERT_TRUE(few);
    ASSERT_EQ(few.Value().size(), 2u);
    const auto full = Image::FullPalette(few.Value());
    ASSERT_EQ(full.size(), 256u);
    EXPECT_EQ(full[1], (Image::PaletteEntry{0, 0, 0, 0}));
    EXPECT_EQ(full[255], (Image::PaletteEntry{255, 0, 255, 0}));
    // An Adobe table of 772 bytes holds its own count; 768 bytes are all 256.
    std::vector<std::uint8_t> act(772, 0);
    act[3] = 9;
    act[769] = 2;
    EXPECT_EQ(ColoursOf(act).Value().size(), 2u);
    EXPECT_EQ(ColoursOf(act).Value()[1], (Image::PaletteEntry{0, 0, 9, 0}));
    act.resize(768);
    EXPECT_EQ(ColoursOf(act).Value().size(), 256u);
    // Line ends of either kind.
    EXPECT_EQ(ColoursOf(Text("JASC-PAL\r\n0100\r\n1\r\n1 2 3\r\n")).Value(),
              (std::vector<Image::PaletteEntry>{{3, 2, 1, 0}}));
}

TEST(PaletteFileColours, RefusesWhatHoldsNoPaletteWithItsReason)
{
    const struct
    {
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"", "no GIMP palette"},
        {"hello", "no GIMP palette"},
        {"GIMP Palette\nName: x\n", "holds no colours"},
        {"GIMP Palette\n1 2\n", "line 2 is no colour"},
        {"GIMP Palette\n1 2 256 big\n", "line 2 is no colour"},
        {"GIMP Palette\n-1 2 3\n", "line 2 is no colour"},
        {"JASC-PAL\n0200\n1\n1 2 3\n", "version 0100"},
        {"JASC-PAL\n0100\n0\n", "count of 1 to 256"},
        {"JASC-PAL\n0100\n257\n", "count of 1 to 256"},
        {"JASC-PAL\n0100\n2\n1 2 3\n", "ends before its 2 colours"},
        {"JASC-PAL\n0100\n1\n1 2 3 4\n", "line 4 is no colour"},
    };
    for (const auto& c : cases) {
        const auto read = ColoursOf(Text(c.bytes));
        ASSERT_FALSE(read) << c.bytes;
        EXPECT_NE(read.Error().Reason.find(c.reason), std::string::npos)
            << c.bytes << ": " << read.Error().Reason;
    }
    std::string many = "GIMP Palette\n";
    for (int i = 0; i < 257; ++i)
        many += "1 2 3\n";
    EXPECT_EQ(ColoursOf(Text(many)).Error().Reason, "it holds more than 256 colours");
    std::vector<std::uint8_t> act(772, 0);
    act[768] = 1;
    act[769] = 1; // 257
    EXPECT_NE(ColoursOf(act).Error().Reason.find("over 256"), std::string::npos);
}

} // namespace

namespace {

using Image::ColoursOf;
using Image::PaletteFormat;

// CR, LF and CR LF each end a line: a palette written with any of them gives all its colours.
TEST(PaletteFileColours, EveryKindOfLineEndEndsALine)
{
    for (const std::string end : {"\n", "\r", "\r\n"}) {
        const auto gimp =
            ColoursOf(Text("GIMP Palette" + end + "0 0 0 black" + end + "255 255 255 white" + end));
        ASSERT_TRUE(gimp) << int(end[0]);
        EXPECT_EQ(gimp.Value(),
                  (std::vector<Image::PaletteEntry>{{0, 0, 0, 0}, {255, 255, 255, 0}}));
        const auto jasc =
            ColoursOf(Text("JASC-PAL" + end + "0100" + end + "2" + end + "1 2 3" + end + "4 5 6"));
        ASSERT_TRUE(jasc) << int(end[0]);
        EXPECT_EQ(jasc.Value(), (std::vector<Image::PaletteEntry>{{3, 2, 1, 0}, {6, 5, 4, 0}}));
    }
}

// A raw colour table is taken by its .act name or when no other format claims the bytes, never
// over the format the name gives, whose refusal is told.
TEST(PaletteFileColours, ARawTableIsTakenByItsNameOrWhenNothingElseClaimsTheBytes)
{
    const std::vector<std::uint8_t> raw(768, 7);
    EXPECT_TRUE(ColoursOf(raw));
    EXPECT_TRUE(ColoursOf(raw, PaletteFormat::Adobe));
    const auto asGimp = ColoursOf(raw, PaletteFormat::Gimp);
    ASSERT_FALSE(asGimp);
    EXPECT_EQ(asGimp.Error().Reason,
              "it is no GIMP palette: its first line is not \"GIMP Palette\"");
    EXPECT_FALSE(ColoursOf(raw, PaletteFormat::Jasc));
    // A GIMP palette of 768 bytes is a GIMP palette; named .act it is no colour table.
    std::string gimp = "GIMP Palette\n1 2 3\n";
    gimp.resize(768, '#');
    EXPECT_EQ(ColoursOf(Text(gimp))->size(), 1u);
    EXPECT_EQ(ColoursOf(Text("GIMP Palette\n1 2 3\n"), PaletteFormat::Adobe).Error().Reason,
              "it is no Adobe colour table: it has 19 bytes, not 768 or 772");
    // Read from a file, the name decides.
    Fakes::MemoryFileSystem files;
    files.Put("/p/random.gpl", raw);
    files.Put("/p/random.act", raw);
    EXPECT_EQ(Image::ReadPalette("/p/random.gpl", files).Error().Path, "/p/random.gpl");
    EXPECT_TRUE(Image::ReadPalette("/p/random.act", files));
}

} // namespace

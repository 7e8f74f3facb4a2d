/*
 * Checks the PNG reader by comparison: a picture is built together with the BMP record it should
 * become, both go through ReadBitmap from files in memory, and the two records must be equal.
 * Refusals are checked the other way round, starting from a filled record that must come back
 * unchanged, along with the kind of failure and words of its reason. Read leaves its outcome in
 * `last`, so a test looks at `last` before it reads the next file. The last tests cover the header
 * probe and a disk failure the user ignores.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "errors/guarded_step.h"
#include "image/bitmap_header.h"
#include "image/bmp_file.h"
#include "platform/file_error.h"
#include "tests/fakes/faulty_file_system.h"
#include "tests/fakes/memory_file_system.h"
#include "tests/fakes/scripted_user_interface.h"
#include "tests/image/reader_fixture.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/png_builder.h"

namespace {

using Fakes::FaultyFileSystem;
using Image::ReadBitmap;
using TestSupport::EncodePng;
using TestSupport::PngPicture;

using TestSupport::Coloured;
using TestSupport::Grey;
using TestSupport::Indexed;
using TestSupport::Palette;
using TestSupport::Pattern;
using TestSupport::Rgba;
using TestSupport::Twins;

// Adds to the shared reader fixture a PNG file name and a way to get the expected record. ReadTwin
// calls ReadBitmap itself and leaves `last` alone, so the outcome of the PNG read survives it.
class PngReader : public TestSupport::Reader
{
protected:
    PngReader() { Name = "f.png"; }

    // The BMP twin's record as the reader gives it back from its file.
    Image::ImageData ReadTwin(const Image::ImageData& bmp)
    {
        // The expected record makes the round trip through a file, so whatever the BMP path
        // settles in a record is the same on both sides of the comparison.
        EXPECT_TRUE(Image::WriteBitmap("twin.bmp", bmp, files));
        Image::ImageData back;
        EXPECT_TRUE(ReadBitmap("twin.bmp", back, files, policy)->Whole);
        return back;
    }
};

TEST_F(PngReader, EveryKindReadsAsItsBmpTwin)
{
    // Covers all of 0 to 15, the range of a 4-bit index: x = 1, y = 0 gives 7 and x = 3, y = 0
    // gives 21 % 16 = 5.
    auto fours = [](std::uint32_t x, std::uint32_t y) {
        return std::uint8_t((x * 7 + y * 3) % 16);
    };
    // Each kind is a picture and the record it must turn into. The depths below 8 bits and the odd
    // widths test unpacking where a row ends inside a byte: 7 pixels of 4 bits take 3.5 bytes.
    // Grey of 4 bits needs a second function for its twin, as 0 to 15 must spread over 0 to 255: 1
    // becomes 17 and 15 becomes 255.
    const struct
    {
        const char* name;
        Twins twins;
    } cases[] = {
        {"indexed 8-bit",
         Indexed(8, 96, 72, false, Palette(256),
                 [](std::uint32_t x, std::uint32_t y) { return std::uint8_t(x * 7 + y * 3); })},
        {"indexed 4-bit, odd width", Indexed(4, 7, 3, false, Palette(16), fours)},
        {"indexed 4-bit, interlaced", Indexed(4, 96, 72, true, Palette(16), fours)},
        {"indexed 2-bit, 3 entries",
         Indexed(2, 96, 72, false, Palette(3),
                 [](std::uint32_t x, std::uint32_t y) { return std::uint8_t((x + y) % 3); })},
        {"indexed 1-bit",
         Indexed(1, 13, 5, false, Palette(2),
                 [](std::uint32_t x, std::uint32_t y) { return std::uint8_t((x ^ y) & 1); })},
        {"true colour", Coloured({.ColourType = 2}, Pattern)},
        {"true colour, interlaced", Coloured({.ColourType = 2, .Interlaced = true}, Pattern)},
        {"true colour, 16 bits", Coloured({.ColourType = 2, .BitDepth = 16}, Pattern)},
        {"true colour, opaque alpha", Coloured({.ColourType = 6}, Pattern)},
        {"true colour, alpha, 16 bits, odd width",
         Coloured({.Width = 5, .Height = 3, .ColourType = 6, .BitDepth = 16}, Pattern)},
        {"grey", Coloured({.ColourType = 0},
                          [](std::uint32_t x, std::uint32_t y) { return Grey(x * 2 + y); })},
        {"grey, 16 bits", Coloured({.ColourType = 0, .BitDepth = 16},
                                   [](std::uint32_t x, std::uint32_t) { return Grey(x); })},
        {"grey 4-bit, scaled to 8",
         Coloured(
             {.ColourType = 0, .BitDepth = 4},
             [](std::uint32_t x, std::uint32_t) { return Grey(x % 16); },
             [](std::uint32_t x, std::uint32_t) { return Grey((x % 16) * 17); })},
        {"grey with opaque alpha",
         Coloured({.ColourType = 4}, [](std::uint32_t x, std::uint32_t) { return Grey(x); })},
    };
    for (const auto& c : cases) {
        const Image::ImageData read = Read(EncodePng(c.twins.Png));
        // `last` is tested before it is dereferenced, so a refused file shows as a failed
        // expectation and the loop goes on to the other kinds.
        EXPECT_TRUE((last && last->Whole)) << c.name;
        EXPECT_EQ(read, ReadTwin(c.twins.Bmp)) << c.name;
    }
}

// The records compared here have no alpha, so a hole is marked by a key colour. Where the top-left
// pixel is opaque the holes take its colour; where it is a hole, its own colour serves unless an
// opaque pixel has it too, and then a free colour is used. Each twin spells out the expected
// colours.
TEST_F(PngReader, TransparentPixelsTakeTheKeyColourAndNoOpaquePixelBecomesIt)
{
    const Rgba red{200, 0, 0, 255};
    const Rgba clear{1, 2, 3, 0};
    const Rgba taken{10, 20, 30, 0}; // transparent, but an opaque pixel has its colour
    const Rgba magenta{255, 0, 255, 255};
    // The pixel at 0, 0 is a hole by this rule, as 0 % 5 is 0. Cases that want an opaque top-left
    // therefore test x + y == 0 before they ask holes.
    auto holes = [](std::uint32_t x, std::uint32_t y) { return (x + y) % 5 == 0; };
    // Column 40 is opaque in the very colour of `taken`. At 40, 0 the hole wins, since callers ask
    // holes first, but 40, 1 stays opaque, so using 10, 20, 30 as the key would turn that pixel
    // into a hole.
    auto opaqueElsewhere = [](std::uint32_t x, std::uint32_t y) {
        return x == 40 ? Rgba{10, 20, 30, 255} : Pattern(x, y);
    };
    const struct
    {
        const char* name;
        Twins twins;
    } cases[] = {
        {"top-left opaque: holes take its colour",
         Coloured(
             {.ColourType = 6},
             [&](std::uint32_t x, std::uint32_t y) {
                 return x + y == 0 ? red : holes(x, y) ? clear : Pattern(x, y);
             },
             [&](std::uint32_t x, std::uint32_t y) {
                 return x + y == 0 || holes(x, y) ? red : Pattern(x, y);
             })},
        {"top-left transparent: its own colour marks the holes",
         Coloured(
             {.ColourType = 6},
             [&](std::uint32_t x, std::uint32_t y) { return holes(x, y) ? clear : Pattern(x, y); },
             [&](std::uint32_t x, std::uint32_t y) {
                 // The key is the colour the transparent pixels store, 1, 2, 3, although their
                 // alpha is zero: the reader must not discard it.
                 return holes(x, y) ? Rgba{1, 2, 3, 255} : Pattern(x, y);
             })},
        {"top-left transparent in an opaque pixel's colour: a free colour marks the holes",
         Coloured(
             {.ColourType = 6},
             [&](std::uint32_t x, std::uint32_t y) {
                 return holes(x, y) ? taken : opaqueElsewhere(x, y);
             },
             [&](std::uint32_t x, std::uint32_t y) {
                 // The holes must become magenta while column 40 keeps 10, 20, 30 in its opaque
                 // rows.
                 return holes(x, y) ? magenta : opaqueElsewhere(x, y);
             })},
        {"grey with alpha, 16 bits",
         Coloured(
             {.ColourType = 4, .BitDepth = 16},
             [&](std::uint32_t x, std::uint32_t y) {
                 // The holes store grey 0, which opaque pixels of column 0 have as well, for
                 // example at 0, 1. They must be told apart by alpha and not by grey value.
                 return x + y == 0 ? Grey(9) : holes(x, y) ? Rgba{0, 0, 0, 0} : Grey(x);
             },
             [&](std::uint32_t x, std::uint32_t y) {
                 return x + y == 0 || holes(x, y) ? Grey(9) : Grey(x);
             })},
    };
    for (const auto& c : cases) {
        const Image::ImageData read = Read(EncodePng(c.twins.Png));
        EXPECT_TRUE((last && last->Whole)) << c.name;
        EXPECT_EQ(read, ReadTwin(c.twins.Bmp)) << c.name;
    }

    // The transparent colour of true colour and grey files (tRNS).
    Twins rgb = Coloured(
        {.ColourType = 2, .TransparentColour = std::array<std::uint16_t, 3>{0, 0, 0}},
        [&](std::uint32_t x, std::uint32_t y) {
            // This file has no alpha samples: a hole is an ordinary black pixel that matches
            // TransparentColour, hence the 255 here.
            return x + y == 0 ? red : holes(x, y) ? Rgba{0, 0, 0, 255} : Pattern(x, y);
        },
        [&](std::uint32_t x, std::uint32_t y) {
            return x + y == 0 || holes(x, y) ? red : Pattern(x, y);
        });
    // Pattern(0, 0) is black too: that pixel is a hole as well.
    EXPECT_EQ(Read(EncodePng(rgb.Png)), ReadTwin(rgb.Bmp));

    // Indexed: entries 0 and 1 transparent. The top-left pixel names entry 5, so every hole
    // takes entry 5; then with the top-left on entry 1, whose colour equals opaque entry 3's,
    // the holes take entry 1 and entry 1 a colour no entry has.
    std::vector<Rgba> palette = Palette(8);
    palette[0][3] = 0;
    palette[1] = {3, 252, 21, 0}; // entry 3's colour
    // Runs through all eight entries, so both transparent ones and opaque entry 3 are in use: 3, 0
    // names entry 3 and 1, 0 names entry 1.
    auto index = [](std::uint32_t x, std::uint32_t y) { return std::uint8_t((x + 2 * y) % 8); };
    Twins keyOpaque = Indexed(8, 96, 72, false, palette, [&](std::uint32_t x, std::uint32_t y) {
        return x + y == 0 ? std::uint8_t(5) : index(x, y);
    });
    // The twin was built with the same indices as the PNG, so its holes are moved to entry 5 by
    // hand. The width of 96 is a multiple of four, so rows aligned to four bytes have no filler
    // that this loop would change too.
    for (std::size_t i = 1; i < keyOpaque.Bmp.Pixels.size(); ++i)
        if (keyOpaque.Bmp.Pixels[i] < 2)
            keyOpaque.Bmp.Pixels[i] = 5;
    EXPECT_EQ(Read(EncodePng(keyOpaque.Png)), ReadTwin(keyOpaque.Bmp));

    Twins keyClear = Indexed(8, 96, 72, false, palette, [&](std::uint32_t x, std::uint32_t y) {
        return x + y == 0 ? std::uint8_t(1) : index(x, y);
    });
    // Both transparent entries fold into entry 1, the one the top-left pixel names; a pixel left
    // on entry 0 would no longer count as a hole.
    for (auto& pixel : keyClear.Bmp.Pixels)
        if (pixel < 2)
            pixel = 1;
    // Entry 1 has to give up its colour, or the opaque pixels of entry 3 would match the key.
    // Magenta has equal red and blue, so the order of the bytes in an entry does not matter here.
    keyClear.Bmp.Palette[1] = Image::PaletteEntry{255, 0, 255, 0};
    EXPECT_EQ(Read(EncodePng(keyClear.Png)), ReadTwin(keyClear.Bmp));
}

// A key colour can say that a pixel is there or not, but nothing in between, so alpha between none
// and full is refused with the pixel's x and y in the reason.
TEST_F(PngReader, APartlyTransparentPixelIsRefusedWithItsPlace)
{
    Twins rgba = Coloured({.ColourType = 6}, [](std::uint32_t x, std::uint32_t y) {
        return x == 5 && y == 7 ? Rgba{1, 1, 1, 128} : Pattern(x, y);
    });
    std::vector<Rgba> palette = Palette(4);
    palette[2][3] = 100;
    palette[3][3] = 100;
    // The one pixel at 3, 1 names half-clear entry 2 and the rest name opaque entry 0, so the
    // place must be found from the pixels and not from the palette.
    Twins indexed = Indexed(8, 96, 72, false, palette, [](std::uint32_t x, std::uint32_t y) {
        return std::uint8_t(x == 3 && y == 1 ? 2 : 0);
    });
    // 16-bit alpha: one byte of it full is not full.
    PngPicture wide{.Width = 3, .Height = 1, .ColourType = 6, .BitDepth = 16};
    // Four samples a pixel, alpha last: full, 0x00FF, 0xFF00. The pixel at 1, 0 is the first at
    // fault. A reader that looked at just the high byte would take 0x00FF for clear and 0xFF00 for
    // opaque.
    wide.Samples = {1, 2, 3, 0xFFFF, 1, 2, 3, 0x00FF, 1, 2, 3, 0xFF00};
    PngPicture wider = wide;
    // Sample 7 is the alpha of the second pixel (4 + 3). At 0 that pixel is wholly transparent and
    // allowed, so the fault moves on to 2, 0 and its 0xFF00.
    wider.Samples[7] = 0;
    // A filled record of another size, so that a refusal which empties or half fills the record is
    // noticed.
    const Image::ImageData before = TestSupport::TestPicture(3, 2, 24, 9);
    for (const auto& [png, place] : {std::pair{rgba.Png, "5, 7"}, std::pair{indexed.Png, "3, 1"},
                                     std::pair{wide, "1, 0"}, std::pair{wider, "2, 0"}}) {
        EXPECT_EQ(Read(EncodePng(png), before), before);
        // An ASSERT, since the lines below ask for an error that a successful result does not
        // have.
        ASSERT_FALSE(last);
        EXPECT_EQ(last.Error().What, Platform::Failure::Kind::PartlyTransparent);
        EXPECT_NE(last.Error().Reason.find(place), std::string::npos) << last.Error().Reason;
    }
    // A partly transparent entry no pixel names is no matter.
    Twins unused = Indexed(8, 96, 72, false, palette,
                           [](std::uint32_t, std::uint32_t) { return std::uint8_t(1); });
    // Entries 2 and 3 still have alpha 100 here, but all pixels name entry 1.
    EXPECT_EQ(Read(EncodePng(unused.Png)), ReadTwin(unused.Bmp));
}

// Each case damages one good file in one way, so a new case should start from `file` or `chunks`
// and change a single thing. The good file is read again at the end to show that the refusals came
// from the changes.
TEST_F(PngReader, RefusesDamagedAndOversizedFilesAndLeavesTheRecordAsItWas)
{
    using TestSupport::ChunksOf;
    using TestSupport::MakePngFile;
    using TestSupport::PngChunk;
    const Twins good =
        Indexed(8, 96, 72, false, Palette(256),
                [](std::uint32_t x, std::uint32_t y) { return std::uint8_t(x * y); });
    const std::vector<std::uint8_t> file = EncodePng(good.Png);
    const std::vector<PngChunk> chunks = ChunksOf(file);
    // The header edits below write into the first chunk by position.
    ASSERT_EQ(chunks.front().Type, "IHDR");

    // Keeps the first `size` bytes. The end chunk is 12 bytes long: length, type and CRC, with no
    // data. Dropping 12 removes just that chunk, while dropping 14 also takes two bytes off the
    // CRC before it.
    auto cut = [&](std::size_t size) {
        return std::vector<std::uint8_t>(file.begin(), file.begin() + std::ptrdiff_t(size));
    };
    // Works on a copy of the chunks, so one case's damage does not reach the next.
    auto edited = [&](const std::function<void(std::vector<PngChunk>&)>& edit) {
        std::vector<PngChunk> copy = chunks;
        edit(copy);
        return MakePngFile(copy);
    };
    // Gives the first chunk of that type. Callers use the result without comparing it with end(),
    // so the type must be one the list holds.
    auto find = [](std::vector<PngChunk>& list, const char* type) {
        return std::find_if(list.begin(), list.end(),
                            [type](const PngChunk& c) { return c.Type == type; });
    };
    // Rewrites the sides and colour type and leaves the bit depth in byte 8 as it was, so the
    // pixel data no longer fits the header.
    auto header = [&](std::uint32_t width, std::uint32_t height, std::uint8_t colourType,
                      std::size_t padding) {
        return edited([=](std::vector<PngChunk>& list) {
            auto& data = list.front().Data;
            // PNG stores the sides with the high byte first: 17000 is 0x4268 and becomes 0, 0,
            // 0x42, 0x68.
            for (int i = 0; i < 4; ++i) {
                data[i] = std::uint8_t(width >> (24 - 8 * i));
                data[4 + i] = std::uint8_t(height >> (24 - 8 * i));
            }
            data[9] = colourType;
            // The small first letter of the type marks a chunk a decoder may skip, so it adds size
            // without meaning. Deflate gains at most about 1032 to 1: 17000 rows of 17001 bytes
            // need some 280,000 bytes, and with 300,000 the file could hold them. The refusal must
            // then come from the picture limit and not from a file too small for its sides.
            if (padding)
                list.insert(list.begin() + 1, PngChunk{"quVp", std::vector<std::uint8_t>(padding)});
        });
    };
    // Two bits can name entries 0 to 3 but the palette ends at 2. The fault sits in the very last
    // pixel, so a check that stops early misses it.
    const Twins beyond = Indexed(2, 7, 5, false, Palette(3), [](std::uint32_t x, std::uint32_t y) {
        return std::uint8_t(x == 6 && y == 4 ? 3 : 1);
    });
    const std::string cutShort = "ends before";
    const struct
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        Platform::Failure::Kind kind;
        // Left empty where the wording is not pinned down: searching for an empty string succeeds
        // at 0, so the check below passes.
        std::string says = {};
    } cases[] = {
        {"the signature only", cut(8), Platform::Failure::Kind::Damaged, cutShort},
        {"cut in the header", cut(20), Platform::Failure::Kind::Damaged, cutShort},
        {"cut in the pixels", cut(file.size() / 2), Platform::Failure::Kind::Damaged, cutShort},
        // Cut after the pixels: the picture may be whole, and what is missing is said.
        {"cut in the last pixel chunk's CRC", cut(file.size() - 14),
         Platform::Failure::Kind::Damaged, "the checksum of its IDAT chunk is cut off"},
        {"no end chunk", cut(file.size() - 12), Platform::Failure::Kind::Damaged,
         "its end chunk (IEND) is missing or cut short"},
        {"a 1-bit picture with three palette entries",
         [] {
             std::vector<PngChunk> list = ChunksOf(
                 EncodePng(Indexed(1, 8, 2, false, Palette(2), [](std::uint32_t x, std::uint32_t) {
                               return std::uint8_t(x % 2);
                           }).Png));
             // Two entries take 6 bytes; 9 bytes make a whole third entry, so the palette is well
             // formed in itself and wrong just for this bit depth.
             for (PngChunk& chunk : list)
                 if (chunk.Type == "PLTE")
                     chunk.Data.resize(9, 0x40);
             return MakePngFile(list);
         }(),
         Platform::Failure::Kind::Damaged,
         "its palette (PLTE) has 3 entries, more than the 2 a 1-bit picture can use"},
        {"a pixel beyond its palette", EncodePng(beyond.Png), Platform::Failure::Kind::Damaged,
         "names entry 3 of its palette, which has 3"},
        {"pixel data changed, its CRC made to match", edited([&](std::vector<PngChunk>& list) {
             // The XOR flips four bits, so the byte is sure to change. With a matching CRC the
             // chunk looks sound, and the damage has to be found in the compressed data itself.
             auto& data = find(list, "IDAT")->Data;
             data[data.size() / 2] ^= 0x55;
         }),
         Platform::Failure::Kind::Damaged},
        {"bad CRC of the pixel data",
         edited([&](std::vector<PngChunk>& list) { find(list, "IDAT")->KeepCrc = 0; }),
         Platform::Failure::Kind::Damaged},
        {"bad CRC of the header",
         edited([](std::vector<PngChunk>& list) { list.front().KeepCrc = 1234; }),
         Platform::Failure::Kind::Damaged},
        {"bad CRC of a text chunk", edited([](std::vector<PngChunk>& list) {
             // Keyword, zero byte and text are in order; the fault is the CRC of 77. Damage counts
             // even in a chunk that has no part in the pixels.
             list.insert(list.begin() + 1, PngChunk{"tEXt", {'a', 0, 'b'}, 77});
         }),
         Platform::Failure::Kind::Damaged},
        {"pixels before the palette", edited([&](std::vector<PngChunk>& list) {
             std::iter_swap(find(list, "PLTE"), find(list, "IDAT"));
         }),
         Platform::Failure::Kind::Damaged},
        {"header not first", edited([&](std::vector<PngChunk>& list) {
             std::iter_swap(list.begin(), find(list, "PLTE"));
         }),
         Platform::Failure::Kind::Damaged},
        {"no palette", edited([&](std::vector<PngChunk>& list) { list.erase(find(list, "PLTE")); }),
         Platform::Failure::Kind::Damaged},
        {"huge sides from a small file", header(1u << 20, 1u << 20, 3, 0),
         Platform::Failure::Kind::Damaged},
        {"sides beyond any picture", header(0x7FFFFFFF, 0x7FFFFFFF, 3, 0),
         Platform::Failure::Kind::Damaged},
        {"an interlaced picture whose pixels are missing", MakePngFile([&] {
             auto list = ChunksOf(file);
             auto& data = list.front().Data;
             // A header of 4096 by 4096 (0, 0, 16, 0), 1 bit, grey, interlaced. Such a picture
             // needs 2 MiB of pixels, but the data made for 96 by 72 inflates to at most 72 * 97 =
             // 6984 bytes.
             data = {0, 0, 16, 0, 0, 0, 16, 0, 1, 0, 0, 0, 1};
             // A grey picture may not have a palette, and leaving it in would give the reader
             // another cause to refuse the file.
             list.erase(find(list, "PLTE"));
             find(list, "IDAT")->Data.resize(2000, 0);
             return list;
         }()),
         Platform::Failure::Kind::Damaged},
        {"a picture larger than the reader takes, from a file large enough to hold it",
         header(17000, 17000, 3, 300'000), Platform::Failure::Kind::UnsupportedFormat},
    };
    const Image::ImageData before = TestSupport::TestPicture(3, 2, 24, 9);
    for (const auto& c : cases) {
        EXPECT_EQ(Read(c.bytes, before), before) << c.name;
        EXPECT_FALSE(last) << c.name;
        ASSERT_FALSE(last) << c.name;
        EXPECT_EQ(last.Error().What, c.kind) << c.name << ": " << last.Error().Reason;
        EXPECT_FALSE(last.Error().Reason.empty()) << c.name;
        // The kind alone would let a case pass when the file is refused for a different fault; the
        // words tie it to its own.
        EXPECT_NE(last.Error().Reason.find(c.says), std::string::npos) << last.Error().Reason;
    }
    // Damage is reported through the result alone; a message box is for failures of the disk.
    EXPECT_TRUE(ui.Shown.empty());
    EXPECT_EQ(Read(file), ReadTwin(good.Bmp));
    // A long text is no damage; a compressed one that inflates far beyond its file is refused.
    PngPicture texts = good.Png;
    texts.Texts = {{false, std::string(3 << 20, 'a')}};
    EXPECT_EQ(Read(EncodePng(texts)), ReadTwin(good.Bmp));
    // A run of one letter packs 16 MiB into some tens of kilobytes at most. The plain 3 MiB text
    // above is accepted because the file really is that long.
    texts.Texts = {{true, std::string(16 << 20, 'a')}};
    Read(EncodePng(texts));
    ASSERT_FALSE(last);
    EXPECT_EQ(last.Error().What, Platform::Failure::Kind::Damaged);
}

// What the format forbids is refused for its own cause, the same in every colour type and
// however the chunks cut the data; and before decoding, a picture whose rows would need more
// room than any picture is given.
TEST_F(PngReader, EveryFaultOfTheFormatIsRefusedForItsOwnCauseInEveryColourType)
{
    const Image::ImageData before = TestSupport::TestPicture(3, 2, 24, 9);
    const auto faulty = TestSupport::FaultyPngs();
    // Without this an empty list would let the loop below pass without checking a thing. The same
    // list supplies faulty seeds for the fuzzer.
    ASSERT_FALSE(faulty.empty());
    for (const auto& c : faulty) {
        EXPECT_EQ(Read(c.File, before), before) << c.Name;
        ASSERT_FALSE(last) << c.Name;
        EXPECT_EQ(last.Error().What, c.What) << c.Name;
        EXPECT_NE(last.Error().Reason.find(c.Says), std::string::npos)
            << c.Name << ": " << last.Error().Reason;
    }
}

// The header probe must report the record a PNG becomes and not the depth in its file: the 4-bit
// indexed picture is listed with 8 bits. Three tiles side by side, 288 by 72, count as a tileset,
// and 96 by 72 as a tile.
TEST_F(PngReader, TheListSeesAPngByItsHeader)
{
    const Twins indexed = Indexed(4, 96 * 3, 72, false, Palette(16),
                                  [](std::uint32_t, std::uint32_t) { return std::uint8_t(1); });
    const Twins rgb = Coloured({.ColourType = 2}, Pattern);
    files.Put("set.png", EncodePng(indexed.Png));
    files.Put("tile.png", EncodePng(rgb.Png));
    const auto set = Image::ReadBitmapHeader("set.png", files);
    const auto tile = Image::ReadBitmapHeader("tile.png", files);
    EXPECT_EQ(set, (Image::BitmapHeaderInfo{96 * 3, 72, 8}));
    EXPECT_EQ(tile, (Image::BitmapHeaderInfo{96, 72, 24}));
    EXPECT_TRUE(Image::IsTilesetHeader(set));
    EXPECT_TRUE(Image::IsTileHeader(tile));
}

TEST_F(PngReader, ADiskFailurePassedOverGivesNoPicture)
{
    FaultyFileSystem faulty{files};
    // The file itself is whole, so the refusal can come just from the scripted failure.
    files.Put("f.png", EncodePng(Coloured({.ColourType = 2}, Pattern).Png));
    // Open, the first bytes, the whole file, close.
    faulty.Fail(FaultyFileSystem::Call::Read, 2, Platform::DiskError::DeviceIo);
    // Ignore passes over the failed read, but without its bytes there is nothing to decode, so the
    // result must still be a disk failure.
    ui.Answers = {Platform::Answer::Ignore};
    const Image::ImageData before = TestSupport::TestPicture(3, 2, 24, 9);
    Image::ImageData record = before;
    const auto result = ReadBitmap("f.png", record, faulty, policy);
    EXPECT_EQ(TestSupport::KindOf(result), Platform::Failure::Kind::Disk);
    EXPECT_EQ(record, before);
    // One box for one failure: after Ignore the user is not asked again about the picture that
    // could not be made.
    EXPECT_EQ(ui.Shown.size(), 1u);
    // No third read shows that nothing was retried, and the close at the end shows that the file
    // is given back even after a failure.
    EXPECT_EQ(faulty.Log(),
              (std::vector<std::string>{"Open 1", "Read 1", "Read 2 failed 57", "Close 1"}));
}

} // namespace

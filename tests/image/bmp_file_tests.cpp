/*
 * Checks the writing of pictures and their way back through the reader. Tests of header fields,
 * refusals and very tall pictures use a file system in memory, while those on file length,
 * replacement and leftovers work on the real disk in a temporary folder. A picture goes from
 * TestPicture through a writer into a file, which is then examined byte by byte or read into a
 * second record and compared with the first. The row stride and the vertical flip, on which the
 * stored row order rests, are tested on their own.
 */
#include <fstream>
#include <gtest/gtest.h>

#include "image/bmp_file.h"
#include "image/byte_order.h"
#include "image/image_effects.h"
#include "platform/file_error.h"
#include "platform/this_machine.h"
#include "tests/fakes/faulty_file_system.h"
#include "tests/fakes/memory_file_system.h"
#include "tests/fakes/scripted_user_interface.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/temp_folder.h"

namespace {

using Image::FlipVertical;
using Image::ReadBitmap;
using Image::RowStride;
using Image::WriteBitmap;
using TestSupport::TestPicture;

TEST(RowStride, RoundsTheRowUpToFourBytes)
{
    // A row takes width times bytes per pixel, rounded up to a multiple of 4: 5 pixels at 24 bits
    // are 15 bytes and give 16, 97 at 8 bits give 100. Depths other than 8 and 24 give 0 here, so
    // a caller must not divide by the result unchecked.
    const struct
    {
        int width, bitCount, stride;
    } cases[] = {
        {96, 8, 96},  {96, 24, 288}, {1, 8, 4},   {1, 24, 4}, {5, 24, 16},
        {97, 8, 100}, {96, 0, 0},    {96, 16, 0}, {1, 32, 0}, {1056, 8, 1056},
    };
    for (const auto& c : cases) {
        Image::ImageData image;
        image.Width = c.width;
        EXPECT_EQ(RowStride(image, c.bitCount), c.stride) << c.width << " at " << c.bitCount;
    }
}

std::uint32_t U32(const std::vector<std::uint8_t>& file, std::size_t at)
{
    // The index is not checked, so at + 4 must not exceed the file's size; the tests assert the
    // size first.
    return Image::GetU32(&file[at]);
}

TEST(WriteBitmap, WritesTheHeadersOfAn8BitTile)
{
    Fakes::MemoryFileSystem files;
    EXPECT_TRUE(WriteBitmap("t.bmp", TestPicture(96, 72, 8), files));
    const auto& file = files.Bytes("t.bmp");
    // 14 bytes of file header and 40 of info header make 54, then come 256 palette entries of 4
    // bytes and 96 x 72 pixels. An ASSERT, because the lines below index into the file.
    ASSERT_EQ(file.size(), 54u + 1024 + 6912);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(U32(file, 2), file.size());   // bfSize
    // The pixels start after the headers and the palette: 54 + 1024 = 1078.
    EXPECT_EQ(U32(file, 10), 1078u);        // bfOffBits
    EXPECT_EQ(U32(file, 14), 40u);          // biSize
    EXPECT_EQ(Image::GetU16(&file[26]), 1); // biPlanes
    EXPECT_EQ(Image::GetU16(&file[28]), 8); // biBitCount
    EXPECT_EQ(U32(file, 30), 0u);           // biCompression
    EXPECT_EQ(U32(file, 34), 6912u);        // biSizeImage
    EXPECT_EQ(U32(file, 38), 2835u);
    EXPECT_EQ(U32(file, 42), 2835u);
    EXPECT_EQ(U32(file, 46), 256u); // biClrUsed
    EXPECT_EQ(U32(file, 50), 0u);
}

TEST(WriteBitmap, WritesA24BitTileWithoutPalette)
{
    Fakes::MemoryFileSystem files;
    EXPECT_TRUE(WriteBitmap("t.bmp", TestPicture(96, 72, 24), files));
    const auto& file = files.Bytes("t.bmp");
    // 96 pixels of 3 bytes make 288, already a multiple of 4, so the rows have no padding; without
    // a palette the pixels start at 54.
    ASSERT_EQ(file.size(), 54u + 72 * 288);
    EXPECT_EQ(U32(file, 10), 54u);
    EXPECT_EQ(U32(file, 46), 0u);
    EXPECT_EQ(U32(file, 34), 72u * 288);
}

TEST(WriteBitmap, RefusesARecordThatBreaksTheInvariant)
{
    Fakes::MemoryFileSystem files;
    Image::ImageData image = TestPicture(5, 3, 8);
    // The invariant ties the pixel bytes to stride times height: 8 x 3 = 24 here, and 23 are left.
    // The file must not exist afterwards, so the check has to come before anything is put in
    // place.
    image.Pixels.pop_back();
    EXPECT_THROW((void)WriteBitmap("t.bmp", image, files), std::invalid_argument);
    EXPECT_THROW((void)WriteBitmap("t.bmp", Image::ImageData{}, files), std::invalid_argument);
    EXPECT_FALSE(files.Exists("t.bmp"));
}

// For what a fake in memory cannot show: the length, the bytes and the folder's contents as the
// standard library sees them, independently of the file system class that wrote them.
class OnDisk : public ::testing::Test
{
protected:
    TestSupport::TempFolder dir;
    Platform::MachineFileSystem files;
    Fakes::ScriptedUserInterface ui;

    std::uintmax_t SizeOf(const std::string& name)
    {
        return std::filesystem::file_size(dir / name);
    }
};

TEST_F(OnDisk, RoundTripGivesTheRecordBackByteForByte)
{
    for (int bits : {8, 24}) {
        // 1500 rows with padding make more blocks than one scattered read takes.
        for (auto [width, height] :
             {std::pair{96, 7}, {1, 7}, {2, 7}, {3, 7}, {5, 1500}, {97, 7}}) {
            // The same name is used for each size, so a short picture also replaces the tall one
            // of 1500 rows. At 8 bits, widths 1, 2, 3, 5 and 97 need padding and 96 needs none.
            const Image::ImageData picture = TestPicture(width, height, bits);
            EXPECT_TRUE(WriteBitmap(dir / "pic.bmp", picture, files));
            Image::ImageData back;
            EXPECT_TRUE(ReadBitmap(dir / "pic.bmp", back, files, Platform::RunStraight));
            EXPECT_EQ(back, picture) << width << " at " << bits;
        }
    }
    EXPECT_TRUE(ui.Shown.empty());
}

// A name ending in .png in any case gets a PNG, every other name a BMP; either reads back as the
// record written, an 8-bit one as an indexed PNG with its whole palette.
TEST_F(OnDisk, TheNameChoosesTheFormatAndEitherReadsBackAsWritten)
{
    const std::pair<const char*, bool> names[] = {
        {"set.png", true},   {"SET.PNG", true},      {"tile.Png", true}, {"set.bmp", false},
        {"set.pngx", false}, {"set.png.bmp", false}, {"png", false},     {"a b é.png", true},
    };
    for (int bits : {8, 24})
        for (const auto& [name, png] : names) {
            const Image::ImageData picture = TestPicture(97, 5, bits, 3);
            EXPECT_TRUE(Image::WritePicture(dir / name, picture, files));
            std::ifstream in(TestSupport::PathOf(dir / name), std::ios::binary);
            char start[4] = {};
            in.read(start, 4);
            // For a BMP the third and fourth bytes belong to the file size, so they are taken from
            // the file itself and only "BM" is really compared.
            EXPECT_EQ(std::string(start, 4),
                      png ? "\x89PNG" : std::string("BM") + start[2] + start[3])
                << name;
            Image::ImageData back;
            EXPECT_TRUE(ReadBitmap(dir / name, back, files, Platform::RunStraight)->Whole) << name;
            Image::ImageData expected = picture;
            if (png) // a PNG palette has no fourth byte
                for (Image::PaletteEntry& entry : expected.Palette)
                    entry.rgbReserved = 0;
            EXPECT_EQ(back, expected) << name << " at " << bits;
        }
}

// A tall picture costs its own bytes and no memory per row: rows go to the file and come from
// it a bounded number at a time.
TEST(TallPictures, AreWrittenAndReadWithoutAListOfEveryRow)
{
    Fakes::MemoryFileSystem files;
    for (const bool topDown : {false, true}) {
        const Image::ImageData picture = TestPicture(1, 200000, 8);
        EXPECT_TRUE(WriteBitmap("tall.bmp", picture, files));
        // The writer stores rows from the bottom, so the top-down file comes from the test's own
        // builder and replaces the one just written.
        if (topDown) // the same rows stored from the top
            files.Put("tall.bmp", TestSupport::MakeBmp(picture, {.TopDown = true}));
        Image::ImageData back;
        EXPECT_TRUE(ReadBitmap("tall.bmp", back, files, Platform::RunStraight));
        EXPECT_EQ(back, picture);
        // With 200000 rows of 4 bytes, a call given one place per row would far exceed this bound.
        EXPECT_LE(files.MostPlacesInOneCall, 1024u) << topDown;
    }
}

TEST_F(OnDisk, TheFilesFirstPixelRowIsThePicturesBottomRow)
{
    const Image::ImageData picture = TestPicture(96, 72, 8);
    // The record holds its rows from the top, and 96 pixels at 8 bits have no padding, so its last
    // 96 bytes are the bottom row. In the file that row comes first, at 54 + 1024 = 1078.
    const std::vector<std::uint8_t> bottom(picture.Pixels.end() - 96, picture.Pixels.end());
    EXPECT_TRUE(WriteBitmap(dir / "pic.bmp", picture, files));
    std::ifstream in(dir / "pic.bmp", std::ios::binary);
    in.seekg(1078);
    std::vector<std::uint8_t> first(96);
    in.read(reinterpret_cast<char*>(first.data()), 96);
    EXPECT_EQ(first, bottom);
}

TEST_F(OnDisk, WritingOverALongerFileLeavesExactlyTheNewLength)
{
    EXPECT_TRUE(WriteBitmap(dir / "pic.bmp", TestPicture(960, 720, 24), files));
    // The first file has over two million bytes, the second 7990. Overwriting in place without
    // cutting the file would leave the old tail behind.
    EXPECT_TRUE(WriteBitmap(dir / "pic.bmp", TestPicture(96, 72, 8), files));
    EXPECT_EQ(SizeOf("pic.bmp"), 54u + 1024 + 6912);
}

TEST_F(OnDisk, AFailedWriteKeepsTheFileItWouldHaveReplaced)
{
    EXPECT_TRUE(WriteBitmap(dir / "pic.bmp", TestPicture(96, 72, 8), files));
    const auto before = SizeOf("pic.bmp");
    for (auto call :
         {Fakes::FaultyFileSystem::Call::Write, Fakes::FaultyFileSystem::Call::Commit}) {
        // The fake passes its calls on to the real disk until the chosen one fails. Both the first
        // write and the final commit are tried, since the old file has to outlive a failure at
        // either point; the second round relies on the first having left it alone.
        Fakes::FaultyFileSystem faulty(files);
        faulty.Fail(call, 1, Platform::DiskError::DiskFull);
        const auto written = WriteBitmap(dir / "pic.bmp", TestPicture(10, 10, 24), faulty);
        ASSERT_FALSE(written) << "the failure did not reach the caller";
        EXPECT_EQ(written.Error().DiskNumber, Platform::DiskError::DiskFull);
        EXPECT_EQ(SizeOf("pic.bmp"), before);
    }
    // Nothing but the one file: no temporary file was left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(FlipVertical, ReversesRowsWithTheirPaddingAndTwiceRestores)
{
    Image::ImageData image = TestPicture(5, 3, 24);
    // Numbers the bytes 0 to 47, three rows of 16, so that no two are alike and a misplaced
    // padding byte shows as well as a misplaced pixel.
    for (std::uint8_t& byte : image.Pixels)
        byte = static_cast<std::uint8_t>(&byte - image.Pixels.data());
    const Image::ImageData original = image;
    FlipVertical(image);
    const std::size_t stride = 16;
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(std::equal(image.Pixels.begin() + row * stride,
                               image.Pixels.begin() + (row + 1) * stride,
                               original.Pixels.begin() + (2 - row) * stride));
    FlipVertical(image);
    EXPECT_EQ(image, original);

    // With a single row there is nothing to swap, and the picture must stay as it is.
    Image::ImageData oneRow = TestPicture(7, 1, 8);
    const Image::ImageData oneRowBefore = oneRow;
    FlipVertical(oneRow);
    EXPECT_EQ(oneRow, oneRowBefore);
}

} // namespace

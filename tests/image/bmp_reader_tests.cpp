/*
 * Checks how BMP files are read: which layouts are accepted, how others are refused, and what
 * becomes of the caller's record when the disk fails midway. Files are built in memory with chosen
 * header faults or cut short, then read through a file system that can fail at a given call, while
 * a scripted user interface supplies the answers to the error messages. The result, the record,
 * the messages shown and the log of calls are then compared. Further tests call the layout check
 * directly and watch a long read report its progress and be cancelled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "errors/guarded_step.h"
#include "image/bmp_file.h"
#include "image/bmp_layout.h"
#include "platform/file_error.h"
#include "platform/watched_reading.h"
#include "tests/fakes/faulty_file_system.h"
#include "tests/fakes/memory_file_system.h"
#include "tests/fakes/scripted_user_interface.h"
#include "tests/image/reader_fixture.h"
#include "tests/support/bmp_builder.h"

namespace {

using Fakes::FaultyFileSystem;
using Fakes::ShownMessage;
using Image::ReadBitmap;
using Platform::Answer;
using Platform::Buttons;
using Platform::Icon;
using TestSupport::BmpOptions;
using TestSupport::MakeBmp;
using TestSupport::TestPicture;
using TestSupport::WithPaletteCut;
using Call = FaultyFileSystem::Call;

using TestSupport::Reader;

TEST_F(Reader, ReadsFilesFromOtherProgramsIntoTheRightPicture)
{
    // Both widths need padding: 97 bytes are stored as 100, and 5 pixels of 3 bytes as 16. A
    // reader that skipped or copied the padding wrongly would shift the rows or differ from the
    // expected record.
    const Image::ImageData odd8 = TestPicture(97, 5, 8);
    const Image::ImageData odd24 = TestPicture(5, 3, 24);
    const struct
    {
        const char* name;
        // A reference, so the two pictures above must outlive the table; expected is a copy of its
        // own because some cases cut the palette.
        const Image::ImageData& picture;
        BmpOptions options;
        Image::ImageData expected;
    } cases[] = {
        {"own layout, padding not copied", odd8, {.PaddingFill = 0xEE}, odd8},
        {"24-bit, padding not copied", odd24, {.PaddingFill = 0xEE}, odd24},
        {"V4 header", odd8, {.InfoSize = 108}, odd8},
        {"V5 header", odd24, {.InfoSize = 124}, odd24},
        {"16-entry palette", odd8, {.ClrUsed = 16}, WithPaletteCut(odd8, 16)},
        {"1-entry palette", odd8, {.ClrUsed = 1}, WithPaletteCut(odd8, 1)},
        {"255-entry palette", odd8, {.ClrUsed = 255}, WithPaletteCut(odd8, 255)},
        {"gap before 8-bit rows", odd8, {.GapBeforePixels = 6}, odd8},
        {"gap before 24-bit rows", odd24, {.GapBeforePixels = 10}, odd24},
        {"biSizeImage 0", odd24, {.SizeImageZero = true}, odd24},
        {"top-down 8-bit", odd8, {.TopDown = true}, odd8},
        {"top-down 24-bit", odd24, {.TopDown = true}, odd24},
        {"bfOffBits 0", odd8, {.OffBits = 0}, odd8},
        {"everything at once",
         odd8,
         {.InfoSize = 124,
          .ClrUsed = 20,
          .GapBeforePixels = 3,
          .TopDown = true,
          .SizeImageZero = true,
          .PaddingFill = 0x55},
         WithPaletteCut(odd8, 20)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Read(MakeBmp(c.picture, c.options)), c.expected) << c.name;
        // Messages pile up in the script, so the list is emptied after each case to keep a stray
        // one from failing the cases behind it too.
        EXPECT_TRUE(ui.Shown.empty()) << c.name;
        ui.Shown.clear();
    }
}

TEST_F(Reader, RefusesFilesItCannotReadAndLeavesTheRecordAsItWas)
{
    const Image::ImageData odd8 = TestPicture(97, 5, 8);
    // Layouts the reader has no support for count as an unsupported format, while values that
    // contradict the file's own length or make no picture count as damage. In the case cut by one
    // byte, the rows need 5 x 100 = 500 bytes from 1078 + 6, and 499 are there.
    const struct
    {
        const char* name;
        BmpOptions options;
        bool formatUnsupported; // else damaged
    } cases[] = {
        {"1 bit", {.BitCount = 1}, true},
        {"4 bits", {.BitCount = 4}, true},
        {"16 bits", {.BitCount = 16}, true},
        {"32 bits", {.BitCount = 32}, true},
        {"RLE8", {.Compression = 1}, true},
        {"bit fields", {.Compression = 3}, true},
        {"12-byte header", {.InfoSize = 12}, true},
        {"zero width", {.Width = 0}, false},
        {"negative width", {.Width = -97}, false},
        {"zero height", {.Height = 0}, false},
        {"absurd width", {.Width = 0x7FFFFFFF}, false},
        {"absurd height", {.Height = INT32_MIN}, false},
        {"rows past the file", {.Height = 5000}, false},
        {"header past the file", {.InfoSize = 100000, .TruncateTo = 2000}, false},
        {"palette past the file", {.TruncateTo = 600}, false},
        {"pixel block cut short", {.TruncateTo = 1078 + 300}, false},
        {"ends inside the header", {.TruncateTo = 30}, false},
        {"ends inside the file header", {.TruncateTo = 10}, false},
        {"empty file", {.TruncateTo = 0}, false},
        // Rows that do not fit at bfOffBits are not looked for elsewhere: read from right after
        // the palette they would come out shifted.
        {"gap before the rows, cut by one byte",
         {.GapBeforePixels = 6, .TruncateTo = 1078 + 6 + 500 - 1},
         false},
        {"bfOffBits past the end", {.OffBits = 100000}, false},
        {"text, not a BMP", {.Signature = "xy"}, true},
    };
    // Differs from odd8 in width, height and depth, so a record that was touched even in part
    // before the refusal does not compare equal.
    const Image::ImageData before = TestPicture(3, 2, 24, 9);
    for (const auto& c : cases) {
        EXPECT_EQ(Read(MakeBmp(odd8, c.options), before), before) << c.name;
        EXPECT_FALSE(last) << c.name;
        // Error() is read next and belongs to a failed result, so the case must stop here if the
        // read succeeded.
        ASSERT_FALSE(last) << c.name;
        EXPECT_EQ(last.Error().What, c.formatUnsupported
                                         ? Platform::Failure::Kind::UnsupportedFormat
                                         : Platform::Failure::Kind::Damaged)
            << c.name;
        EXPECT_FALSE(last.Error().Reason.empty()) << c.name;
        EXPECT_TRUE(ui.Shown.empty()) << c.name; // the reader shows nothing itself
    }
    // A refusal leaves nothing behind: the next good file reads as usual.
    EXPECT_EQ(Read(MakeBmp(odd8)), odd8);
    EXPECT_TRUE(last.Ok());
    EXPECT_TRUE(ui.Shown.empty());
}

// Puts a file system that fails on request in front of the fixture's files. The failing call is
// chosen by its kind and its running number, so the tests depend on the order in which the reader
// makes its calls: for an 8-bit file, Read 3 is the palette and Read 4 the pixel block.
class FailingDisk : public Reader
{
protected:
    FaultyFileSystem faulty{files};
    const Image::ImageData picture = TestPicture(97, 5, 8);

    // Stores the good file anew and reads it into a copy of the record given, which is returned
    // whether or not the read succeeded. The file stays in place, so a test may read f.bmp again
    // through another file system.
    Image::ImageData ReadFaulty(Image::ImageData into = {})
    {
        files.Put("f.bmp", MakeBmp(picture));
        (void)ReadBitmap("f.bmp", into, faulty, policy); // how it went is the test's to say
        return into;
    }
};

TEST_F(FailingDisk, EachStepIsGuardedInOrder)
{
    EXPECT_EQ(ReadFaulty(), picture);
    // Open, file header, info header, palette, pixel block, close.
    EXPECT_EQ(faulty.Log(), (std::vector<std::string>{"Open 1", "Read 1", "Read 2", "Read 3",
                                                      "Read 4", "Close 1"}));
}

TEST_F(FailingDisk, ARefusedFileIsClosed)
{
    files.Put("f.bmp", MakeBmp(picture, {.BitCount = 4}));
    Image::ImageData read;
    EXPECT_EQ(TestSupport::KindOf(ReadBitmap("f.bmp", read, faulty, policy)),
              Platform::Failure::Kind::UnsupportedFormat);
    // The depth is known once the info header is read, so the refusal comes before the palette;
    // the file must still be closed on that way out.
    EXPECT_EQ(faulty.Log(), (std::vector<std::string>{"Open 1", "Read 1", "Read 2", "Close 1"}));
}

TEST_F(FailingDisk, RetryRunsTheFailedStepAgain)
{
    // The fourth read is the pixel block. The fault applies once, so the second attempt gets
    // through.
    faulty.Fail(Call::Read, 4, Platform::DiskError::DeviceIo);
    ui.Answers = {Answer::Ok};
    EXPECT_EQ(ReadFaulty(), picture);
    EXPECT_EQ(ui.Shown, (std::vector<ShownMessage>{{"Internal disk error.", "Disk Error",
                                                    Buttons::Ok, Icon::Exclamation}}));
    // Entries 0 to 3 are the open and the first three reads. The retry counts as a call of its
    // own, hence Read 5, and the steps before it are not repeated.
    EXPECT_EQ(faulty.Log()[4], "Read 4 failed 57");
    EXPECT_EQ(faulty.Log()[5], "Read 5");
}

TEST_F(FailingDisk, GoingOnBuildsThePictureFromWhatWasRead)
{
    faulty.Fail(Call::Read, 3, Platform::DiskError::InputPastEnd); // the palette
    ui.Answers = {Answer::Ignore};
    // A palette step passed over leaves no colours behind, but the pixels are still read from
    // their right place.
    EXPECT_EQ(ReadFaulty(), WithPaletteCut(picture, 0));

    ui.Answers = {Answer::Ignore};
    // A fresh file system starts its count at 1 again; the first one has already counted the reads
    // above, so its fourth read would no longer be this file's pixel block.
    Fakes::FaultyFileSystem pixelsFail(files);
    pixelsFail.Fail(Call::Read, 4, Platform::DiskError::DiskFull);
    Image::ImageData read;
    const auto result = ReadBitmap("f.bmp", read, pixelsFail, policy);
    // Size and palette come from the steps that worked, and the pixels stay 0, so the record still
    // keeps its invariant.
    Image::ImageData blank = picture;
    std::fill(blank.Pixels.begin(), blank.Pixels.end(), 0);
    EXPECT_EQ(read, blank);
    // The read says that it passed a step over: the picture is not the file's, whole.
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->Whole);
}

TEST_F(FailingDisk, AFileThatCannotBeOpenedLeavesTheRecordAlone)
{
    faulty.Fail(Call::Open, 1, Platform::DiskError::PathNotFound);
    ui.Answers = {Answer::Cancel};
    const Image::ImageData before = TestPicture(3, 2, 24, 9);
    EXPECT_EQ(ReadFaulty(before), before);
    EXPECT_EQ(ui.Shown.size(), 1u);
    // Nothing was opened, so neither a read nor a close may follow the failed open.
    EXPECT_EQ(faulty.Log(), (std::vector<std::string>{"Open 1 failed 76"}));
}

TEST_F(FailingDisk, AnUnknownFailureIsReportedInBareWordsAndTheReadGoesOn)
{
    // The close comes after the last read, so the picture is complete by then and a failure there
    // must not cost the user the result.
    faulty.Fail(Call::Close, 1, Platform::DiskError::FileNotFound);
    EXPECT_EQ(ReadFaulty(), picture);
    EXPECT_EQ(ui.Shown,
              (std::vector<ShownMessage>{{"Unknown Error", "Quorvant", Buttons::Ok, Icon::None}}));
}

TEST_F(FailingDisk, AbortEndsTheProgramWithTheRecordUntouched)
{
    faulty.Fail(Call::Read, 4, Platform::DiskError::InputPastEnd);
    ui.Answers = {Answer::Abort};
    // The record is passed directly and not through ReadFaulty, which hands it over as its return
    // value: the exception would carry the test past that. The headers and the palette have been
    // read by the time of the abort, and none of it may show in the record.
    Image::ImageData record = TestPicture(3, 2, 24, 9);
    const Image::ImageData before = record;
    files.Put("f.bmp", MakeBmp(picture));
    EXPECT_THROW((void)ReadBitmap("f.bmp", record, faulty, policy), Fakes::ProgramEnded);
    EXPECT_EQ(record, before);
    EXPECT_EQ(ui.Shown.back().Text, "Unrecoverable Error");
}

TEST(BmpLayout, NamesTheRealCauseOfARefusal)
{
    using Kind = Platform::Failure::Kind;
    const Image::ImageData tile = TestPicture(96, 72, 8);
    const Image::ImageData deep = TestPicture(96, 72, 24);
    std::vector<std::uint8_t> text(2000, 'a');
    const std::vector<std::uint8_t> zeros(2048, 0);
    // Where several things are wrong, the reason has to name the one that matters. JPEG and PNG
    // data come with a depth of 0 yet are named by their compression, while 32 bits in bit fields
    // is named by its depth. The cut 24-bit file needs 54 + 512 + 72 x 288 = 21302 bytes and has
    // 21301.
    const struct
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        Kind kind;
        const char* reason;
    } cases[] = {
        {"a text file", text, Kind::UnsupportedFormat, "not a BMP or PNG file"},
        {"2 KiB of zeros", zeros, Kind::UnsupportedFormat, "not a BMP or PNG file"},
        {"JPEG data", MakeBmp(tile, {.BitCount = 0, .Compression = 4}), Kind::UnsupportedFormat,
         "JPEG data"},
        {"PNG data", MakeBmp(tile, {.BitCount = 0, .Compression = 5}), Kind::UnsupportedFormat,
         "PNG data"},
        {"RLE8", MakeBmp(tile, {.Compression = 1}), Kind::UnsupportedFormat,
         "compressed pixel data (RLE8)"},
        {"32 bits in bit fields", MakeBmp(tile, {.BitCount = 32, .Compression = 3}),
         Kind::UnsupportedFormat, "32 bits per pixel"},
        {"a palette count past the file", MakeBmp(deep, {.ClrUsed = 0x1000000, .OffBits = 0}),
         Kind::Damaged, "its palette of 16777216 colours is larger than the file"},
        {"24-bit, gap of 512 cut by one byte",
         MakeBmp(deep, {.GapBeforePixels = 512, .TruncateTo = 54 + 512 + 72 * 288 - 1}),
         Kind::Damaged, "the pixel data is larger than the file holds"},
        {"empty", {}, Kind::Damaged, "the file is empty"},
    };
    for (const auto& c : cases) {
        // The check gets at most the first 54 bytes, both headers, and the full length as a
        // number. It has to judge the palette and the pixels by that length, without seeing them;
        // a shorter file passes what it has.
        const auto check = Image::CheckBmpLayout(
            c.bytes.data(), std::min<std::size_t>(c.bytes.size(), 54), c.bytes.size());
        ASSERT_FALSE(check) << c.name;
        EXPECT_EQ(check.Error(), (Platform::Failure{c.kind, c.reason})) << c.name;
    }
}

TEST_F(FailingDisk, ARetryAfterAReadCutShortLeavesNoRowsOfTheFirstAttempt)
{
    // Rows without padding are read in one piece and turned over afterwards.
    const Image::ImageData tile = TestPicture(96, 72, 8);
    files.Put("t.bmp", MakeBmp(tile));
    // The failing read delivers part of the rows first. If these were turned over, or kept as a
    // start for the second attempt, the picture would come out with rows in the wrong half.
    faulty.Fail(Call::Read, 4, Platform::DiskError::DeviceIo, 1, true);
    ui.Answers = {Answer::Ok}; // retry
    Image::ImageData read;
    EXPECT_TRUE(ReadBitmap("t.bmp", read, faulty, policy));
    EXPECT_EQ(read, tile);

    // Passed over instead, the rows read stay where they belong and the rest is 0.
    ui.Answers = {Answer::Ok, Answer::Ok, Answer::Ok, Answer::Ok};
    Fakes::FaultyFileSystem again(files);
    // Now the fault lasts through the retries, so the rows delivered by the last attempt are what
    // remains.
    again.Fail(Call::Read, 4, Platform::DiskError::DeviceIo, 5, true);
    Image::ImageData partial;
    EXPECT_TRUE(
        ReadBitmap("t.bmp", partial, again, policy)); // retried to the bound, then passed over
    ASSERT_EQ(partial.Pixels.size(), tile.Pixels.size());
    // 6912 bytes in 72 rows, so half is 3456 bytes or 36 rows. The file starts with the bottom
    // rows, so the part that was read belongs in the second half of the record, and the top 36
    // rows stay 0.
    const std::size_t half = tile.Pixels.size() / 2;
    EXPECT_TRUE(std::equal(partial.Pixels.begin() + half, partial.Pixels.end(),
                           tile.Pixels.begin() + half));
    EXPECT_TRUE(std::all_of(partial.Pixels.begin(), partial.Pixels.begin() + half,
                            [](std::uint8_t b) { return b == 0; }));
}

TEST_F(Reader, AFileThatShrinksWhileReadIsADiskFailure)
{
    for (int width : {97, 96}) { // rows with padding and rows without
        const Image::ImageData picture = TestPicture(width, 5, 8);
        auto bytes = MakeBmp(picture);
        const auto fullSize = bytes.size();
        // The headers and palette take 1078 bytes. At width 97 a row is stored in 100 bytes, so
        // exactly one is left; at width 96 it is one row and 4 bytes of the next.
        bytes.resize(1078 + 100); // the first row of the file (the bottom row) and a little
        files.Put("f.bmp", bytes);
        // With the true size the layout check would refuse the file as damaged. Claiming the old
        // size lets it pass, so that the lack shows up as a failed read of the pixels, which the
        // user is asked about.
        files.ClaimSize("f.bmp", fullSize); // the size it had when it was opened
        ui.Shown.clear();
        ui.Answers = {Answer::Ignore};
        Image::ImageData read;
        EXPECT_TRUE(ReadBitmap("f.bmp", read, files, policy));
        ASSERT_EQ(ui.Shown.size(), 1u);
        EXPECT_EQ(ui.Shown[0].Title, "Disk Error");
        EXPECT_EQ(ui.Shown[0].Buttons, Buttons::AbortRetryIgnore);
        ASSERT_EQ(read.Pixels.size(), picture.Pixels.size());
        EXPECT_EQ(read.Palette, picture.Palette);
        // What was read sits where it belongs: the bottom row; the top row was never read.
        const std::size_t stride = picture.Pixels.size() / 5;
        EXPECT_TRUE(std::equal(read.Pixels.end() - stride, read.Pixels.end(),
                               picture.Pixels.end() - stride))
            << width;
        EXPECT_TRUE(std::all_of(read.Pixels.begin(), read.Pixels.begin() + stride,
                                [](std::uint8_t b) { return b == 0; }))
            << width;
    }
}

// A watched read tells how far it has come and stops at the next piece once cancelled, leaving
// the record as it was; BMP rows and a PNG's bytes alike.
TEST(WatchedReading, ReportsProgressAndStopsWhenCancelled)
{
    // Counts the reports; cancels at the one given (0: never).
    struct Watcher : Platform::NoProgress
    {
        // Handed to the reading by reference, so setting it inside SetValue takes effect while the
        // read is still running.
        std::atomic<bool> cancel{false};
        std::vector<double> values;
        double maximum = 0;
        std::size_t cancelAt = 0;
        void SetMaximum(double m) override { maximum = m; }
        void SetValue(double v) override
        {
            values.push_back(v);
            // The size is at least 1 after the push, so a cancelAt of 0 never matches.
            if (values.size() == cancelAt)
                cancel = true;
        }
    };
    Fakes::MemoryFileSystem files;
    // 3000 rows of 2880 bytes, 8640000 in all, enough for the BMP read to have a next piece at
    // which it can stop.
    const Image::ImageData big = TestPicture(960, 3000, 24, 2); // rows in several pieces
    files.Put("/big.bmp", MakeBmp(big));
    EXPECT_TRUE(Image::WritePicture("/big.png", big, files));
    for (const char* name : {"/big.bmp", "/big.png"}) {
        Watcher whole;
        Platform::WatchedReading watched(files, whole, whole.cancel);
        Image::ImageData read;
        ASSERT_TRUE(ReadBitmap(name, read, watched, Platform::RunStraight)->Whole) << name;
        EXPECT_EQ(read, big) << name;
        // Progress is counted in bytes of the file, and the last report has to reach the full
        // size, or a progress bar would stop short of its end.
        EXPECT_EQ(whole.maximum, double(files.Bytes(name).size())) << name;
        ASSERT_FALSE(whole.values.empty()) << name;
        EXPECT_TRUE(std::is_sorted(whole.values.begin(), whole.values.end())) << name;
        EXPECT_EQ(whole.values.back(), whole.maximum) << name;

        if (std::string(name) == "/big.png") // small enough to be read in one piece
            continue;
        Watcher stopped;
        // The first report sets the flag, so a second report would mean that another piece was
        // read after the cancel.
        stopped.cancelAt = 1;
        Platform::WatchedReading cancelled(files, stopped, stopped.cancel);
        Image::ImageData before = TestPicture(3, 2, 8);
        const Image::ImageData kept = before;
        EXPECT_EQ(TestSupport::KindOf(ReadBitmap(name, before, cancelled, Platform::RunStraight)),
                  Platform::Failure::Kind::Cancelled);
        EXPECT_EQ(before, kept);
        EXPECT_EQ(stopped.values.size(), 1u);
    }
}

} // namespace

/*
 * Saves a small grid through scripted services and checks the result, the boxes, the file and the
 * order of the steps. The user, the progress display, the file system and the zoom picture write
 * to one shared journal, so that their calls can be compared as a single sequence. A save asks for
 * a name, hides the zoom picture while it composes and writes, then shows it again and reports.
 * Faults are set on a numbered call of the file system before the save starts, and the scripted
 * answer decides whether it retries, gives up or ends the program.
 */
#include <gtest/gtest.h>

#include "app/commands/save_command.h"
#include "image/bmp_file.h"
#include "platform/file_error.h"
#include "platform/memory_surface.h"
#include "tests/fakes/faulty_file_system.h"
#include "tests/fakes/memory_file_system.h"
#include "tests/fakes/scripted_user_interface.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/composition_oracle.h"

namespace {

using namespace Image;

using namespace Assembler;

using namespace Commands;
using Fakes::FaultyFileSystem;
using Platform::Answer;

// The zoom picture, noting when it is hidden, shown and drawn.
class JournalSurface : public Platform::MemorySurface
{
public:
    // Keeps a reference to the journal, which therefore has to outlive the surface.
    explicit JournalSurface(std::vector<std::string>& journal)
        : MemorySurface(288, 216), journal_(journal)
    {}
    // Only notes the call and does not pass it on to MemorySurface; Refresh does the same.
    void SetVisible(bool visible) override
    {
        journal_.push_back(visible ? "show zoom" : "hide zoom");
    }
    void Refresh() override { journal_.push_back("draw zoom"); }

private:
    std::vector<std::string>& journal_;
};

// The grid mixes a tile of 8 bits with one of 24, so a save has to compose both depths into one
// tileset.
class Saving : public ::testing::Test
{
protected:
    std::vector<std::string> journal;
    Fakes::MemoryFileSystem memory;
    FaultyFileSystem files{memory};
    Fakes::ScriptedUserInterface ui;
    Fakes::RecordingProgress status;
    JournalSurface zoom{journal};
    // The redraw callback ends in the same Refresh as a direct call, so the journal shows "draw
    // zoom" for either.
    SaveServices services{files, ui, status, zoom, [this] { zoom.Refresh(); }};
    AssemblerState state = TestSupport::GridOf(
        {TestSupport::TestPicture(96, 72, 8, 1), TestSupport::TestPicture(96, 72, 24, 2)});

    // Without these pointers only the zoom picture would write to the journal, and the order
    // across the services could not be checked.
    void SetUp() override
    {
        ui.Journal = &journal;
        status.Journal = &journal;
        files.Journal = &journal;
    }
    // The journal without the progress window's stages and values, for the order of the steps.
    std::vector<std::string> Steps() const
    {
        std::vector<std::string> steps;
        // Filters by the start of the entry, except for "refresh", which is matched whole; "wait",
        // "busy" and the zoom entries stay.
        for (const auto& s : journal)
            if (!s.starts_with("value") && !s.starts_with("pump") && !s.starts_with("stage") &&
                !s.starts_with("max") && !s.starts_with("visible") && s != "refresh")
                steps.push_back(s);
        return steps;
    }
};

// The order is the point here: the name is asked before the wait begins, composing ends (busy 0)
// before the file is created, and the zoom picture is back before the message appears.
TEST_F(Saving, WritesTheComposedTilesetAndSaysSo)
{
    ui.SaveNames = {"C:\\maps\\set.bmp"};
    EXPECT_TRUE(SaveTileset(state, "C:\\maps", services));
    EXPECT_EQ(Steps(), (std::vector<std::string>{"save dialog C:\\maps", "wait 1", "hide zoom",
                                                 "busy 1", "busy 0", "Create 1", "Write 1",
                                                 "Write 2", "Commit 1", "show zoom", "draw zoom",
                                                 "wait 0", "message File saved.", "draw zoom"}));
    EXPECT_EQ(ui.Shown.back(), (Fakes::ShownMessage{"File saved.", "Quorvant",
                                                    Platform::Buttons::Ok, Platform::Icon::None}));
    // The file holds the composed tileset.
    ImageData written;
    // Read back from the disk beneath the faulty wrapper, so the check adds no calls to the
    // journal.
    EXPECT_TRUE(Image::ReadBitmap("C:\\maps\\set.bmp", written, memory, Platform::RunStraight));
    EXPECT_EQ(written, TestSupport::ComposeExhaustively(state));
}

TEST_F(Saving, AnEmptyGridAsksNothingWritesNothingAndIsNoLongerDirty)
{
    AssemblerState empty;
    EXPECT_EQ(SaveTileset(empty, "C:\\maps", services).Value(), "");
    EXPECT_TRUE(ui.SaveDialogFolders.empty());
    EXPECT_TRUE(ui.Shown.empty());
    // The whole journal is compared, not Steps(), so even a progress entry would fail the test.
    EXPECT_EQ(journal, (std::vector<std::string>{"draw zoom"}));
}

TEST_F(Saving, ACompositionThatFailsIsNotWrittenAndTheWindowIsFreedAgain)
{
    // Composition runs out of memory: the progress display throws where an allocation would.
    struct FailingStatus : Fakes::RecordingProgress
    {
        // Throws before anything is recorded, so the display's own record still ends with the
        // "busy 0" that has to follow the failure.
        void SetMaximum(double) override { throw std::bad_alloc(); }
    } failing;
    SaveServices withFailure{files, ui, failing, zoom, [this] { zoom.Refresh(); }};
    ui.SaveNames = {"C:\\set.bmp"};
    EXPECT_FALSE(SaveTileset(state, "C:", withFailure));
    EXPECT_EQ(failing.Calls.back(), "busy 0");
    EXPECT_FALSE(memory.Exists("C:\\set.bmp"));
    // The failure is told in two boxes: first the error itself, then that the tileset was not
    // saved.
    ASSERT_EQ(ui.Shown.size(), 2u);
    EXPECT_EQ(ui.Shown[0].Text, "Unknown Error\r\nOut of memory");
    EXPECT_TRUE(ui.Shown[1].Text.starts_with("The tileset was not saved"));
}

// No name is scripted, so the dialog is cancelled. The result is false without a box, and the zoom
// picture is still redrawn.
TEST_F(Saving, ACancelledDialogWritesNothingAndKeepsTheTilesUnsaved)
{
    EXPECT_FALSE(SaveTileset(state, "C:\\maps", services));
    EXPECT_TRUE(ui.Shown.empty());
    EXPECT_FALSE(memory.Exists("C:\\maps\\set.bmp"));
    EXPECT_EQ(journal.back(), "draw zoom");
}

// Only the first Write is set to fail, so the attempt after Retry goes through and the last box
// reports success.
TEST_F(Saving, AFailedWriteAnsweredRetryTriesAgain)
{
    ui.SaveNames = {"C:\\set.bmp"};
    files.Fail(FaultyFileSystem::Call::Write, 1, Platform::DiskError::DiskFull);
    ui.Answers = {Answer::Retry};
    EXPECT_TRUE(SaveTileset(state, "C:", services));
    EXPECT_EQ(ui.Shown.front().Title, "Disk Error");
    EXPECT_EQ(ui.Shown.back().Text, "File saved.");
}

// Ignore gives up the save, not just the failed write: a second box follows the disk-error dialog,
// and the three bytes already under that name stay as they were.
TEST_F(Saving, AFailedWriteAnsweredGoOnSaysTheFileWasNotSaved)
{
    memory.Put("C:\\set.bmp", {1, 2, 3});
    ui.SaveNames = {"C:\\set.bmp"};
    files.Fail(FaultyFileSystem::Call::Write, 1, Platform::DiskError::DiskFull);
    ui.Answers = {Answer::Ignore};
    EXPECT_FALSE(SaveTileset(state, "C:", services));
    ASSERT_EQ(ui.Shown.size(), 2u);
    EXPECT_EQ(ui.Shown[1].Text, "The tileset was not saved to C:\\set.bmp:\r\nScripted failure 61");
    EXPECT_EQ(memory.Bytes("C:\\set.bmp"), (std::vector<std::uint8_t>{1, 2, 3}));
}

// An access error at the commit is not put to the user as a disk-full error is: no answer is
// scripted and no disk-error dialog appears.
TEST_F(Saving, AnUnknownFailureIsReportedWithItsDescription)
{
    ui.SaveNames = {"C:\\set.bmp"};
    files.Fail(FaultyFileSystem::Call::Commit, 1, Platform::DiskError::AccessError);
    EXPECT_FALSE(SaveTileset(state, "C:", services));
    // Once: the box that says the tileset was not saved gives the reason.
    ASSERT_EQ(ui.Shown.size(), 1u);
    EXPECT_EQ(ui.Shown[0].Text, "The tileset was not saved to C:\\set.bmp:\r\nScripted failure 75");
}

// The fake throws ProgramEnded where the program would end, which lets the test go on and look at
// the last box.
TEST_F(Saving, AbortEndsTheProgramWithTheDescription)
{
    ui.SaveNames = {"C:\\set.bmp"};
    files.Fail(FaultyFileSystem::Call::Write, 1, Platform::DiskError::InputPastEnd);
    ui.Answers = {Answer::Abort};
    EXPECT_THROW((void)SaveTileset(state, "C:", services), Fakes::ProgramEnded);
    EXPECT_EQ(ui.Shown.back().Text, "Unrecoverable Error\r\nScripted failure 62");
}

} // namespace

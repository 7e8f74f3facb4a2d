/*
 * Runs the rip command against a disk in memory, a scripted user and a progress bar that records
 * its calls, then checks the boxes, the bar and the files left behind. A rip that goes through
 * asks for a name in a box, opens the save dialog, asks before replacing existing tiles, writes
 * numbered files and reports. Each test fills ui.SaveNames and ui.Answers before the call; without
 * a name the dialog counts as cancelled. Answers are taken in the order of the boxes.
 */
#include <gtest/gtest.h>

#include "app/commands/rip_command.h"
#include "platform/file_error.h"
#include "ripper/rip_tiles.h"
#include "tests/fakes/faulty_file_system.h"
#include "tests/fakes/memory_file_system.h"
#include "tests/fakes/scripted_user_interface.h"
#include "tests/support/bmp_builder.h"

namespace {

using Commands::RipTileset;
using Fakes::ShownMessage;
using Platform::Buttons;
using Platform::Icon;
using TestSupport::TestPicture;

// Shown before the save dialog opens, so it takes the first scripted answer; a reply to the
// replace question has to stand second in ui.Answers.
const std::string kAskText = "Please select the folder where you would like your tiles stored and "
                             "give the name of the first tile in the sequence...";
const std::string kDoneText = "Tiles Ripped.  You may want to inspect them to delete empties.";

class RipCommand : public ::testing::Test
{
protected:
    Fakes::MemoryFileSystem files;
    Fakes::ScriptedUserInterface ui;
    Fakes::RecordingProgress bar;
};

// A picture of 288 x 72 holds three tiles of 96 x 72, hence the bar's maximum of 3 and a last file
// numbered 3.
TEST_F(RipCommand, TheCommandAsksForANameShowsProgressAndReports)
{
    ui.SaveNames = {"C:\\maps\\grass.bmp"};
    RipTileset(TestPicture(288, 72, 8), "", "C:\\maps", files, ui, bar);
    EXPECT_EQ(ui.SaveDialogFolders, (std::vector<std::string>{"C:\\maps"}));
    EXPECT_EQ(ui.Shown,
              (std::vector<ShownMessage>{{kAskText, "Quorvant", Buttons::Ok, Icon::None},
                                         {kDoneText, "Quorvant", Buttons::Ok, Icon::None}}));
    EXPECT_EQ(bar.Calls, (std::vector<std::string>{"pump", "value 0", "max 3", "visible 1",
                                                   "value 1", "refresh", "value 2", "refresh",
                                                   "value 3", "refresh", "visible 0"}));
    EXPECT_TRUE(files.Exists("C:\\maps\\grass3.bmp"));
}

TEST_F(RipCommand, NothingHappensWithoutASourceOrAName)
{
    RipTileset(Image::ImageData{}, "", "C:\\maps", files, ui, bar);
    EXPECT_TRUE(ui.Shown.empty());
    EXPECT_TRUE(ui.SaveDialogFolders.empty());

    RipTileset(TestPicture(288, 72, 8), "", "C:\\maps", files, ui, bar); // the dialog is cancelled
    EXPECT_EQ(ui.Shown.size(), 1u);
    // The bar's record spans both calls above, so they hide it once between them and never show
    // it.
    EXPECT_EQ(bar.Calls, (std::vector<std::string>{"visible 0"}));
    EXPECT_TRUE(files.ListFolder("C:\\maps").empty());
}

TEST_F(RipCommand, ATileThatCannotBeWrittenStopsTheRipAndSaysWhy)
{
    const std::vector<std::uint8_t> earlier{'o', 'l', 'd'};
    files.Put("C:\\maps\\grass1.bmp", earlier);
    Fakes::FaultyFileSystem faulty(files);
    // The third Create belongs to grass3.bmp, so the message counts 2 of 6 tiles done. The fault
    // sits in a wrapper, and the checks below read the disk beneath it.
    faulty.Fail(Fakes::FaultyFileSystem::Call::Create, 3, Platform::DiskError::DiskFull);
    ui.SaveNames = {"C:\\maps\\grass.bmp"};
    ui.Answers = {Platform::Answer::Ok, Platform::Answer::Yes}; // the earlier tile is replaced
    RipTileset(TestPicture(288, 144, 8), "", "C:\\maps", faulty, ui, bar);
    ASSERT_EQ(ui.Shown.size(), 3u);
    EXPECT_EQ(ui.Shown[2].Text,
              "C:\\maps\\grass3.bmp: Scripted failure 61. Ripping stopped after 2 of 6 "
              "tiles: no tile file was written.");
    EXPECT_EQ(ui.Shown[2].Icon, Icon::Exclamation);
    EXPECT_EQ(bar.Calls.back(), "visible 0");
    // All or nothing: the earlier tile is as it was, and none of the new ones is there.
    EXPECT_EQ(files.Bytes("C:\\maps\\grass1.bmp"), earlier);
    // This tile's turn came before the failure, so its absence shows that finished tiles are
    // withheld too.
    EXPECT_FALSE(files.Exists("C:\\maps\\grass2.bmp"));
}

// The refusal comes before the request for a name: one box is shown and no save dialog opens.
TEST_F(RipCommand, ASourceThatIsNoLongerATilesetIsRefusedWithAMessage)
{
    RipTileset(TestPicture(100, 72, 24), "", "C:\\maps", files, ui, bar);
    ASSERT_EQ(ui.Shown.size(), 1u);
    EXPECT_TRUE(ui.Shown[0].Text.starts_with("This tileset cannot be ripped"));
    EXPECT_TRUE(ui.SaveDialogFolders.empty());
}

TEST_F(RipCommand, NeverWritesOverTheTilesetItRips)
{
    const Image::ImageData source = TestPicture(288, 144, 8);
    files.Put("/maps/grass3.bmp", TestSupport::MakeBmp(source));
    const auto before = files.Bytes("/maps/grass3.bmp");
    ui.SaveNames = {"/maps/grass.bmp"};
    RipTileset(source, "/maps/grass3.bmp", "/maps", files, ui, bar);
    ASSERT_EQ(ui.Shown.size(), 2u);
    EXPECT_EQ(ui.Shown[1].Text, "Nothing was ripped: the tile file /maps/grass3.bmp would replace "
                                "the tileset /maps/grass3.bmp itself. Choose another name.");
    EXPECT_EQ(ui.Shown[1].Icon, Icon::Exclamation);
    EXPECT_EQ(bar.Calls.back(), "visible 0");
    EXPECT_EQ(files.Bytes("/maps/grass3.bmp"), before);
    EXPECT_FALSE(files.Exists("/maps/grass1.bmp"));
}

// Tiles of an earlier rip under the same name are not replaced unasked, and No writes nothing.
TEST_F(RipCommand, AsksOnceBeforeReplacingTilesThatExist)
{
    files.Put("/maps/grass2.bmp", {1});
    files.Put("/maps/grass3.bmp", {2});
    const std::string question =
        "2 of the 6 tiles (grass1.bmp to grass6.bmp) already exist in /maps. Replace them?";
    // No has to come first: once Yes has written the tiles, six of six would exist and the
    // question's count of 2 would no longer hold.
    for (const Platform::Answer answer : {Platform::Answer::No, Platform::Answer::Yes}) {
        ui.Shown.clear();
        ui.SaveNames = {"/maps/grass.bmp"};
        ui.Answers = {Platform::Answer::Ok, answer};
        RipTileset(TestPicture(288, 144, 8), "", "/maps", files, ui, bar);
        ASSERT_GE(ui.Shown.size(), 2u);
        EXPECT_EQ(ui.Shown[1],
                  (ShownMessage{question, "Quorvant", Buttons::YesNoDefaultNo, Icon::Exclamation}));
        const bool replaced = answer == Platform::Answer::Yes;
        EXPECT_EQ(files.Exists("/maps/grass1.bmp"), replaced);
        // The earlier files hold one byte each, so a longer one can only be a newly written
        // bitmap.
        EXPECT_EQ(files.Bytes("/maps/grass2.bmp").size() > 1, replaced);
        EXPECT_EQ(ui.Shown.back().Text == kDoneText, replaced);
    }
    // With no tile of that name there, nothing is asked.
    ui.Shown.clear();
    ui.SaveNames = {"/maps/other.bmp"};
    // One tile under a new name leaves two boxes, the request and the report.
    RipTileset(TestPicture(96, 72, 8), "", "/maps", files, ui, bar);
    EXPECT_EQ(ui.Shown.size(), 2u);
    EXPECT_EQ(ui.Shown.back().Text, kDoneText);
}

} // namespace

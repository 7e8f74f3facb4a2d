#include <gtest/gtest.h>

#include "app/commands/failure_box.h"
#include "assembler/failure_text.h"
#include "tests/fakes/scripted_user_interface.h"

namespace {

using Fakes::ShownMessage;
using Platform::Buttons;
using Platform::Failure;
using Platform::Icon;
using Kind = Failure::Kind;

// Every kind of failure has its one box: a file the reader refused names the file and the
// reader's reason under the title "Error", the reader's own words first for a kind of file it
// does not read; the grid's full box is its own; the rest are told with their reasons. The box
// says the words quorvant-tool prints on its one line.
TEST(FailureBox, EachKindHasItsOneBoxInTheToolsWords)
{
    const struct
    {
        Failure failure;
        ShownMessage box;
    } cases[] = {
        {{Kind::UnsupportedFormat, "compressed pixel data (RLE8)", "/m/a.bmp"},
         {"Image format unsupported\r\nThe file /m/a.bmp cannot be read: compressed pixel data "
          "(RLE8).",
          "Error", Buttons::Ok, Icon::Critical}},
        {{Kind::Damaged, "the pixel data is larger than the file holds", "/m/a.bmp"},
         {"The file /m/a.bmp is damaged and cannot be read: the pixel data is larger than the "
          "file holds.",
          "Error", Buttons::Ok, Icon::Critical}},
        {{Kind::PartlyTransparent, "its pixel at 4, 9 is partly transparent", "/m/a.bmp"},
         {"The file /m/a.bmp cannot be read: its pixel at 4, 9 is partly transparent.", "Error",
          Buttons::Ok, Icon::Critical}},
        {{Kind::GridFull, "full"},
         {"No more room in this tileset!.  Better save and start a new one!",
          "Capt'n, she can't take no more...", Buttons::Ok, Icon::None}},
        {{Kind::NotATile, "no tile"},
         {"Only tiles of 96 x 72 pixels can be added to a tileset.", "Quorvant", Buttons::Ok,
          Icon::Exclamation}},
        {{Kind::NotATile, "is 192 x 72, 8 bits per pixel", "/m/wide.bmp"},
         {"Only tiles of 96 x 72 pixels can be added to a tileset: /m/wide.bmp is 192 x 72, 8 "
          "bits per pixel.",
          "Quorvant", Buttons::Ok, Icon::Exclamation}},
        {{Kind::Incomplete, "part of it could not be read"},
         {"This tile is not added to the tileset: part of it could not be read.", "Quorvant",
          Buttons::Ok, Icon::Exclamation}},
        {{Kind::NotOpenable, "it has 24 bits per pixel; a tileset has 8", "/m/a.bmp"},
         {"/m/a.bmp cannot be opened as a tileset: it has 24 bits per pixel; a tileset has 8.",
          "Quorvant", Buttons::Ok, Icon::Exclamation}},
        {{Kind::NotRippable, "it has 24 bits per pixel"},
         {"This tileset cannot be ripped: it has 24 bits per pixel.", "Quorvant", Buttons::Ok,
          Icon::Exclamation}},
        {{Kind::NotToBeWritten, "no name was given for the tiles"},
         {"Nothing was ripped: no name was given for the tiles. Choose another name.", "Quorvant",
          Buttons::Ok, Icon::Exclamation}},
        {{Kind::NoPalette, "it holds no colours", "/m/p.gpl"},
         {"/m/p.gpl cannot be used as a palette: it holds no colours.", "Quorvant", Buttons::Ok,
          Icon::Exclamation}},
        {{Kind::Disk, "Disk full. Ripping stopped after 3 of 12 tiles: no tile file was written",
          "/m/t4.bmp", 61},
         {"/m/t4.bmp: Disk full. Ripping stopped after 3 of 12 tiles: no tile file was written.",
          "Quorvant", Buttons::Ok, Icon::Exclamation}},
        {{Kind::CannotBeDone, "a picture of 9 x 9 is too large"},
         {"a picture of 9 x 9 is too large", "Quorvant", Buttons::Ok, Icon::Exclamation}},
    };
    for (const auto& c : cases) {
        Fakes::ScriptedUserInterface ui;
        Commands::ShowFailure(c.failure, ui);
        EXPECT_EQ(ui.Shown, std::vector<ShownMessage>{c.box});
        std::string oneLine = c.box.Text;
        if (const auto at = oneLine.find("\r\n"); at != std::string::npos)
            oneLine.replace(at, 2, ": ");
        EXPECT_EQ(Assembler::FailureLine(c.failure), oneLine);
    }
}

// A cancel is the user's own doing, and a failure the disk-error policy put to the user has
// been told: neither shows a box.
TEST(FailureBox, NothingIsToldTwiceOrOfACancel)
{
    Failure told = Failure::Disk(61, "Disk full", "/m/a.bmp");
    told.Told = true;
    for (const Failure& failure : {told, Failure(Kind::Cancelled, "the read was stopped")}) {
        Fakes::ScriptedUserInterface ui;
        Commands::ShowFailure(failure, ui);
        EXPECT_TRUE(ui.Shown.empty());
    }
}

} // namespace

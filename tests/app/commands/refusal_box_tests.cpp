#include <gtest/gtest.h>

#include "app/commands/refusal_box.h"
#include "tests/fakes/scripted_user_interface.h"

namespace {

using Fakes::ShownMessage;
using Platform::Buttons;
using Platform::Icon;
using Kind = Image::Refusal::Kind;

// Every kind of refusal has its one box: a file the reader refused names the file and the
// reader's reason under the title "Error", the reader's own words first for a kind of file it
// does not read; the grid's full box is its own; the rest are told with their reasons.
TEST(RefusalBox, EachKindHasItsOneBox)
{
    const struct
    {
        Image::Refusal refusal;
        ShownMessage box;
    } cases[] = {
        {{Kind::UnsupportedFormat, "compressed pixel data (RLE8)"},
         {"Image format unsupported\r\nThe file /m/a.bmp cannot be read: compressed pixel data "
          "(RLE8).",
          "Error", Buttons::Ok, Icon::Critical}},
        {{Kind::Damaged, "the pixel data is larger than the file holds"},
         {"The file /m/a.bmp is damaged and cannot be read: the pixel data is larger than the "
          "file holds.",
          "Error", Buttons::Ok, Icon::Critical}},
        {{Kind::PartlyTransparent, "its pixel at 4, 9 is partly transparent"},
         {"The file /m/a.bmp cannot be read: its pixel at 4, 9 is partly transparent.", "Error",
          Buttons::Ok, Icon::Critical}},
        {{Kind::GridFull, "full"},
         {"No more room in this tileset!.  Better save and start a new one!",
          "Capt'n, she can't take no more...", Buttons::Ok, Icon::None}},
        {{Kind::NotATile, "no tile"},
         {"Only tiles of 96 x 72 pixels can be added to a tileset.", "Quorvant", Buttons::Ok,
          Icon::Exclamation}},
        {{Kind::Incomplete, "part of it could not be read"},
         {"This tile is not added to the tileset: part of it could not be read.", "Quorvant",
          Buttons::Ok, Icon::Exclamation}},
        {{Kind::NotOpenable, "it has 24 bits per pixel; a tileset has 8"},
         {"/m/a.bmp cannot be opened as a tileset: it has 24 bits per pixel; a tileset has 8.",
          "Quorvant", Buttons::Ok, Icon::Exclamation}},
        {{Kind::NotToBeWritten, "no name was given for the tiles"},
         {"Nothing was ripped: no name was given for the tiles. Choose another name.", "Quorvant",
          Buttons::Ok, Icon::Exclamation}},
    };
    for (const auto& c : cases) {
        Fakes::ScriptedUserInterface ui;
        Commands::ShowRefusal(c.refusal, ui, "/m/a.bmp");
        EXPECT_EQ(ui.Shown, std::vector<ShownMessage>{c.box});
    }
}

} // namespace

/*
 * Turns a refusal into the sentence the user reads and shows it in the box that fits its kind.
 * RefusalText alone builds the words; ShowRefusal calls it and then picks title and icon.
 */
#include "app/commands/refusal_box.h"

#include "assembler/tile_grid.h"
#include "platform/program_info.h"

namespace Commands {

using Kind = Image::Refusal::Kind;

namespace {

// These are the same three kinds that share the first case of RefusalText; a new kind of file
// refusal belongs in both places.
bool IsFileRefusal(Kind kind)
{
    return kind == Kind::UnsupportedFormat || kind == Kind::Damaged ||
           kind == Kind::PartlyTransparent;
}

} // namespace

std::string RefusalText(const Image::Refusal& refusal, const std::string& path)
{
    const std::string& reason = refusal.Reason;
    // The sentences add the final full stop themselves, so a reason is expected without one. The
    // full grid and the non-tile have fixed texts and drop the reason.
    switch (refusal.What) {
    case Kind::UnsupportedFormat:
    case Kind::Damaged:
    case Kind::PartlyTransparent: {
        // For Damaged, path "a.bmp" and reason "it is too short" this gives "The file a.bmp is
        // damaged and cannot be read: it is too short."
        const std::string named = "The file " + path +
                                  (refusal.What == Kind::Damaged ? " is damaged and" : "") +
                                  " cannot be read: " + reason + ".";
        return refusal.What == Kind::UnsupportedFormat ? "Image format unsupported\r\n" + named
                                                       : named;
    }
    case Kind::GridFull:
        return Assembler::GridFullText;
    case Kind::NotATile:
        return Assembler::NotATileText;
    case Kind::Incomplete:
        return "This tile is not added to the tileset: " + reason + ".";
    case Kind::NotOpenable:
        return path + " cannot be opened as a tileset: " + reason + ".";
    case Kind::NotRippable:
        return "This tileset cannot be ripped: " + reason + ".";
    case Kind::NotToBeWritten:
        return "Nothing was ripped: " + reason + ". Choose another name.";
    }
    // Reached only by a value that no case names; the bare reason is then still told.
    return reason;
}

void ShowRefusal(const Image::Refusal& refusal, Platform::UserInterface& ui,
                 const std::string& path)
{
    using Platform::Buttons;
    using Platform::Icon;
    const std::string text = RefusalText(refusal, path);
    if (IsFileRefusal(refusal.What))
        ui.ShowMessage(text, "Error", Buttons::Ok, Icon::Critical);
    else if (refusal.What == Kind::GridFull)
        ui.ShowMessage(text, Assembler::GridFullTitle, Buttons::Ok, Icon::None);
    else
        ui.ShowMessage(text, Platform::ProgramInfo::Title, Buttons::Ok, Icon::Exclamation);
}

} // namespace Commands

/*
 * Picks the title and icon of a failure's message box by its kind, after dropping those that need
 * no box.
 */
#include "app/commands/failure_box.h"

#include "assembler/failure_text.h"
#include "assembler/tile_grid.h"
#include "platform/program_info.h"

namespace Commands {

void ShowFailure(const Platform::Failure& failure, Platform::UserInterface& ui)
{
    using Kind = Platform::Failure::Kind;
    using Platform::Buttons;
    using Platform::Icon;
    // Comes before the switch, so a failure already told stays silent whatever its kind.
    if (failure.Told)
        return;
    const std::string text = Assembler::FailureText(failure);
    switch (failure.What) {
    case Kind::Cancelled:
        return;
    case Kind::UnsupportedFormat:
    case Kind::Damaged:
    case Kind::PartlyTransparent:
        ui.ShowMessage(text, "Error", Buttons::Ok, Icon::Critical);
        return;
    case Kind::GridFull:
        ui.ShowMessage(text, Assembler::GridFullTitle, Buttons::Ok, Icon::None);
        return;
    // A kind without a case of its own lands here and is still shown.
    default:
        ui.ShowMessage(text, Platform::ProgramInfo::Title, Buttons::Ok, Icon::Exclamation);
    }
}

} // namespace Commands

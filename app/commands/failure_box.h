#pragma once

#include "platform/result.h"
#include "platform/user_interface.h"

namespace Commands {

// The window's box for a failure, in Assembler::FailureText's words, the same quorvant-tool
// prints: a file that cannot be read under "Error" with the critical icon, a full grid under its
// own title, every other failure under the program's title with the exclamation icon. A cancel
// is the user's own doing and shows nothing, nor does a failure already told (one the disk-error
// policy put to the user).
void ShowFailure(const Platform::Failure& failure, Platform::UserInterface& ui);

} // namespace Commands

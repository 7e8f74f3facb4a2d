#pragma once

#include <cstdint>

#include "platform/user_interface.h"

namespace Errors {

// The answer of the disk-error dialog.
using ResumeCode = std::int16_t;
inline constexpr ResumeCode Retry = 0;
inline constexpr ResumeCode GoOn = 1;
inline constexpr ResumeCode Unrecoverable = 2;
inline constexpr ResumeCode UnknownFailure = 3;

// Puts failure `number` to the user in the "Disk Error" dialog and maps the answer onto a
// ResumeCode. A number the dialog does not know gives UnknownFailure at once, without a dialog.
ResumeCode HandleFileError(int number, Platform::UserInterface& ui);

} // namespace Errors

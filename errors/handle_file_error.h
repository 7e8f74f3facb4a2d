#pragma once

#include <cstdint>
#include <string>

#include "platform/user_interface.h"

namespace Errors {

// The answer of the disk-error dialog.
enum class ResumeCode : std::int16_t {
    Retry = 0,         // run the failed step again
    GoOn = 1,          // go on with the next step, silently
    Unrecoverable = 2, // report and end the program
    Unknown = 3,       // not a known disk error: report and go on
};

// Puts failure `number` to the user in the "Disk Error" dialog and maps the answer onto a
// ResumeCode. A number the dialog does not know gives ResumeCode::Unknown at once, without a
// dialog. A missing path's dialog names `path`, the folder or file that failed, when given.
ResumeCode HandleFileError(int number, Platform::UserInterface& ui, const std::string& path = {});

} // namespace Errors

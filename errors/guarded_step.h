#pragma once

#include <functional>
#include <string>

#include "platform/step_runner.h"
#include "platform/user_interface.h"

namespace Errors {

// Which words the two reports of the policy show.
enum class ReportVariant {
    BareWords,   // "Unrecoverable Error" / "Unknown Error"
    Description, // the same, a line break, then the failure's description
    // As Description, but an unknown failure is not reported: the caller tells of it itself,
    // once, from the description it receives.
    CallerTells,
};

// A step that keeps failing is put to the user this many times more; an answer that means retry
// after that is taken as go on, so a failure that persists cannot hold the user forever.
inline constexpr int MaxRetriesOfOneStep = 3;

// Runs one guarded step under the disk-error policy. A Platform::FileError (or running out of
// memory, failure 7) thrown by `step` goes to HandleFileError, and its answer decides: run the
// step again, go on silently, report "Unknown Error" and go on, or report "Unrecoverable Error"
// and end the program through `ui`. Returns true when the step ran to its end, false when it was
// passed over; `failure`, when given, then receives the description of the last failure. Other
// exceptions pass through untouched.
bool RunGuardedStep(const std::function<void()>& step, ReportVariant variant,
                    Platform::UserInterface& ui, std::string* failure = nullptr);

// The policy as a step runner for the core: each step it is given runs under RunGuardedStep.
// `ui` (and `failure`, when given) must outlive the runner.
Platform::StepRunner PolicyRunner(ReportVariant variant, Platform::UserInterface& ui,
                                  std::string* failure = nullptr);

} // namespace Errors

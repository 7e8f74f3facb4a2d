#pragma once

#include <type_traits>
#include <utility>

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

// Runs one guarded step under the disk-error policy. A Disk failure of `step` (a thrown
// Platform::FileError, running out of memory, failure 7, or a failed Result it returns) goes to
// HandleFileError, and its answer decides: run the step again, go on silently, report "Unknown
// Error" and go on, or report "Unrecoverable Error" and end the program through `ui`. Gives
// nothing when the step ran to its end, and otherwise the failure that stopped it: the Disk
// failure passed over (already put to the user), a cancel, or a refusal the step returned, which
// is the caller's to tell.
Platform::Result<void> RunGuardedStep(const Platform::StepRunner::Step& step, ReportVariant variant,
                                      Platform::UserInterface& ui);

// The same for any work that returns nothing or a Result<void>.
template<typename Work>
requires(!std::is_convertible_v<Work, const Platform::StepRunner::Step&>)
    Platform::Result<void> RunGuardedStep(Work&& work, ReportVariant variant,
                                          Platform::UserInterface& ui)
{
    return Platform::StepRunner([variant, &ui](const Platform::StepRunner::Step& step) {
        return RunGuardedStep(step, variant, ui);
    })(std::forward<Work>(work));
}

// The policy as a step runner for the core: each step it is given runs under RunGuardedStep.
// `ui` must outlive the runner.
Platform::StepRunner PolicyRunner(ReportVariant variant, Platform::UserInterface& ui);

} // namespace Errors

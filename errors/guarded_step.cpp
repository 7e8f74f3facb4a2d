#include "errors/guarded_step.h"

#include <string>

#include "errors/handle_file_error.h"
#include "platform/program_info.h"

namespace Errors {

namespace {

// The description names the file it concerns: a box about a file the user did not choose just
// now (a recent tileset, the notes) must say which.
void Report(const char* words, const Platform::Failure& failure, ReportVariant variant,
            Platform::UserInterface& ui)
{
    std::string text = words;
    if (variant != ReportVariant::BareWords)
        text +=
            "\r\n" + (failure.Path.empty() ? failure.Reason : failure.Path + ": " + failure.Reason);
    ui.ShowMessage(text, Platform::ProgramInfo::Title, Platform::Buttons::Ok, Platform::Icon::None);
}

} // namespace

Platform::Result<void> RunGuardedStep(const Platform::StepRunner::Step& step, ReportVariant variant,
                                      Platform::UserInterface& ui)
{
    for (int retries = 0;; ++retries) {
        Platform::Result<void> ran = Platform::RunStep(step);
        if (ran || ran.Error().What != Platform::Failure::Kind::Disk)
            return ran;
        Platform::Failure failure = ran.ReleaseError();
        ResumeCode code = HandleFileError(failure.DiskNumber, ui, failure.Path);
        if (code == ResumeCode::Retry && retries >= MaxRetriesOfOneStep)
            code = ResumeCode::GoOn;
        if (code == ResumeCode::Retry)
            continue;
        if (code == ResumeCode::Unrecoverable) {
            Report("Unrecoverable Error", failure, variant, ui);
            ui.EndProgramNow();
        }
        // Answered, or reported: the failure has been told, but one the caller tells itself.
        failure.Told = code != ResumeCode::Unknown || variant != ReportVariant::CallerTells;
        if (code == ResumeCode::Unknown && variant != ReportVariant::CallerTells)
            Report("Unknown Error", failure, variant, ui);
        return failure;
    }
}

Platform::StepRunner PolicyRunner(ReportVariant variant, Platform::UserInterface& ui)
{
    return Platform::StepRunner([variant, &ui](const Platform::StepRunner::Step& step) {
        return RunGuardedStep(step, variant, ui);
    });
}

} // namespace Errors

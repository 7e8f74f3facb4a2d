#include "errors/guarded_step.h"

#include <new>
#include <string>

#include "errors/handle_file_error.h"
#include "platform/file_error.h"
#include "platform/program_info.h"

namespace Errors {

namespace {

void Report(const char* words, const std::string& description, ReportVariant variant,
            Platform::UserInterface& ui)
{
    std::string text = words;
    if (variant != ReportVariant::BareWords)
        text += "\r\n" + description;
    ui.ShowMessage(text, Platform::ProgramInfo::Title, Platform::Buttons::Ok, Platform::Icon::None);
}

} // namespace

bool RunGuardedStep(const std::function<void()>& step, ReportVariant variant,
                    Platform::UserInterface& ui, std::string* failure)
{
    for (int retries = 0;; ++retries) {
        int number = 0;
        std::string description;
        std::string path;
        try {
            step();
            return true;
        } catch (const Platform::FileError& error) {
            number = error.Number();
            description = error.Description();
            path = error.Path();
        } catch (const std::bad_alloc&) {
            number = Platform::DiskError::OutOfMemory;
            description = "Out of memory";
        }
        if (failure)
            *failure = description;
        ResumeCode code = HandleFileError(number, ui, path);
        if (code == ResumeCode::Retry && retries >= MaxRetriesOfOneStep)
            code = ResumeCode::GoOn;
        if (code == ResumeCode::Retry)
            continue;
        if (code == ResumeCode::GoOn)
            return false;
        if (code == ResumeCode::Unrecoverable) {
            Report("Unrecoverable Error", description, variant, ui);
            ui.EndProgramNow();
        }
        if (variant != ReportVariant::CallerTells)
            Report("Unknown Error", description, variant, ui);
        return false;
    }
}

Platform::StepRunner PolicyRunner(ReportVariant variant, Platform::UserInterface& ui,
                                  std::string* failure)
{
    return [variant, &ui, failure](const std::function<void()>& step) {
        return RunGuardedStep(step, variant, ui, failure);
    };
}

} // namespace Errors

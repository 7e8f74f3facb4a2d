#include "tests/fakes/scripted_user_interface.h"

#include <sstream>

namespace Fakes {

namespace {

const char* ButtonsName(Platform::Buttons buttons)
{
    switch (buttons) {
    case Platform::Buttons::Ok:
        return "OK";
    case Platform::Buttons::OkCancel:
        return "OK/Cancel";
    case Platform::Buttons::AbortRetryIgnore:
        return "Abort/Retry/Ignore";
    }
    return "?";
}

const char* IconName(Platform::Icon icon)
{
    switch (icon) {
    case Platform::Icon::None:
        return "no icon";
    case Platform::Icon::Exclamation:
        return "exclamation";
    case Platform::Icon::Critical:
        return "critical";
    }
    return "?";
}

std::string Number(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

} // namespace

std::ostream& operator<<(std::ostream& out, const ShownMessage& m)
{
    return out << "{\"" << m.Text << "\", \"" << m.Title << "\", " << ButtonsName(m.Buttons) << ", "
               << IconName(m.Icon) << "}";
}

Platform::Answer ScriptedUserInterface::ShowMessage(const std::string& text,
                                                    const std::string& title,
                                                    Platform::Buttons buttons, Platform::Icon icon)
{
    Shown.push_back({text, title, buttons, icon});
    if (!Answers.empty()) {
        Platform::Answer answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    return buttons == Platform::Buttons::AbortRetryIgnore ? Platform::Answer::Abort
                                                          : Platform::Answer::Ok;
}

std::string ScriptedUserInterface::AskSaveFileName(const std::string& initialFolder)
{
    SaveDialogFolders.push_back(initialFolder);
    if (SaveNames.empty())
        return {};
    std::string name = SaveNames.front();
    SaveNames.pop_front();
    return name;
}

void ScriptedUserInterface::EndProgramNow()
{
    throw ProgramEnded();
}

void RecordingProgress::SetStage(const std::string& text)
{
    Calls.push_back("stage " + text);
}
void RecordingProgress::SetMaximum(double maximum)
{
    Calls.push_back("max " + Number(maximum));
}
void RecordingProgress::SetValue(double value)
{
    Calls.push_back("value " + Number(value));
}
void RecordingProgress::SetVisible(bool visible)
{
    Calls.push_back(visible ? "visible 1" : "visible 0");
}
void RecordingProgress::Refresh()
{
    Calls.push_back("refresh");
}
void RecordingProgress::PumpEvents()
{
    Calls.push_back("pump");
}

} // namespace Fakes

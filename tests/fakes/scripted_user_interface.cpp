/*
 * Plays the user for the tests: it records what the tested code shows or asks and returns answers
 * a test lined up beforehand. A message box or file dialog is noted first, then answered from its
 * queue, then from a callback if one is set, and last from a fixed default. Progress calls become
 * short lines of text. Both classes can also append to a Journal owned by the test; pointing them
 * at one vector gives a single sequence that shows how their steps interleave.
 */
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
    case Platform::Buttons::YesNo:
        return "Yes/No";
    case Platform::Buttons::YesNoDefaultNo:
        return "Yes/No, No by default";
    case Platform::Buttons::YesNoCancel:
        return "Yes/No/Cancel";
    }
    // Reached by a value that is none of the enumerators, so that a failing test still has
    // something to print.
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

// Default stream formatting drops a zero fraction, so 6.0 gives "6" and 2.5 gives "2.5". Six
// significant digits are kept: 1234567 would give "1.23457e+06".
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
    // Noted before the answer is picked, since Decide is handed this very entry through
    // Shown.back().
    Shown.push_back({text, title, buttons, icon});
    if (Journal)
        Journal->push_back("message " + text);
    // A queued answer serves one box and wins over Decide. It is returned whatever buttons the box
    // has, so a test must queue fitting answers in the order of the boxes.
    if (!Answers.empty()) {
        Platform::Answer answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    if (Decide)
        return Decide(Shown.back());
    // Abort rather than Retry, which could keep a retrying caller going for ever, and No for the
    // three Yes boxes, even where Cancel is offered. OK/Cancel falls to the default and gets OK.
    switch (buttons) {
    case Platform::Buttons::AbortRetryIgnore:
        return Platform::Answer::Abort;
    case Platform::Buttons::YesNo:
    case Platform::Buttons::YesNoCancel:
    case Platform::Buttons::YesNoDefaultNo:
        return Platform::Answer::No;
    default:
        return Platform::Answer::Ok;
    }
}

std::string ScriptedUserInterface::AnswerDialog(const char* kind, std::vector<std::string>& folders,
                                                std::deque<std::string>& names,
                                                const std::string& initialFolder)
{
    folders.push_back(initialFolder);
    if (Journal)
        Journal->push_back(std::string(kind) + " dialog " + initialFolder);
    // ChooseName is shared by all four kinds of dialog, so it cannot tell from its argument which
    // one is asking.
    if (names.empty())
        return ChooseName ? ChooseName(initialFolder) : std::string();
    std::string name = names.front();
    names.pop_front();
    return name;
}

std::string ScriptedUserInterface::AskOpenFileName(const std::string& initialFolder,
                                                   Platform::OpenFor what)
{
    OpenDialogKinds.push_back(what);
    return AnswerDialog("open", OpenDialogFolders, OpenNames, initialFolder);
}

std::string ScriptedUserInterface::AskSavePaletteName(const std::string& initialFolder)
{
    return AnswerDialog("palette", PaletteDialogFolders, PaletteNames, initialFolder);
}

std::string ScriptedUserInterface::AskSaveTextName(const std::string& initialFolder,
                                                   Platform::TextFor,
                                                   const std::string& offeredName)
{
    TextOffered.push_back(offeredName);
    return AnswerDialog("text", TextDialogFolders, TextNames, initialFolder);
}

std::string ScriptedUserInterface::AskSaveFileName(const std::string& initialFolder,
                                                   Platform::SaveFor what,
                                                   const std::string& offeredName)
{
    SaveDialogKinds.push_back(what);
    SaveDialogOffered.push_back(offeredName);
    return AnswerDialog("save", SaveDialogFolders, SaveNames, initialFolder);
}

void ScriptedUserInterface::SetWaitPointer(bool waiting)
{
    Waiting = waiting;
    if (Journal)
        Journal->push_back(waiting ? "wait 1" : "wait 0");
}

void ScriptedUserInterface::EndProgramNow()
{
    // Throwing keeps the [[noreturn]] promise and unwinds the tested code back to the test.
    throw ProgramEnded();
}

void RecordingProgress::Note(std::string call)
{
    // The journal takes its copy first, because the move below leaves `call` without a dependable
    // value.
    if (Journal)
        Journal->push_back(call);
    Calls.push_back(std::move(call));
}
void RecordingProgress::SetBusy(bool busy)
{
    Note(busy ? "busy 1" : "busy 0");
}
void RecordingProgress::SetStage(const std::string& text)
{
    Note("stage " + text);
}
void RecordingProgress::SetMaximum(double maximum)
{
    Note("max " + Number(maximum));
}
void RecordingProgress::SetValue(double value)
{
    Note("value " + Number(value));
}
void RecordingProgress::SetVisible(bool visible)
{
    Note(visible ? "visible 1" : "visible 0");
}
void RecordingProgress::Refresh()
{
    Note("refresh");
}
void RecordingProgress::PumpEvents()
{
    Note("pump");
}

} // namespace Fakes

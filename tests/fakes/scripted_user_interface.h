#pragma once

#include <deque>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/progress.h"
#include "platform/user_interface.h"

namespace Fakes {

// One message box as the user saw it.
struct ShownMessage
{
    std::string Text;
    std::string Title;
    Platform::Buttons Buttons = Platform::Buttons::Ok;
    Platform::Icon Icon = Platform::Icon::None;

    friend bool operator==(const ShownMessage&, const ShownMessage&) = default;
    friend std::ostream& operator<<(std::ostream& out, const ShownMessage& m);
};

// Thrown where the real program would end at once. Not a std::exception, so that nothing that
// reports failures catches it on its way to the test.
struct ProgramEnded
{};

// The user, scripted: a test queues the answers to message boxes and the names to give the save
// dialog, then checks every box that was shown, in order. With no answer queued a box is
// answered with OK, Abort or No.
class ScriptedUserInterface : public Platform::UserInterface
{
public:
    std::deque<Platform::Answer> Answers;
    std::deque<std::string> SaveNames;
    std::deque<std::string> OpenNames;
    std::deque<std::string> PaletteNames;
    std::deque<std::string> TextNames;
    std::vector<std::string> TextDialogFolders;
    std::vector<std::string> TextOffered;
    std::vector<std::string> PaletteDialogFolders;
    std::vector<std::string> OpenDialogFolders;
    std::vector<ShownMessage> Shown;
    std::vector<std::string> SaveDialogFolders;
    std::vector<Platform::SaveFor> SaveDialogKinds; // what each save dialog was for
    std::vector<std::string> SaveDialogOffered;     // the name each offered, empty for the last
    std::vector<Platform::OpenFor> OpenDialogKinds; // what each open dialog was for
    bool Waiting = false;
    // When set, they answer what the queues do not: a box (a random session's user) and the save
    // dialog (given the folder it opens in).
    std::function<Platform::Answer(const ShownMessage&)> Decide;
    std::function<std::string(const std::string&)> ChooseName;
    // When set, every call is written here too ("message TEXT", "save dialog FOLDER",
    // "wait 1"), so a test can check the order of steps across fakes.
    std::vector<std::string>* Journal = nullptr;

    Platform::Answer ShowMessage(const std::string& text, const std::string& title,
                                 Platform::Buttons buttons, Platform::Icon icon) override;
    // Notes what it was for and the name it offered, then answers as AnswerDialog does.
    std::string AskSaveFileName(const std::string& initialFolder, Platform::SaveFor what,
                                const std::string& offeredName) override;
    // Answered from OpenNames, then ChooseName, else nothing.
    std::string AskOpenFileName(const std::string& initialFolder, Platform::OpenFor what) override;
    // Answered from PaletteNames, then ChooseName, else nothing.
    std::string AskSavePaletteName(const std::string& initialFolder) override;
    // Notes the name it offered in TextOffered; answered from TextNames, then ChooseName.
    std::string AskSaveTextName(const std::string& initialFolder, Platform::TextFor what,
                                const std::string& offeredName) override;
    void SetWaitPointer(bool waiting) override;
    [[noreturn]] void EndProgramNow() override;

private:
    // One file dialog: notes its folder, then answers from `names`, ChooseName or nothing.
    std::string AnswerDialog(const char* kind, std::vector<std::string>& folders,
                             std::deque<std::string>& names, const std::string& initialFolder);
};

// A progress display that writes down what it was told: "stage ...", "max 6", "value 2",
// "visible 1", "refresh", "pump".
class RecordingProgress : public Platform::Progress
{
public:
    std::vector<std::string> Calls;
    std::vector<std::string>* Journal = nullptr; // as ScriptedUserInterface::Journal

    void SetStage(const std::string& text) override;
    void SetMaximum(double maximum) override;
    void SetValue(double value) override;
    void SetVisible(bool visible) override;
    void Refresh() override;
    void PumpEvents() override;
    void SetBusy(bool busy) override;

private:
    void Note(std::string call);
};

} // namespace Fakes

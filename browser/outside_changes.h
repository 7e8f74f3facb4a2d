#pragma once

#include <QObject>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/user_interface.h"

namespace Browser {

// Changes that come from outside the user's command (what the folder watchers report, files
// dropped) wait while a box or a dialog is up, and then until the command that showed it has
// returned to the event loop: a command may hold a tree node or a list entry across a box, and
// the box's own event loop must not let such a change delete it under the command.
class OutsideChanges : public QObject
{
    Q_OBJECT

public:
    // While one lives, changes wait.
    class Hold
    {
    public:
        explicit Hold(OutsideChanges& changes) : changes_(changes) { ++changes_.holds_; }
        ~Hold() { changes_.Release(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        OutsideChanges& changes_;
    };

    // Runs `change` at once when nothing holds changes; otherwise on the event loop after the
    // last hold ends. A change under a `key` already waiting takes that one's place, so news of
    // one folder is applied once.
    void Post(const std::string& key, std::function<void()> change);
    // How many changes wait.
    std::size_t Waiting() const { return queued_.size(); }

private:
    void Release();
    void Flush();

    int holds_ = 0;
    bool flushPlanned_ = false;
    std::vector<std::pair<std::string, std::function<void()>>> queued_;
};

// The user's desktop as `inner` serves it, outside changes held while any of its boxes and
// dialogs is up.
class HoldingUserInterface : public Platform::UserInterface
{
public:
    HoldingUserInterface(Platform::UserInterface& inner, OutsideChanges& changes)
        : inner_(inner), changes_(changes)
    {}

    Platform::Answer ShowMessage(const std::string& text, const std::string& title,
                                 Platform::Buttons buttons, Platform::Icon icon) override
    {
        const OutsideChanges::Hold hold(changes_);
        return inner_.ShowMessage(text, title, buttons, icon);
    }
    std::string AskSaveFileName(const std::string& initialFolder, Platform::SaveFor what,
                                const std::string& offeredName) override
    {
        const OutsideChanges::Hold hold(changes_);
        return inner_.AskSaveFileName(initialFolder, what, offeredName);
    }
    std::string AskSaveTextName(const std::string& initialFolder, Platform::TextFor what,
                                const std::string& offeredName) override
    {
        const OutsideChanges::Hold hold(changes_);
        return inner_.AskSaveTextName(initialFolder, what, offeredName);
    }
    std::string AskSavePaletteName(const std::string& initialFolder) override
    {
        const OutsideChanges::Hold hold(changes_);
        return inner_.AskSavePaletteName(initialFolder);
    }
    std::string AskOpenFileName(const std::string& initialFolder, Platform::OpenFor what) override
    {
        const OutsideChanges::Hold hold(changes_);
        return inner_.AskOpenFileName(initialFolder, what);
    }
    void SetWaitPointer(bool waiting) override { inner_.SetWaitPointer(waiting); }
    [[noreturn]] void EndProgramNow() override
    {
        inner_.EndProgramNow();
        std::abort(); // not reached: the inner one does not return either
    }

private:
    Platform::UserInterface& inner_;
    OutsideChanges& changes_;
};

} // namespace Browser

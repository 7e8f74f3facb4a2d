#pragma once

#include <QFileDialog>
#include <functional>

#include "platform/user_interface.h"

// The desktop's services for the core: Qt message boxes, the save dialog `cdDialog`, the wait
// pointer and ending the program.
class QtUserInterface : public Platform::UserInterface
{
public:
    QtUserInterface();

    Platform::Answer ShowMessage(const std::string& text, const std::string& title,
                                 Platform::Buttons buttons, Platform::Icon icon) override;
    std::string AskSaveFileName(const std::string& initialFolder) override;
    std::string AskOpenFileName(const std::string& initialFolder) override;
    std::string AskSavePaletteName(const std::string& initialFolder) override;
    void SetWaitPointer(bool waiting) override;
    [[noreturn]] void EndProgramNow() override;

private:
    QFileDialog cdDialog_;
    QString lastChosen_; // the dialog offers the name last chosen in it, by either command
    bool waiting_ = false;
};

// Twips per screen pixel: 1440 / the screen's logical dots per inch (15 at 96).
double ScreenTwipsPerPixel();

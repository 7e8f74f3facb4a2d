#pragma once

#include <QFileDialog>
#include <functional>
#include <map>
#include <memory>

#include "platform/user_interface.h"

class Settings;

// The desktop's services for the core: Qt message boxes, the save dialogs `cdDialog` (one for each
// command that asks for a file to write), the wait pointer and ending the program.
class QtUserInterface : public Platform::UserInterface
{
public:
    QtUserInterface();

    Platform::Answer ShowMessage(const std::string& text, const std::string& title,
                                 Platform::Buttons buttons, Platform::Icon icon) override;
    std::string AskSaveFileName(const std::string& initialFolder, Platform::SaveFor what,
                                const std::string& offeredName) override;
    std::string AskOpenFileName(const std::string& initialFolder, Platform::OpenFor what) override;
    std::string AskSavePaletteName(const std::string& initialFolder) override;
    std::string AskSaveTextName(const std::string& initialFolder, Platform::TextFor what,
                                const std::string& offeredName) override;
    void SetWaitPointer(bool waiting) override;
    [[noreturn]] void EndProgramNow() override;

    // Keeps the folders and names the dialogs last used in `settings` (which must outlive this),
    // and takes those kept before.
    void RememberIn(Settings& settings);

private:
    // The folder a dialog opens in: the one the caller gives, or else the one it last used; and
    // every folder the dialogs last used in its history.
    QString StartFolder(const std::string& initialFolder, const QString& key) const;
    QStringList History() const;
    void Used(const QString& key, const QString& chosen);

    // Made when first asked for: a file dialog takes seconds of icon lookups to build, which
    // the program's start should not wait for.
    QFileDialog& cdDialog(Platform::SaveFor what);
    std::map<Platform::SaveFor, std::unique_ptr<QFileDialog>> cdDialogs_;
    // The file `what`'s dialog names, opening in `folder` offering `offered`: the typed name
    // completed (Commands::CompletedSaveName); empty when the user chose nothing.
    std::string AskInSaveDialog(Platform::SaveFor what, const QString& folder,
                                const QString& offered);
#ifdef Q_OS_WIN
    std::map<Platform::SaveFor, int> types_; // the type each of Windows' own dialogs last had
#endif
    Settings* settings_ = nullptr;
    QString lastTileset_; // the save dialog offers the name last chosen for the same command
    QString lastRipTiles_;
    bool waiting_ = false;
};

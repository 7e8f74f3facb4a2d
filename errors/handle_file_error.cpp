/*
 * Turns a disk failure number into the user's decision: the number picks a text and buttons from a
 * fixed table, and the button pressed becomes a ResumeCode. Nothing is retried or ended here;
 * RunGuardedStep acts on the code.
 */
#include "errors/handle_file_error.h"

#include "platform/file_error.h"

#include <string>

namespace Errors {

namespace {

using Platform::Answer;
using Platform::Buttons;

struct DialogEntry
{
    int number;
    const char* text;
    Buttons buttons;
};

// One sentence, kept in the three pieces it has always been written in.
const std::string kPastEndText = std::string("This file has a nonstandard end-of-file marker, ") +
                                 "or an attempt was made to read beyond " +
                                 "the end-of-file marker.";

// kPastEndText must stay defined above this table: entry 62 keeps a pointer into it, and these
// objects are initialised in the order they are defined.
const DialogEntry kDialogTable[] = {
    {52, "That filename is illegal.", Buttons::OkCancel},
    {54, "Can't open your file for that type of access.", Buttons::Ok},
    {55, "This file is already open.", Buttons::Ok},
    {57, "Internal disk error.", Buttons::Ok},
    {61, "Disk is full. Continue?", Buttons::AbortRetryIgnore},
    {62, kPastEndText.c_str(), Buttons::AbortRetryIgnore},
    {64, "That filename is illegal.", Buttons::OkCancel},
    {68, "That device appears unavailable.", Buttons::OkCancel},
    {71, "Insert a disk in the drive and close the door.", Buttons::OkCancel},
    {76, "That path doesn't exist.", Buttons::OkCancel},
};

} // namespace

ResumeCode HandleFileError(int number, Platform::UserInterface& ui, const std::string& path)
{
    for (const DialogEntry& entry : kDialogTable) {
        if (entry.number != number)
            continue;
        // "That path doesn't exist." alone leaves the user guessing which one.
        const std::string text = number == Platform::DiskError::PathNotFound && !path.empty()
                                     ? std::string(entry.text) + "\r\n" + path
                                     : std::string(entry.text);
        // Ok counts as Retry, so a box with a lone Ok button, such as that of 55, asks for another
        // run; RunGuardedStep turns this into GoOn once its retries are spent.
        switch (ui.ShowMessage(text, "Disk Error", entry.buttons, Platform::Icon::Exclamation)) {
        case Answer::Ok:
        case Answer::Retry:
            return ResumeCode::Retry;
        case Answer::Cancel:
        case Answer::Ignore:
            return ResumeCode::GoOn;
        case Answer::Abort:
            return ResumeCode::Unrecoverable;
        default:
            return ResumeCode::Unknown;
        }
    }
    // No box was shown for this number, so RunGuardedStep reports it, unless its variant is
    // CallerTells.
    return ResumeCode::Unknown;
}

} // namespace Errors

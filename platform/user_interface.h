#pragma once

#include <string>

namespace Platform {

// YesNoDefaultNo is Yes and No with No the default (Enter), for a question whose Yes destroys.
enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNo, YesNoCancel, YesNoDefaultNo };
enum class Icon { None, Exclamation, Critical };
enum class Answer { Ok, Cancel, Abort, Retry, Ignore, Yes, No, None };
// What the save dialog names: a tileset to save, or the first tile of a rip. Each offers the
// name last chosen for it.
enum class SaveFor { Tileset, RipTiles };
// What the open dialog chooses: a tileset to open into the grid, a palette (a palette file or a
// picture) to save onto, or a tileset to compare the Viewer's with.
enum class OpenFor { Tileset, Palette, Comparison };
// What a text file saved is: a tileset's recipe, or the table of its tiles' new numbers.
enum class TextFor { Recipe, Renumbering };

// The services of the user's desktop that the core asks for: modal message boxes, the save
// dialog and ending the program at once.
class UserInterface
{
public:
    virtual ~UserInterface() = default;

    // Shows a modal message box and returns the button pressed (None when the box was closed
    // without one).
    virtual Answer ShowMessage(const std::string& text, const std::string& title, Buttons buttons,
                               Icon icon) = 0;

    // Asks for the name of a file to save, the dialog opening in `initialFolder` and offering
    // `offeredName` (a name without its folder), or the name last chosen for `what` when that is
    // empty; an empty text when the user chose nothing. The name is the file to write: one typed
    // without .bmp or .png (in any case) gets the chosen type's, and the user agreed before it
    // replaces a file.
    virtual std::string AskSaveFileName(const std::string& initialFolder, SaveFor what,
                                        const std::string& offeredName) = 0;

    // Asks for the name of a palette file to save, the dialog opening in `initialFolder` and
    // offering the kinds .gpl, .pal and .act by its filter: a name typed without an extension
    // gets the chosen kind's. An empty text when the user chose nothing.
    virtual std::string AskSavePaletteName(const std::string& initialFolder) = 0;

    // Asks for the name of a text file to save for `what`, the dialog opening in `initialFolder`
    // offering `offeredName`; a name typed without an extension gets the kind's (.quorvant,
    // .tsv). An empty text when the user chose nothing.
    virtual std::string AskSaveTextName(const std::string& initialFolder, TextFor what,
                                        const std::string& offeredName) = 0;

    // Asks for a file to open for `what`, the dialog opening in `initialFolder`; an empty text
    // when the user chose nothing.
    virtual std::string AskOpenFileName(const std::string& initialFolder, OpenFor what) = 0;

    // Shows the wait (hourglass) pointer over the main window, or the default pointer again.
    virtual void SetWaitPointer(bool waiting) = 0;

    // Ends the program at once: nothing of the caller, and no window's closing routine, runs
    // afterwards.
    [[noreturn]] virtual void EndProgramNow() = 0;
};

} // namespace Platform

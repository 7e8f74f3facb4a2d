#pragma once

#include <functional>
#include <string>

#include "assembler/assembler_state.h"
#include "platform/drawing_surface.h"
#include "platform/file_system.h"
#include "platform/progress.h"
#include "platform/user_interface.h"

namespace Commands {

// What the Save command works with besides the grid.
struct SaveServices
{
    Platform::FileSystem& Files;
    Platform::UserInterface& Ui; // the save dialog, the wait pointer, message boxes
    Platform::Progress& Status;  // the progress window
    Platform::DrawingSurface& ZoomPicture;
    std::function<void()> RedrawZoom; // draws the zoom view where it stands
    // Where the grid is composed: off the window's thread, or on the caller's when none is given.
    Platform::WorkRunner* Work = nullptr;
    // Given, receives the name the tileset was written to.
    std::string* WrittenTo = nullptr;
};

// What a save came to.
enum class SaveOutcome {
    Written,       // the disk holds the grid
    NothingToSave, // the grid is empty: no dialog was shown
    NotWritten,    // no name was chosen, or the tileset could not be composed or written
};

// The Save command: asks for a file name (the dialog opening in `currentFolder`), composes the
// grid and writes it, each step under the disk-error policy with descriptions. Reports "File
// saved." only when the file was written, and otherwise that it was not, with the reason. The
// zoom view is redrawn on every path. Only a save NotWritten leaves tiles that the disk does not
// hold, to be offered for saving again.
SaveOutcome SaveTileset(const Assembler::AssemblerState& state, const std::string& currentFolder,
                        const SaveServices& services);

} // namespace Commands

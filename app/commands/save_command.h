#pragma once

#include <functional>
#include <string>

#include "assembler/assembler_state.h"
#include "platform/drawing_surface.h"
#include "platform/file_system.h"
#include "platform/progress.h"
#include "platform/result.h"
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
};

// Where a save goes. Left empty, the dialog asks in the list's folder, offering the name it last
// took ("Save tileset").
struct SaveTo
{
    std::string File;    // written back with no dialog ("Save" of a tileset that has a file)
    std::string Offered; // else the dialog opens in this file's folder offering its name
};

// The Save command: asks for a file name (the dialog opening in `currentFolder`, or as `to`
// says), composes the grid and writes it, each step under the disk-error policy with
// descriptions. Reports "File saved." only when the file was written, and otherwise that it was
// not, with the reason. The zoom view is redrawn on every path. Gives the file written, or
// nothing for an empty grid (no dialog is shown); fails when no name was chosen (Cancelled) or
// the tileset could not be composed or written, and only then are tiles left that the disk does
// not hold, to be offered for saving again.
Platform::Result<std::string> SaveTileset(const Assembler::AssemblerState& state,
                                          const std::string& currentFolder,
                                          const SaveServices& services, const SaveTo& to = {});

} // namespace Commands

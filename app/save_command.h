#pragma once

#include <string>

#include "assembler/assembler_state.h"
#include "platform/drawing_surface.h"
#include "platform/file_system.h"
#include "platform/progress.h"
#include "platform/user_interface.h"

namespace TileModule {

// What the Save command works with besides the grid.
struct SaveServices
{
    Platform::FileSystem& Files;
    Platform::UserInterface& Ui; // the save dialog, the wait pointer, message boxes
    Platform::Progress& Status;  // the progress window
    Platform::DrawingSurface& ZoomPicture;
};

// The Save command: asks for a file name (the dialog opening in `currentFolder`), composes the
// grid and writes it, each step under the disk-error policy with descriptions. Reports "File
// saved." only when the file was written, and otherwise that it was not, with the reason.
// `tilesetDirty` is cleared when the tileset was written or the grid is empty, and kept when the
// user chose no name or the write failed, so no tiles are lost without an offer to save them.
// The zoom view is redrawn on every path. Returns whether a file was written.
bool SaveTileset(const AssemblerState& state, const std::string& currentFolder, bool& tilesetDirty,
                 const SaveServices& services);

} // namespace TileModule

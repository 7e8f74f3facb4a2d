#pragma once

#include <string>

#include "image/image_data.h"
#include "platform/file_system.h"
#include "platform/progress.h"
#include "platform/user_interface.h"
#include "ripper/rip_tiles.h"

namespace Commands {

// The rip command: asks for the name of the first tile (the dialog opening in `currentFolder`),
// rips `ripSource` (read from `sourceFile`) with `bar` showing the tiles written, and reports the
// outcome; `options` name and choose the tiles. Does nothing while no rip source is loaded.
void RipTileset(const Image::ImageData& ripSource, const std::string& sourceFile,
                const std::string& currentFolder, Platform::FileSystem& files,
                Platform::UserInterface& ui, Platform::Progress& bar,
                const Ripper::RipOptions& options = {});

} // namespace Commands

#pragma once

#include <string>
#include <vector>

#include "image/image_data.h"
#include "platform/file_system.h"
#include "platform/user_interface.h"

namespace TileModule {

// The "Save Palette As..." command: asks for a palette file's name (the dialog opening in
// `currentFolder`, its filter choosing .gpl, .pal or .act) and writes the 256 entries of
// `palette` in that kind, entry `keyIndex` marked as the key colour, under the disk-error policy
// with descriptions. Tells "Palette saved." only when the file was written, and otherwise why
// not. Returns whether it was written.
bool SavePaletteAs(const std::vector<RGBQUAD>& palette, int keyIndex,
                   const std::string& currentFolder, Platform::FileSystem& files,
                   Platform::UserInterface& ui);

} // namespace TileModule

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "image/image_data.h"
#include "platform/file_system.h"
#include "platform/user_interface.h"

namespace Commands {

// The "Save Palette As..." command: asks for a palette file's name (the dialog opening in
// `currentFolder`, its filter choosing .gpl, .pal or .act) and writes the 256 entries of
// `palette` in that kind, entry `keyIndex` marked as the key colour, under the disk-error policy
// with descriptions. Tells "Palette saved." only when the file was written, and otherwise why
// not. Returns whether it was written.
bool SavePaletteAs(const std::vector<Image::PaletteEntry>& palette, int keyIndex,
                   const std::string& currentFolder, Platform::FileSystem& files,
                   Platform::UserInterface& ui);

// A palette the user chose to save onto, with the file it came from.
struct ChosenPalette
{
    std::vector<Image::PaletteEntry> Colours;
    std::string Path;
};

// The "Use Palette..." command's dialog: asks for a palette file (.gpl, .pal, .act) or a picture
// whose palette to use (the dialog opening in `currentFolder`) and reads its colours, a failure
// of the disk going through the disk-error policy. A file that holds no palette is named in a
// box with the reason. Nothing when the user chose none or none could be read.
std::optional<ChosenPalette> AskForPalette(const std::string& currentFolder,
                                           Platform::FileSystem& files,
                                           Platform::UserInterface& ui);

} // namespace Commands

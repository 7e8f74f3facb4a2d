#pragma once

#include <optional>
#include <string>

#include "image/image_data.h"
#include "platform/file_system.h"
#include "platform/result.h"
#include "platform/user_interface.h"

namespace Commands {

// Reads the file at `path` as the file list of a tab would show and load it: nothing when its
// header is not a tile's (`tile`) or a tileset's; otherwise the picture, or why the reader did
// not take it (read straight: a failure of the disk is the result as well).
Platform::Result<std::optional<Image::ImageData>> ReadAsListed(const std::string& path, bool tile,
                                                               Platform::FileSystem& files);

// A file dropped on a tab, read as ReadAsListed reads it; a file it does not take is told: the
// reader's failure in its box, or `notListed` for a file whose header the tab does not list.
std::optional<Image::ImageData> DroppedFileRead(const std::string& path, bool tile,
                                                Platform::FileSystem& files,
                                                Platform::UserInterface& ui,
                                                const std::string& notListed);

} // namespace Commands

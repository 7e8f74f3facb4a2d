#pragma once

#include <functional>
#include <optional>
#include <string>

#include "errors/guarded_step.h"
#include "image/bmp_file.h"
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

// Runs `read`, a whole read of a picture, as one step under the disk-error policy with `variant`'s
// words: a Disk failure it gives goes to the policy, which may run the read again, and comes back
// told when passed over; any other failure (the file's own fault, a cancel) comes back for the
// caller to put in its box (ShowFailure, which says nothing of one already told).
Platform::Result<Image::PictureRead>
ReadUnderPolicy(const std::function<Platform::Result<Image::PictureRead>()>& read,
                Errors::ReportVariant variant, Platform::UserInterface& ui);

} // namespace Commands

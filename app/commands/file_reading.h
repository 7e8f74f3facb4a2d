#pragma once

#include <optional>
#include <string>

#include "image/bmp_file.h"
#include "image/refusal.h"
#include "platform/file_system.h"
#include "platform/user_interface.h"

namespace Commands {

// Reads the file at `path` as the file list of a tab would show and load it: its header must be
// a tile's (`tile`) or a tileset's, then the reader must take it. False, and `picture` as it was,
// otherwise; `refused`, when given, then receives the reader's refusal of a file whose header
// fits (nothing when the header did not).
bool ReadAsListed(const std::string& path, bool tile, Image::ImageData& picture,
                  Platform::FileSystem& files, std::optional<Image::Refusal>* refused = nullptr);

// A file dropped on a tab, read as ReadAsListed reads it; a file it does not take is told: the
// reader's refusal in the one box of refusals, or `notListed` for a file whose header the tab does
// not list.
bool DroppedFileRead(const std::string& path, bool tile, Image::ImageData& picture,
                     Platform::FileSystem& files, Platform::UserInterface& ui,
                     const std::string& notListed);

// The one box of refusals for a read the reader refused; nothing for any other outcome.
void ShowReadRefusal(const Image::ReadResult& result, const std::string& path,
                     Platform::UserInterface& ui);

} // namespace Commands

#pragma once

#include <string>

#include "image/refusal.h"
#include "platform/user_interface.h"

namespace Commands {

// The one place that tells the user what a file or an edit cannot be. Its kind chooses the
// program's own words and the box: a file the reader refused is named with the reader's reason
// in a box titled "Error" with the stop icon, the reader's words for a kind of file it does not
// read ("Image format unsupported") first; a full grid has its own box; a tile, a tileset that
// cannot be opened and a rip are told with their reasons. `path` is the file, when there is one.
std::string RefusalText(const Image::Refusal& refusal, const std::string& path = {});
void ShowRefusal(const Image::Refusal& refusal, Platform::UserInterface& ui,
                 const std::string& path = {});

} // namespace Commands

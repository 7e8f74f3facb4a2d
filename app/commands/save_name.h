#pragma once

#include <string>

namespace Commands {

// The file a save or a rip writes when the user typed `typed` in the save dialog with the type
// whose suffix is `typeSuffix` ("bmp" or "png") chosen: a name ending in .bmp or .png, in any
// case, keeps it; any other gets the type's (grass, grass.v2 and grass. give grass.bmp,
// grass.v2.bmp and grass.bmp). Empty stays empty.
std::string CompletedSaveName(const std::string& typed, const std::string& typeSuffix);

// The question before a name the program completed replaces the file `fileName`, in the words
// of the dialog's own question: "grass.bmp already exists.\nDo you want to replace it?"
std::string ReplaceQuestion(const std::string& fileName);

} // namespace Commands

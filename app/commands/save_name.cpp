/*
 * Completes the file name typed for a save and words the question asked before a file is replaced.
 * Both look only at the part after the folder, so a dot in a folder's name is not taken for an
 * extension's.
 */
#include "app/commands/save_name.h"

#include <string_view>

#include "platform/host_path.h"

namespace Commands {

std::string CompletedSaveName(const std::string& typed, const std::string& typeSuffix)
{
    const std::string_view name = std::string_view(typed).substr(Platform::FileNameStart(typed));
    // A path that ends with its folder has no name to complete. Leaving here also keeps back()
    // below from being called on an empty view.
    if (name.empty())
        return typed;
    const auto endsIn = [name](std::string_view extension) {
        return name.size() >= extension.size() &&
               Platform::SameNameIgnoringCase(name.substr(name.size() - extension.size()),
                                              extension);
    };
    if (endsIn(".bmp") || endsIn(".png"))
        return typed;
    // A dot typed last already parts the name from its extension.
    return typed + (name.back() == '.' ? "" : ".") + typeSuffix;
}

std::string ReplaceQuestion(const std::string& fileName)
{
    return fileName.substr(Platform::FileNameStart(fileName)) +
           " already exists.\nDo you want to replace it?";
}

} // namespace Commands

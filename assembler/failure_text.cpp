/*
 * Chooses the wording a user reads for a failure by its kind, fills in the failure's own reason
 * and path, and on request folds the result onto one line.
 */
#include "assembler/failure_text.h"

#include "assembler/tile_grid.h"

namespace Assembler {

using Kind = Platform::Failure::Kind;

std::string FailureText(const Platform::Failure& failure)
{
    const std::string& reason = failure.Reason;
    const std::string& path = failure.Path;
    const auto onFile = [&] { return path.empty() ? reason : path + ": " + reason; };
    // The cases that build a sentence add the closing full stop themselves, so a reason should
    // come without one; the last group before the end passes its reason through unchanged.
    switch (failure.What) {
    case Kind::UnsupportedFormat:
        return "Image format unsupported\r\nThe file " + path + " cannot be read: " + reason + ".";
    case Kind::Damaged:
        return "The file " + path + " is damaged and cannot be read: " + reason + ".";
    case Kind::PartlyTransparent:
        return "The file " + path + " cannot be read: " + reason + ".";
    case Kind::GridFull:
        return GridFullText;
    case Kind::NotATile: {
        if (path.empty())
            return NotATileText;
        // The fixed sentence is extended, so its last character has to go first: with path "a.bmp"
        // and reason "is too small" it ends in ": a.bmp is too small."
        std::string text = NotATileText;
        text.pop_back(); // its full stop
        return text + ": " + path + " " + reason + ".";
    }
    case Kind::Incomplete:
        return "This tile is not added to the tileset: " + reason + ".";
    case Kind::NotOpenable:
        return path + " cannot be opened as a tileset: " + reason + ".";
    case Kind::NotRippable:
        return (path.empty() ? std::string("This tileset") : path) +
               " cannot be ripped: " + reason + ".";
    case Kind::NotToBeWritten:
        if (path.empty())
            return "Nothing was ripped: " + reason + ". Choose another name.";
        return path + " cannot be written: " + reason + ".";
    case Kind::NoPalette:
        return path + " cannot be used as a palette: " + reason + ".";
    case Kind::Recipe:
        return (path.empty() ? std::string("The recipe") : "The recipe " + path) +
               " cannot be used: " + reason + ".";
    case Kind::Disk:
        return onFile() + ".";
    case Kind::Cancelled:
    case Kind::BadCommandLine:
    case Kind::CannotBeDone:
        return onFile();
    }
    // Reached only by a value that no case names.
    return onFile();
}

std::string FailureLine(const Platform::Failure& failure)
{
    std::string text = FailureText(failure);
    // The replacement holds no line break, so searching on from the same position always ends.
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.replace(at, 2, ": ");
    return text;
}

} // namespace Assembler

#pragma once

#include <string>

namespace Image {

// Why a file or an edit cannot be what was asked of it: a file the reader does not read, a tile
// the grid does not take, a tileset that cannot be ripped or opened. Its kind chooses the box
// the windows show and its reason says why in words; quorvant-tool prints the reason. A failure
// of the disk is no refusal: it is a Platform::FileError.
struct Refusal
{
    enum class Kind {
        UnsupportedFormat, // a picture file of a kind, or a size, this program does not read
        Damaged,           // headers that contradict themselves or the file's size
        PartlyTransparent, // a PNG with a pixel neither opaque nor fully transparent
        Incomplete,        // a picture with gaps: steps of its read were passed over
        NotATile,          // no 96 x 72 tile of 8 or 24 bits, or no tile at all
        GridFull,          // the grid holds its 132 tiles
        NotRippable,       // no tileset that can be cut into tiles
        NotOpenable,       // no tileset the Assembler can take into its grid
        NotToBeWritten,    // a name whose file must not be written (the source itself, none)
    };

    Kind What;
    std::string Reason;

    friend bool operator==(const Refusal&, const Refusal&) = default;
};

} // namespace Image

#pragma once

#include "image/bitmap_header.h"

// The tabs of the main window, by their numbers.
enum class Tab {
    Assembler = 1, // single tiles into a tileset
    Ripper = 2,    // a tileset into numbered tiles
    Viewer = 3,    // a tileset scaled to fit
};

// Whether the file list of `tab` shows a file with this header: single tiles on the Assembler,
// tilesets on the Ripper and the Viewer.
inline bool TabListsFile(Tab tab, const Image::BitmapHeaderInfo& header)
{
    return tab == Tab::Assembler ? Image::IsTileHeader(header) : Image::IsTilesetHeader(header);
}

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Image {

// A palette entry, laid out as a BMP file's RGBQUAD (blue, green, red, reserved); a name of our
// own, as <windows.h> has its RGBQUAD in the global namespace.
struct PaletteEntry
{
    std::uint8_t rgbBlue = 0;
    std::uint8_t rgbGreen = 0;
    std::uint8_t rgbRed = 0;
    std::uint8_t rgbReserved = 0;

    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};
static_assert(sizeof(PaletteEntry) == 4, "PaletteEntry is four bytes, as in the file");

// Where a tile came from, so that a recipe can make it again: the file it was read from, as the
// user chose it, and what was done to it since, in order; or the cell of the tileset it was
// opened from. Not part of the picture: two records of the same pixels are equal whatever their
// origins.
struct Origin
{
    std::string File;               // a host path; empty when the tile came from no file
    std::vector<std::string> Steps; // "flip", "mirror", "negative", "key #RRGGBB", in order
    int BaseCell = -1;              // from 0, the cell of the opened tileset; -1 for none

    friend bool operator==(const Origin&, const Origin&) = default;
};

// A picture in memory. Invariant kept by every producer: Pixels holds exactly
// RowStride(*this, BitCount) * Height bytes, rows from top to bottom, and an 8-bit record has 256
// palette entries. A fresh record holds no picture (all zero, empty).
struct ImageData
{
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::uint8_t BitCount = 0; // 8 (palette indices), 24 (blue, green, red) or 0 (no picture)
    std::vector<PaletteEntry> Palette;
    std::vector<std::uint8_t> Pixels;
    // A tile cut from a tileset opened into the grid: its indices are that tileset's own, which a
    // save keeps as they are while the tileset's palette is the one saved. Copies, moves, undo and
    // effects keep it as they keep the pixels; a tile read from a file never has it.
    bool OwnIndices = false;
    Origin From; // kept with the pixels as OwnIndices is

    friend bool operator==(const ImageData& a, const ImageData& b)
    {
        return a.Width == b.Width && a.Height == b.Height && a.BitCount == b.BitCount &&
               a.Palette == b.Palette && a.Pixels == b.Pixels && a.OwnIndices == b.OwnIndices;
    }
};

// The size of a tile and of the assembler's grid, shared by every layer.
inline constexpr int TileWidth = 96;
inline constexpr int TileHeight = 72;
inline constexpr int PaletteEntries = 256;

} // namespace Image

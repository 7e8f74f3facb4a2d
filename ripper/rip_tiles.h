#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "image/image_data.h"
#include "platform/file_system.h"

namespace Ripper {

// The name of tile `n`: the chosen file name without its last four characters, then n in
// decimal, then those four characters (C:\maps\grass.bmp, 10 gives C:\maps\grass10.bmp).
// Characters are counted as UTF-8 code points, so a letter is never cut in two. The number goes
// into the file's own name only, never into a folder of the path: a name of fewer than four
// characters gets it in front (out/a gives out/1a).
std::string TileFileName(const std::string& chosenName, int n);

// Empty when RipTiles can cut `source` (8 bits per pixel, sides positive multiples of 96 and 72,
// no more tiles than the 16-bit tile count reaches); otherwise why it cannot.
std::string RipRefusal(const ImageData& source);

// A tile file that could not be written; the rip stopped there.
class TileWriteError : public std::runtime_error
{
public:
    TileWriteError(std::string fileName, std::string reason, int tilesWritten, int tileCount);

    const std::string& FileName() const noexcept { return fileName_; }
    const std::string& Reason() const noexcept { return reason_; }
    int TilesWritten() const noexcept { return tilesWritten_; }
    int TileCount() const noexcept { return tileCount_; }

private:
    std::string fileName_;
    std::string reason_;
    int tilesWritten_;
    int tileCount_;
};

// A rip refused before any tile was written: no name for the tiles, or a tile that would
// replace the tileset's own file.
class RipRefused : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Cuts `source` into 96 x 72 tiles and writes each as an 8-bit BMP file named by TileFileName,
// numbered down each column of tiles, then the next column. Every tile carries the source's
// palette and pixel indices unchanged. `progress` is told the count of tiles written after each.
// `sourceFile`, the file the source was read from, is never written over. Tiles are not synced
// one by one: they can be ripped again from the untouched source.
// Throws std::invalid_argument when RipRefusal names a reason, RipRefused for an empty chosen name
// or a tile name that is the source file, both before anything is written, and TileWriteError
// at the first tile that cannot be written. `source` is not changed.
void RipTiles(const ImageData& source, const std::string& chosenName, Platform::FileSystem& files,
              const std::function<void(std::int16_t)>& progress,
              const std::string& sourceFile = {});

} // namespace Ripper

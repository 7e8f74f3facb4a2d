#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "image/image_data.h"
#include "platform/file_system.h"
#include "platform/result.h"

namespace Ripper {

// How a rip names and chooses its tiles; the default is the plain rip.
struct RipOptions
{
    // The numbers padded with zeros to this many digits (3: grass001.bmp); 0 leaves them as
    // they are. A wider number is not cut.
    int Digits = 0;
    // Tiles that hold only the key colour (the tileset's top-left colour) are not written; the
    // others keep their numbers.
    bool SkipBlank = false;

    friend bool operator==(const RipOptions&, const RipOptions&) = default;
};

// The widest padding a rip takes.
inline constexpr int MostDigits = 9;

// The name of tile `n`: the chosen file name without its last four characters, then n in
// decimal (padded to `digits`), then those four characters (C:\maps\grass.bmp, 10 gives
// C:\maps\grass10.bmp).
// Characters are counted as UTF-8 code points, so a letter is never cut in two. The number goes
// into the file's own name only, never into a folder of the path: a name of fewer than four
// characters gets it in front (out/a gives out/1a).
std::string TileFileName(const std::string& chosenName, int n, int digits = 0);

// `chosenName` cut where TileFileName puts the number: what goes before it and after it.
std::pair<std::string, std::string> TileNameParts(const std::string& chosenName);

// The tile files a rip under `chosenName` wrote, read back: tile 1 and on in number order as far
// as they go, at the padded width the first one has (grass1.bmp, or grass001.bmp after
// --digits 3). Missing names the first tile that is not there though a later one is (a gap), or
// tile 1 when there is none; nothing when the run is whole. Fails with the disk's failure when
// the folder cannot be read.
struct RippedTiles
{
    std::vector<std::string> Names;
    std::string Missing;
};
Platform::Result<RippedTiles> ReadBackRip(const std::string& chosenName,
                                          Platform::FileSystem& files);

// Whether tile (`column`, `row`) of a tileset RipRefusal accepts holds only the key colour.
bool IsBlankTile(const Image::ImageData& source, int column, int row);

// Succeeds when RipTiles can cut `source` (8 bits per pixel, sides positive multiples of 96 and
// 72, no more tiles than the 16-bit tile count reaches); otherwise fails with why it cannot
// (NotRippable).
Platform::Result<void> RipRefusal(const Image::ImageData& source);

// Fails when the names of a rip of `tileCount` tiles under `chosenName` cannot be written: no
// name, or a tile name that is `sourceFile`, the tileset being ripped (NotToBeWritten).
Platform::Result<void> NameRefusal(const std::string& chosenName, int tileCount,
                                   const std::string& sourceFile, Platform::FileSystem& files,
                                   int digits = 0);

// Fails when a tile file a rip of `source` under `chosenName` would write cannot be written
// (NotToBeWritten, naming the first such file and why): each is looked at before any is
// written, so that a rip is refused whole rather than stopped halfway.
Platform::Result<void> UnwritableTileRefusal(const Image::ImageData& source,
                                             const std::string& chosenName,
                                             Platform::FileSystem& files,
                                             const RipOptions& options = {});

// Cuts `source` into 96 x 72 tiles and writes each as an 8-bit BMP file named by TileFileName,
// numbered down each column of tiles, then the next column, as `options` say. Every tile carries
// the source's palette and pixel indices unchanged. `progress` is told the number of each tile
// after it is written or left out. Returns what was written.
// `sourceFile`, the file the source was read from, is never written over. A rip is all or
// nothing: every tile is written under a temporary name first, and only once all are written are
// they brought to the disk together and given their names, the signals that would end the
// program held off until the last has its name.
// Refuses, before anything is written, what RipRefusal names (NotRippable), an empty chosen name,
// a tile name that is the source file and a tile file that cannot be written (NotToBeWritten);
// a tile whose writing fails all the same (a full disk) stops the rip with that Disk failure,
// naming the tile file and telling how far it came, and no file of the tiles' names is touched.
struct RipWritten
{
    int Files = 0; // how many tile files were written
    int First = 0; // the numbers of the first and the last of them; 0 when none
    int Last = 0;
};
Platform::Result<RipWritten> RipTiles(const Image::ImageData& source, const std::string& chosenName,
                                      Platform::FileSystem& files,
                                      const std::function<void(std::int16_t)>& progress,
                                      const std::string& sourceFile = {},
                                      const RipOptions& options = {});

} // namespace Ripper

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/image_data.h"
#include "platform/file_system.h"
#include "platform/step_runner.h"

// A picture's palette as the files paint programs load palettes from.
namespace Image {

enum class PaletteFormat {
    Gimp,  // .gpl: "GIMP Palette", a name, then one "R G B<tab>name" line per colour
    Jasc,  // .pal: "JASC-PAL", "0100", the count, then one "R G B" line per colour
    Adobe, // .act: 256 RGB triples, the count and the transparent index (big-endian)
};

// The format a file name's extension asks for (any letter case); nothing for another one.
std::optional<PaletteFormat> FormatOf(std::string_view fileName);

// The extension of a format, with its dot: ".gpl", ".pal", ".act".
const char* ExtensionOf(PaletteFormat format);

// The file's bytes: the 256 entries of `palette`, the entry `keyIndex` marked as the key colour
// where the format can say so (GIMP: named "key"; Adobe: the transparent index). `title` is the
// GIMP palette's name.
std::vector<std::uint8_t> PaletteBytes(const std::vector<PaletteEntry>& palette, int keyIndex,
                                       PaletteFormat format, const std::string& title);

// Writes the palette file `fileName` in `format`, synced and replacing as every write of the
// program. Fails with the disk's failure.
Platform::Result<void> WritePalette(const std::string& fileName,
                                    const std::vector<PaletteEntry>& palette, int keyIndex,
                                    PaletteFormat format, Platform::FileSystem& files);

// The colours in the bytes of a palette file, 1 to 256 of them, or why it holds none that can be
// used (NoPalette). The file is read as the format its name gives (`named`); without one, the
// bytes tell it ("GIMP Palette", "JASC-PAL"), and 768 or 772 bytes that neither claims are an
// Adobe colour table. CR, LF and CR LF each end a line.
Platform::Result<std::vector<PaletteEntry>> ColoursOf(const std::vector<std::uint8_t>& bytes,
                                                      std::optional<PaletteFormat> named = {});

// Reads the palette file `fileName` (at most 1 MB). Fails with the disk's failure, or with why
// the file holds no colours to use (NoPalette, naming the file).
Platform::Result<std::vector<PaletteEntry>> ReadPalette(const std::string& fileName,
                                                        Platform::FileSystem& files);

// The colours of `fileName` for a save to compose onto: a palette file (named .gpl, .pal or .act)
// or the palette of an 8-bit picture (BMP or PNG). A disk failure goes through `run`; one it
// passes over, or a cancel, is the result. A file without colours to use fails with NoPalette
// and its reason (a picture read in part: that it is incomplete). A picture gives the entries its
// file holds, not the black ones a shorter palette is filled up with.
Platform::Result<std::vector<PaletteEntry>> ReadPaletteOrPicture(const std::string& fileName,
                                                                 Platform::FileSystem& files,
                                                                 const Platform::StepRunner& run);

// `colours` as a picture's 256 entries: the entries after the last repeat the first colour,
// which the nearest-colour rule, taking the lowest index among equals, never chooses over it.
std::vector<PaletteEntry> FullPalette(std::vector<PaletteEntry> colours);

// The entry of an 8-bit picture's key colour, its top-left pixel's; nothing for a picture
// without a palette.
std::optional<int> KeyIndexOf(const ImageData& picture);

} // namespace Image

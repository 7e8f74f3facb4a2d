#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "image/bmp_layout.h"
#include "image/image_data.h"
#include "platform/file_system.h"
#include "platform/step_runner.h"

namespace Image {

// Bytes of one stored pixel row of `image` at `bitCount` bits per pixel: the row's byte length
// rounded up to a multiple of 4; 0 for a bit count other than 8 or 24. Reads only image.Width.
std::int32_t RowStride(const ImageData& image, int bitCount);

// What a read found besides the picture.
struct PictureRead
{
    // The file's size in bytes when it was opened.
    std::uint64_t FileBytes = 0;
    // An 8-bit picture's palette entries as the file gives them; the record's others are black.
    std::uint32_t PaletteEntries = 0;
    // Every step of the read ran. Without, a failure of the disk was passed over and the bytes
    // of that step are 0: see MissingParts.
    bool Whole = true;
};

// Reads the BMP or PNG file `fileName` into `image`; a PNG is told by its first bytes, and read
// whole in one step after them. Each step (open, the headers, the palette, the pixel block,
// close, making the record) runs through `run`: the windows pass the disk-error policy, which may
// retry a step or pass it over; RunStraight gives a failure of the disk back at once. Shows
// nothing. Fails with the file refused (UnsupportedFormat, Damaged, PartlyTransparent), with the
// Disk failure that left no picture (no file opened, no room for it), or Cancelled; the failure
// names `fileName`. `image` is replaced only when the read succeeds, and is otherwise exactly as
// it was.
Platform::Result<PictureRead> ReadBitmap(const std::string& fileName, ImageData& image,
                                         Platform::FileSystem& files,
                                         const Platform::StepRunner& run);

// Why a picture read with a step passed over (not Whole) is not taken as a tile.
Platform::Failure MissingParts(const std::string& fileName);

// Whether a picture of these sides and bit count fits a BMP file, whose sizes are 32-bit.
bool FitsBmpFile(std::int64_t width, std::int64_t height, int bitCount);

// Writes `image` (rows top-down, as every record holds them) as a BMP file named `fileName`,
// its rows bottom-up as the format has them. The file it replaces stays whole until the new one is
// complete, and a synced file is on the disk before it takes the name. Fails with the disk's
// failure; throws std::invalid_argument for a record that breaks the invariant or is too large for
// the format.
Platform::Result<void> WriteBitmap(const std::string& fileName, const ImageData& image,
                                   Platform::FileSystem& files,
                                   Platform::Durability durability = Platform::Durability::Synced);

// The file format follows the name: a name ending in .png (in any case) gets a PNG file, every
// other name a BMP file, written as WriteBitmap writes, with the same guarantees and failures.
Platform::Result<void> WritePicture(const std::string& fileName, const ImageData& image,
                                    Platform::FileSystem& files,
                                    Platform::Durability durability = Platform::Durability::Synced);

// Writes `image` as WritePicture does into a new file held under its temporary name: it takes
// `fileName` when FileSystem::PlaceTogether is given it, and is removed when it is dropped first.
Platform::Result<std::unique_ptr<Platform::OutputFile>>
WriteHeldPicture(const std::string& fileName, const ImageData& image, Platform::FileSystem& files);

} // namespace Image

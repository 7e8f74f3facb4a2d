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

// What became of a read.
enum class ReadOutcome {
    Read,      // `image` holds the file's picture
    NotOpened, // the file could not be opened, or a PNG's bytes read, and the failure was passed
               // over
    Refused,   // a file of a kind this program does not read, or a damaged one
    NoRoom,    // no memory for the picture, and the failure was passed over
};

struct ReadResult
{
    ReadOutcome Outcome = ReadOutcome::Read;
    // Why the file was refused (UnsupportedFormat or Damaged); or, for a picture read with a
    // step passed over (its bytes left 0), that it is Incomplete.
    std::optional<Refusal> Refused;
    // The file's size in bytes when it was opened, for a picture read.
    std::uint64_t FileBytes = 0;
    // An 8-bit picture's palette entries as the file gives them; the record's others are black.
    std::uint32_t PaletteEntries = 0;

    bool Read() const { return Outcome == ReadOutcome::Read; }
    // Read, and every step of it ran: the picture is the file's, whole.
    bool Whole() const { return Read() && !Refused; }
};

// Reads the BMP or PNG file `fileName` into `image`; a PNG is told by its first bytes, and read
// whole in one step after them. Each step (open, the headers, the palette, the
// pixel block, close, making the record) runs through `run`: the windows pass the disk-error
// policy, which may retry a step or pass it over; RunStraight lets a Platform::FileError (or
// std::bad_alloc) through. Shows nothing: a refused file is reported in the result. `image` is
// replaced only when the outcome is Read, and is otherwise exactly as it was.
ReadResult ReadBitmap(const std::string& fileName, ImageData& image, Platform::FileSystem& files,
                      const Platform::StepRunner& run);

// Whether a picture of these sides and bit count fits a BMP file, whose sizes are 32-bit.
bool FitsBmpFile(std::int64_t width, std::int64_t height, int bitCount);

// Writes `image` (rows top-down, as every record holds them) as a BMP file named `fileName`,
// its rows bottom-up as the format has them. The file it replaces stays whole until the new one is
// complete, and a synced file is on the disk before it takes the name. Throws Platform::FileError
// when the disk fails, and std::invalid_argument for a record that breaks the invariant or is too
// large for the format.
void WriteBitmap(const std::string& fileName, const ImageData& image, Platform::FileSystem& files,
                 Platform::Durability durability = Platform::Durability::Synced);

// The file format follows the name: a name ending in .png (in any case) gets a PNG file, every
// other name a BMP file, written as WriteBitmap writes, with the same guarantees and failures.
void WritePicture(const std::string& fileName, const ImageData& image, Platform::FileSystem& files,
                  Platform::Durability durability = Platform::Durability::Synced);

} // namespace Image

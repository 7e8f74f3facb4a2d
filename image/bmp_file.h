#pragma once

#include <cstdint>
#include <string>

#include "image/image_data.h"
#include "platform/file_system.h"
#include "platform/user_interface.h"

namespace modFileBMP {

// Bytes of one stored pixel row of `image` at `bitCount` bits per pixel: the row's byte length
// rounded up to a multiple of 4; 0 for a bit count other than 8 or 24. Reads only image.Width.
std::int32_t RowStride(const ImageData& image, int bitCount);

// Reads the BMP file `fileName` into `image`. Each step (open, the headers, the palette, the
// pixel block, close, making the record) is guarded by the disk-error policy in its bare-words
// variant through `ui`; a step passed over leaves its bytes 0. A file of a kind this program
// does not read shows "Image format unsupported", a damaged file a message that says why, and
// both leave `image` exactly as it was. A file that could not be opened leaves it as it was too.
// Returns whether `image` now holds the file's picture.
bool ReadBitmap(const std::string& fileName, ImageData& image, Platform::FileSystem& files,
                Platform::UserInterface& ui);

// Whether a picture of these sides and bit count fits a BMP file, whose sizes are 32-bit.
bool FitsBmpFile(std::int64_t width, std::int64_t height, int bitCount);

// Writes `image` as a BMP file named `fileName`, its rows in the order Pixels holds them (flip
// first for a correct picture). The file it replaces stays whole until the new one is complete,
// and a synced file is on the disk before it takes the name. Throws Platform::FileError when the
// disk fails, and std::invalid_argument for a record that breaks the invariant or is too large
// for the format.
void WriteBitmap(const std::string& fileName, const ImageData& image, Platform::FileSystem& files,
                 Platform::Durability durability = Platform::Durability::Synced);

} // namespace modFileBMP

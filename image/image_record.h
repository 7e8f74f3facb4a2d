#pragma once

#include <stdexcept>
#include <string>

#include "image/image_data.h"
#include "platform/file_system.h"

namespace Image {

// A file that is not a whole record as SaveImageRecord writes it.
struct BadRecordFile : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Writes the whole record to `fileName`: a tag and a version, Width, Height, BitCount, the
// palette and the pixels, each array after its length. Replaces any file of that name only when
// the new one is complete. Throws Platform::FileError when the disk fails.
void SaveImageRecord(const std::string& fileName, const ImageData& image,
                     Platform::FileSystem& files);

// Replaces `image` by the record in `fileName`. Throws Platform::FileError when the disk fails
// and BadRecordFile for a file SaveImageRecord did not write, a cut one, or sizes that break the
// record's invariant; `image` is then unchanged, and nothing is allocated before the sizes have
// been checked against the file's.
void LoadImageRecord(const std::string& fileName, ImageData& image, Platform::FileSystem& files);

} // namespace Image

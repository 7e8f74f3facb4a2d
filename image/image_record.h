#pragma once

#include <string>

#include "image/image_data.h"
#include "platform/file_system.h"
#include "platform/result.h"

namespace Image {

// Writes the whole record to `fileName`: a tag and a version, Width, Height, BitCount, the
// palette and the pixels, each array after its length. Replaces any file of that name only when
// the new one is complete. Fails with the disk's failure.
Platform::Result<void> SaveImageRecord(const std::string& fileName, const ImageData& image,
                                       Platform::FileSystem& files);

// Replaces `image` by the record in `fileName`. Fails with the disk's failure, or as Damaged for
// a file SaveImageRecord did not write, a cut one, or sizes that break the record's invariant;
// `image` is then unchanged, and nothing is allocated before the sizes have been checked against
// the file's.
Platform::Result<void> LoadImageRecord(const std::string& fileName, ImageData& image,
                                       Platform::FileSystem& files);

} // namespace Image

// Arbitrary bytes as a BMP file: the header probe and the reader must neither crash nor read or
// write outside their buffers, and whatever the reader accepts must be a whole record that the
// writer turns into a file the reader gives back unchanged. The bytes are all there, so no step
// may fail: a failure of the disk through RunStraight ends the run as a finding.
#include <cstdlib>

#include "image/bitmap_header.h"
#include "image/bmp_file.h"
#include "tests/fakes/memory_file_system.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fakes::MemoryFileSystem files;
    files.Put("in.bmp", std::vector<std::uint8_t>(data, data + size));

    Image::ReadBitmapHeader("in.bmp", files);
    Image::ImageData image;
    const auto result = Image::ReadBitmap("in.bmp", image, files, Platform::RunStraight);
    if (!result) {
        const auto kind = result.Error().What;
        if (kind == Platform::Failure::Kind::Disk || kind == Platform::Failure::Kind::Cancelled ||
            result.Error().Reason.empty() || !(image == Image::ImageData{}))
            std::abort();
        return 0;
    }

    const std::size_t stride = Image::RowStride(image, image.BitCount);
    if (image.Pixels.size() != stride * image.Height ||
        image.Palette.size() != (image.BitCount == 8 ? 256u : 0u))
        std::abort();
    if (!Image::WriteBitmap("out.bmp", image, files))
        std::abort();
    Image::ImageData back;
    if (!Image::ReadBitmap("out.bmp", back, files, Platform::RunStraight) || !(back == image))
        std::abort();
    return 0;
}

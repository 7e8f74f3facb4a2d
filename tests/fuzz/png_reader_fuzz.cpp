// Arbitrary bytes as a PNG file: the header probe and the reader must neither crash nor read or
// write outside their buffers, and whatever the decoder accepts must be a whole record, no larger
// than the reader's limit, that the BMP writer turns into a file read back unchanged. The bytes
// are decoded once without the checksum tests too, so that the bytes the fuzzer changes reach
// the decoder instead of stopping at a CRC.
#include <cstdlib>

#include "image/bitmap_header.h"
#include "image/bmp_file.h"
#include "image/png_file.h"
#include "tests/fakes/memory_file_system.h"

namespace {

template<typename T> std::optional<Platform::Failure> FailureOf(const Platform::Result<T>& result)
{
    if (result)
        return std::nullopt;
    return result.Error();
}

void CheckRecord(const std::optional<Platform::Failure>& refused, const Image::ImageData& image)
{
    if (refused) {
        if (refused->Reason.empty() || !(image == Image::ImageData{}))
            std::abort();
        return;
    }
    const std::size_t stride = Image::RowStride(image, image.BitCount);
    if (image.Pixels.size() != stride * image.Height ||
        image.Palette.size() != (image.BitCount == 8 ? 256u : 0u) ||
        image.Pixels.size() > Image::MaxPictureBytes)
        std::abort();
    Fakes::MemoryFileSystem files;
    if (!Image::WriteBitmap("out.bmp", image, files))
        std::abort();
    Image::ImageData back;
    if (!Image::ReadBitmap("out.bmp", back, files, Platform::RunStraight) || !(back == image))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    // Every input is a PNG: the signature goes in front unless it is there.
    if (!Image::HasPngSignature(data, size)) {
        const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        bytes.insert(bytes.begin(), signature, signature + sizeof signature);
    }

    Image::ImageData unchecked;
    CheckRecord(FailureOf(Image::DecodePng(bytes, unchecked, Image::Checksums::Ignored)),
                unchecked);

    Fakes::MemoryFileSystem files;
    files.Put("in.png", bytes);
    Image::ReadBitmapHeader("in.png", files);
    Image::ImageData image;
    const auto result = Image::ReadBitmap("in.png", image, files, Platform::RunStraight);
    // The bytes are all there: only the file's own faults may refuse it.
    if (!result && (result.Error().What == Platform::Failure::Kind::Disk ||
                    result.Error().What == Platform::Failure::Kind::Cancelled))
        std::abort();
    CheckRecord(FailureOf(result), image);
    return 0;
}

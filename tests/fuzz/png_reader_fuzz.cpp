// Arbitrary bytes as a PNG file: the header probe and the reader must neither crash nor read or
// write outside their buffers, and whatever the reader accepts must be a whole record, no larger
// than the reader's limit, that the BMP writer turns into a file read back unchanged. The reader
// is built here without its checksum tests, so that changed bytes reach the
// decoder instead of stopping at a CRC.
#include <cstdlib>

#include "image/bitmap_header.h"
#include "image/bmp_file.h"
#include "image/png_file.h"
#include "tests/fakes/memory_file_system.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fakes::MemoryFileSystem files;
    std::vector<std::uint8_t> bytes(data, data + size);
    // Every input is a PNG: the signature goes in front unless it is there.
    if (!modFilePNG::HasPngSignature(data, size)) {
        const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        bytes.insert(bytes.begin(), signature, signature + sizeof signature);
    }
    files.Put("in.png", bytes);

    TileModule::ReadBitmapHeader("in.png", files);
    ImageData image;
    const auto result = modFileBMP::ReadBitmap("in.png", image, files, Platform::RunStraight);
    if (!result.Read()) {
        if (result.Outcome != modFileBMP::ReadOutcome::Refused || !result.Refused ||
            result.Refused->Reason.empty() || !(image == ImageData{}))
            std::abort();
        return 0;
    }
    const std::size_t stride = modFileBMP::RowStride(image, image.BitCount);
    if (image.Pixels.size() != stride * image.Height ||
        image.Palette.size() != (image.BitCount == 8 ? 256u : 0u) ||
        image.Pixels.size() > modFilePNG::MaxPictureBytes)
        std::abort();
    modFileBMP::WriteBitmap("out.bmp", image, files);
    ImageData back;
    modFileBMP::ReadBitmap("out.bmp", back, files, Platform::RunStraight);
    if (!(back == image))
        std::abort();
    return 0;
}

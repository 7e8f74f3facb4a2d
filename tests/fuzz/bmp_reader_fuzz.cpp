// Arbitrary bytes as a BMP file: the header probe and the reader must neither crash nor read or
// write outside their buffers, and whatever the reader accepts must be a whole record that the
// writer turns into a file the reader gives back unchanged.
#include <cstdlib>

#include "image/bitmap_header.h"
#include "image/bmp_file.h"
#include "image/image_effects.h"
#include "tests/fakes/memory_file_system.h"
#include "tests/fakes/scripted_user_interface.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fakes::MemoryFileSystem files;
    files.Put("in.bmp", std::vector<std::uint8_t>(data, data + size));
    Fakes::ScriptedUserInterface ui;

    TileModule::ReadBitmapHeader("in.bmp", files);
    ImageData image;
    modFileBMP::ReadBitmap("in.bmp", image, files, ui);
    if (image.BitCount == 0)
        return 0;

    const std::size_t stride = modFileBMP::RowStride(image, image.BitCount);
    if (image.Pixels.size() != stride * image.Height ||
        image.Palette.size() != (image.BitCount == 8 ? 256u : 0u) || !ui.Shown.empty())
        std::abort();
    ImageData flipped = image;
    modImageEffects::FlipVertical(flipped);
    modFileBMP::WriteBitmap("out.bmp", flipped, files);
    ImageData back;
    modFileBMP::ReadBitmap("out.bmp", back, files, ui);
    if (!(back == image))
        std::abort();
    return 0;
}

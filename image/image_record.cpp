/*
 * Stores a picture record in a file and reads it back. Both directions share a fixed header of 27
 * bytes, followed by the palette entries and then the pixels, so an offset changed on one side
 * must change on the other too. Loading goes in stages: tag, version, plausible sizes, exact file
 * length, and only then the two arrays.
 */
#include "image/image_record.h"

#include <cstring>

#include "image/bmp_file.h"
#include "image/byte_order.h"

namespace Image {

namespace {

// Eight characters without a closing zero, so it is copied and compared by length, not as a
// string.
constexpr char kTag[8] = {'Q', 'V', 'R', 'E', 'C', 'O', 'R', 'D'};
constexpr std::uint16_t kVersion = 1;
// Tag, version, Width, Height, BitCount, palette entries, pixel bytes.
constexpr std::size_t kHeaderSize = 8 + 2 + 4 + 4 + 1 + 4 + 4;

} // namespace

Platform::Result<void> SaveImageRecord(const std::string& fileName, const ImageData& image,
                                       Platform::FileSystem& files)
{
    // Filled field by field at fixed offsets (0, 8, 10, 14, 18, 19, 23), which keeps struct
    // padding and host byte order out of the file.
    std::uint8_t header[kHeaderSize];
    std::memcpy(header, kTag, 8);
    PutU16(header + 8, kVersion);
    PutU32(header + 10, static_cast<std::uint32_t>(image.Width));
    PutU32(header + 14, static_cast<std::uint32_t>(image.Height));
    header[18] = image.BitCount;
    PutU32(header + 19, static_cast<std::uint32_t>(image.Palette.size()));
    PutU32(header + 23, static_cast<std::uint32_t>(image.Pixels.size()));
    return Platform::Attempt([&] {
        auto out = files.CreateReplacing(fileName);
        out->Write(header, sizeof header);
        if (!image.Palette.empty())
            out->Write(image.Palette.data(), image.Palette.size() * sizeof(PaletteEntry));
        if (!image.Pixels.empty())
            out->Write(image.Pixels.data(), image.Pixels.size());
        // Must stay the last step, after every array is written, as it is what completes the
        // replacement.
        out->Commit();
    });
}

Platform::Result<void> LoadImageRecord(const std::string& fileName, ImageData& image,
                                       Platform::FileSystem& files)
{
    const auto bad = [&](std::string reason) {
        return Platform::Failure(Platform::Failure::Kind::Damaged, std::move(reason), fileName);
    };
    return Platform::Attempt([&]() -> Platform::Result<void> {
        auto file = files.OpenForReading(fileName);
        std::uint8_t header[kHeaderSize] = {};
        if (file->Size() < kHeaderSize || file->ReadUpTo(0, header, kHeaderSize) != kHeaderSize ||
            std::memcmp(header, kTag, 8) != 0)
            return bad("it is not an image record file");
        if (GetU16(header + 8) != kVersion)
            return bad("it is an image record of an unknown version");
        // Filled separately from `image`, which is assigned only after the last read. OwnIndices
        // is not in the file, so it is false in a loaded record.
        ImageData record;
        record.Width = GetI32(header + 10);
        record.Height = GetI32(header + 14);
        record.BitCount = header[18];
        // Held in 64 bits so that the length sum below cannot wrap.
        const std::uint64_t entries = GetU32(header + 19);
        const std::uint64_t pixels = GetU32(header + 23);
        const bool empty = record.BitCount == 0 && record.Width == 0 && record.Height == 0 &&
                           entries == 0 && pixels == 0;
        const bool picture =
            (record.BitCount == 8 || record.BitCount == 24) && record.Width > 0 &&
            record.Height > 0 &&
            // A 24-bit copy made for the tile grid carries 256 empty entries; a read one none.
            (entries == PaletteEntries || (record.BitCount == 24 && entries == 0)) &&
            pixels ==
                std::uint64_t(RowStride(record, record.BitCount)) * std::uint64_t(record.Height);
        if (!empty && !picture)
            return bad("it holds sizes that do not make a picture");
        // With 256 entries and 1000 pixel bytes the file must have 27 + 1024 + 1000 = 2051 bytes.
        // Passing this test bounds both resizes below by the real file size.
        if (file->Size() != kHeaderSize + entries * sizeof(PaletteEntry) + pixels)
            return bad("it is cut short or has bytes to spare");
        record.Palette.resize(entries);
        record.Pixels.resize(pixels);
        if (entries > 0)
            file->ReadExactly(kHeaderSize, record.Palette.data(), entries * sizeof(PaletteEntry));
        if (pixels > 0)
            file->ReadExactly(kHeaderSize + entries * sizeof(PaletteEntry), record.Pixels.data(),
                              pixels);
        file->Close();
        image = std::move(record);
        return {};
    });
}

} // namespace Image

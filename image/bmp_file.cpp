#include "image/bmp_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>

#include "image/bmp_layout.h"
#include "image/byte_order.h"
#include "image/png_file.h"

namespace Image {

using Platform::Failure;
using Platform::Result;

namespace {

constexpr std::uint32_t PelsPerMeter72Dpi = 2835;

// Rows placed per scattered read or gathered per write: bounds the list of places whatever the
// picture's height, so a tall picture costs no memory per row beyond its own bytes.
constexpr std::int32_t RowsPerCall = 512;

// Reads the file's rows straight into their places in the record: bottom-up files fill it from
// its last row, the kernel placing each row, so no row is moved twice and a read cut short leaves
// what it read where it belongs. Only the picture's bytes land in the record; the file's row
// padding is read into a scratch row, so the record's padding stays 0.
void ReadRows(Platform::InputFile& file, const BmpLayout& layout, ImageData& record)
{
    const std::size_t stride = static_cast<std::size_t>(layout.Stride);
    const std::size_t used = static_cast<std::size_t>(layout.Width) * layout.BitCount / 8;
    if (used == stride && layout.TopDown) {
        // Rows without padding, stored top-down: the file's block is the record's.
        file.ReadExactly(layout.PixelOffset, record.Pixels.data(), record.Pixels.size());
        return;
    }
    std::vector<std::uint8_t> padding(stride - used);
    std::vector<Platform::InputFile::Block> places;
    for (std::int32_t first = 0; first < layout.Height; first += RowsPerCall) {
        const std::int32_t last = std::min(layout.Height, first + RowsPerCall);
        places.clear();
        for (std::int32_t k = first; k < last; ++k) {
            const std::int32_t row = layout.TopDown ? k : layout.Height - 1 - k;
            places.push_back({record.Pixels.data() + row * stride, used});
            if (!padding.empty())
                places.push_back({padding.data(), padding.size()});
        }
        file.ReadBlocksExactly(layout.PixelOffset + first * stride, places);
    }
}

// The rest of a read whose first bytes are a PNG's: the whole file is read in one step and
// decoded in memory, where libspng checks it.
Result<PictureRead> ReadPngFile(const std::string& fileName, Platform::InputFile& file,
                                std::uint64_t fileSize, ImageData& image,
                                const Platform::StepRunner& run)
{
    if (fileSize > MaxFileBytes) {
        (void)run([&] { file.Close(); });
        return Failure(Failure::Kind::UnsupportedFormat,
                       "a PNG file of " + std::to_string(fileSize >> 20) +
                           " MB is larger than this program reads",
                       fileName);
    }
    std::vector<std::uint8_t> bytes;
    Result<void> read = run([&] { bytes.resize(fileSize); });
    // Compressed bytes with a gap in them give no picture at all.
    if (read)
        read = run([&] { file.ReadExactly(0, bytes.data(), bytes.size()); });
    (void)run([&] { file.Close(); });
    TRY(std::move(read));
    ImageData record;
    std::uint32_t entries = 0;
    if (Result<void> decoded =
            run([&] { return DecodePng(bytes, record, Checksums::Checked, &entries); });
        !decoded) {
        Failure failure = decoded.ReleaseError();
        failure.Path = fileName;
        return failure;
    }
    image = std::move(record);
    return PictureRead{fileSize, entries, true};
}

} // namespace

std::int32_t RowStride(const ImageData& image, int bitCount)
{
    if (bitCount != 8 && bitCount != 24)
        return 0;
    const std::int64_t bytes = std::int64_t{image.Width} * (bitCount / 8);
    return static_cast<std::int32_t>((bytes + 3) & ~std::int64_t{3});
}

Result<PictureRead> ReadBitmap(const std::string& fileName, ImageData& image,
                               Platform::FileSystem& files, const Platform::StepRunner& run)
{
    std::unique_ptr<Platform::InputFile> file;
    TRY(run([&] { file = files.OpenForReading(fileName); }));

    // The file's size when opened tells a damaged file (refused) from one that shrinks while it
    // is read (a disk failure, put to the user).
    const std::uint64_t fileSize = file->Size();
    std::array<std::uint8_t, HeadersSize> headers{};
    const std::size_t fileHeaderBytes = std::min<std::uint64_t>(FileHeaderSize, fileSize);
    const std::size_t infoHeaderBytes =
        std::min<std::uint64_t>(InfoHeaderSize, fileSize - fileHeaderBytes);
    // Whether every step ran; a step the user passed over leaves its bytes 0. A cancel ends the
    // read, and so does a failure nobody was told of (a read without a dialog), which would
    // otherwise pass for a fault of the file.
    bool whole = true;
    const auto step = [&](auto&& work) -> Result<void> {
        Result<void> ran = run(work);
        if (!ran && (ran.Error().What == Failure::Kind::Cancelled || !ran.Error().Told)) {
            (void)Platform::Attempt([&] { file->Close(); });
            return ran;
        }
        whole &= ran.Ok();
        return {};
    };
    TRY(step([&] { file->ReadExactly(0, headers.data(), fileHeaderBytes); }));
    if (HasPngSignature(headers.data(), fileHeaderBytes))
        return ReadPngFile(fileName, *file, fileSize, image, run);
    TRY(step(
        [&] { file->ReadExactly(FileHeaderSize, &headers[FileHeaderSize], infoHeaderBytes); }));

    Result<BmpLayout> checked =
        CheckBmpLayout(headers.data(), fileHeaderBytes + infoHeaderBytes, fileSize);
    if (!checked) {
        (void)run([&] { file->Close(); });
        Failure failure = checked.ReleaseError();
        failure.Path = fileName;
        return failure;
    }
    const BmpLayout& layout = checked.Value();

    std::vector<std::uint8_t> palette(std::size_t{layout.PaletteEntries} * sizeof(PaletteEntry));
    if (!palette.empty())
        TRY(step([&] { file->ReadExactly(layout.PaletteOffset, palette.data(), palette.size()); }));

    ImageData record;
    record.Width = layout.Width;
    record.Height = layout.Height;
    record.BitCount = static_cast<std::uint8_t>(layout.BitCount);
    // Without room for the picture there is nothing sound to put in `image`.
    if (Result<void> room = run([&] { record.Pixels.assign(layout.PixelBytes, 0); }); !room) {
        (void)run([&] { file->Close(); });
        return room.ReleaseError();
    }
    // Each attempt starts from blank rows: a retry after a read cut short must not leave rows
    // of the earlier attempt behind, and bytes never read stay 0.
    bool blank = true;
    TRY(step([&] {
        if (!std::exchange(blank, false))
            std::fill(record.Pixels.begin(), record.Pixels.end(), std::uint8_t{0});
        ReadRows(*file, layout, record);
    }));
    (void)run([&] { file->Close(); });

    if (layout.BitCount == 8) {
        record.Palette.assign(PaletteEntries, PaletteEntry{});
        std::memcpy(record.Palette.data(), palette.data(), palette.size());
    }
    image = std::move(record);
    return PictureRead{fileSize, layout.PaletteEntries, whole};
}

Failure MissingParts(const std::string& fileName)
{
    return Failure(Failure::Kind::Incomplete,
                   "a failure of the disk was passed over while it was read, so some of the "
                   "picture is missing",
                   fileName);
}

bool FitsBmpFile(std::int64_t width, std::int64_t height, int bitCount)
{
    if (width <= 0 || height <= 0 || (bitCount != 8 && bitCount != 24))
        return false;
    const std::uint64_t stride = (std::uint64_t(width) * (bitCount / 8) + 3) & ~std::uint64_t{3};
    const std::uint64_t head = HeadersSize + (bitCount == 8 ? PaletteEntries * 4 : 0);
    const std::uint64_t limit = std::numeric_limits<std::uint32_t>::max();
    return width <= std::numeric_limits<std::int32_t>::max() &&
           height <= std::numeric_limits<std::int32_t>::max() &&
           stride <= (limit - head) / std::uint64_t(height);
}

namespace {

// Writes `image` into a new file for `fileName`, committed, as WriteBitmap describes; gives the
// file, which a held one needs to take its name later.
std::unique_ptr<Platform::OutputFile> WrittenBitmap(const std::string& fileName,
                                                    const ImageData& image,
                                                    Platform::FileSystem& files,
                                                    Platform::Durability durability)
{
    const std::int32_t stride = RowStride(image, image.BitCount);
    const bool indexed = image.BitCount == 8;
    if (stride == 0 || image.Height < 0 ||
        image.Pixels.size() != std::uint64_t(stride) * std::uint64_t(image.Height) ||
        (indexed && image.Palette.size() != PaletteEntries))
        throw std::invalid_argument("WriteBitmap: the record does not hold a whole picture");
    const std::uint32_t clrUsed = indexed ? PaletteEntries : 0;
    const std::uint64_t offBits = HeadersSize + std::uint64_t{clrUsed} * 4;
    if (offBits + image.Pixels.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::invalid_argument("WriteBitmap: the picture is too large for a BMP file");
    const auto sizeImage = static_cast<std::uint32_t>(image.Pixels.size());

    // Headers and palette go out in one write, the pixel block in another.
    std::vector<std::uint8_t> head(offBits, 0);
    PutU16(&head[Field::bfType], 0x4D42);
    PutU32(&head[Field::bfSize], static_cast<std::uint32_t>(offBits + sizeImage));
    PutU32(&head[Field::bfOffBits], static_cast<std::uint32_t>(offBits));
    PutU32(&head[Field::biSize], InfoHeaderSize);
    PutU32(&head[Field::biWidth], static_cast<std::uint32_t>(image.Width));
    PutU32(&head[Field::biHeight], static_cast<std::uint32_t>(image.Height));
    PutU16(&head[Field::biPlanes], 1);
    PutU16(&head[Field::biBitCount], image.BitCount);
    PutU32(&head[Field::biSizeImage], sizeImage);
    PutU32(&head[Field::biXPelsPerMeter], PelsPerMeter72Dpi);
    PutU32(&head[Field::biYPelsPerMeter], PelsPerMeter72Dpi);
    PutU32(&head[Field::biClrUsed], clrUsed);
    if (indexed)
        std::memcpy(&head[HeadersSize], image.Palette.data(),
                    PaletteEntries * sizeof(PaletteEntry));

    // The file holds the rows bottom-up: gathered from the record's last row to its first, as
    // the reader scatters them, a bounded number of rows per write.
    auto out = files.CreateReplacing(fileName, durability);
    out->Write(head.data(), head.size());
    std::vector<Platform::OutputFile::Piece> rows;
    rows.reserve(std::size_t(std::min(image.Height, RowsPerCall)));
    for (std::int32_t first = image.Height - 1; first >= 0; first -= RowsPerCall) {
        rows.clear();
        for (std::int32_t y = first; y >= 0 && y > first - RowsPerCall; --y)
            rows.push_back(
                {&image.Pixels[std::size_t(y) * std::size_t(stride)], std::size_t(stride)});
        out->WritePieces(rows);
    }
    out->Commit();
    return out;
}

std::unique_ptr<Platform::OutputFile> WrittenPicture(const std::string& fileName,
                                                     const ImageData& image,
                                                     Platform::FileSystem& files,
                                                     Platform::Durability durability)
{
    if (!NamesPng(fileName))
        return WrittenBitmap(fileName, image, files, durability);
    const std::vector<std::uint8_t> png = EncodePng(image);
    auto out = files.CreateReplacing(fileName, durability);
    out->Write(png.data(), png.size());
    out->Commit();
    return out;
}

} // namespace

Result<void> WriteBitmap(const std::string& fileName, const ImageData& image,
                         Platform::FileSystem& files, Platform::Durability durability)
{
    return Platform::Attempt([&] { WrittenBitmap(fileName, image, files, durability); });
}

Result<void> WritePicture(const std::string& fileName, const ImageData& image,
                          Platform::FileSystem& files, Platform::Durability durability)
{
    return Platform::Attempt([&] { WrittenPicture(fileName, image, files, durability); });
}

Result<std::unique_ptr<Platform::OutputFile>>
WriteHeldPicture(const std::string& fileName, const ImageData& image, Platform::FileSystem& files)
{
    return Platform::Attempt(
        [&] { return WrittenPicture(fileName, image, files, Platform::Durability::Held); });
}

} // namespace Image

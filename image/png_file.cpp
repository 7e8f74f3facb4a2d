#include "image/png_file.h"

#include <spng.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "image/bmp_file.h"
#include "image/colour.h"

namespace modFilePNG {

namespace {

constexpr std::array<std::uint8_t, SignatureSize> Signature = {0x89, 'P',  'N',  'G',
                                                               '\r', '\n', 0x1A, '\n'};

// Deflate never inflates more than 1032 bytes from one: a header promising more than that from
// the whole file belongs to a file cut short, and is refused before anything is allocated.
constexpr std::uint64_t MaxInflation = 1032;

// What ancillary chunks (texts, profiles) may hold beyond the file's own size once inflated.
constexpr std::size_t ChunkCacheAllowance = std::size_t{1} << 20;

enum ColourType { Grey = 0, TrueColour = 2, Indexed = 3, GreyAlpha = 4, TrueColourAlpha = 6 };

std::uint32_t GetU32BigEndian(const std::uint8_t* at)
{
    return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 |
           at[3];
}

Refusal DamagedBecause(const std::string& reason)
{
    return Refusal{Refusal::Kind::Damaged, reason};
}

struct ContextFree
{
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextFree>;

// Why libspng stopped. Exceeding its limits is its way to say that a compressed chunk inflates
// far beyond the file, or that there are too many chunks.
std::optional<Refusal> RefusalOf(int error)
{
    if (error == SPNG_OK)
        return std::nullopt;
    if (error == SPNG_EMEM)
        throw std::bad_alloc();
    if (error == SPNG_IO_EOF || error == SPNG_EOF)
        return DamagedBecause("the file ends before its picture does");
    if (error == SPNG_ECHUNK_LIMITS)
        return DamagedBecause("its chunks hold more than a picture's file may");
    return DamagedBecause(std::string("the PNG data is broken (") + spng_strerror(error) + ")");
}

struct Decoded
{
    ImageData Record;
    std::vector<bool> Transparent; // one per pixel, when the PNG says how opaque they are
    std::array<std::uint8_t, 256> EntryAlpha{};
    std::uint32_t Entries = 0; // palette entries the PNG gives
};

// The columns of a decoded row that hold pixels: every one, or in an interlaced picture those of
// the pass it belongs to.
struct Columns
{
    std::uint32_t First = 0;
    std::uint32_t Step = 1;
};

// A decoded row's pixels into the record's row `y`: indices unpacked from `depth` bits, or
// colours turned from RGBA into the record's blue, green, red.
struct RowConverter
{
    const spng_ihdr& Header;
    Decoded& Out;
    bool Wide; // 16 bits per sample

    std::optional<Refusal> operator()(const std::uint8_t* row, std::uint32_t y,
                                      Columns columns) const
    {
        ImageData& record = Out.Record;
        const std::size_t stride = modFileBMP::RowStride(record, record.BitCount);
        std::uint8_t* target = record.Pixels.data() + std::size_t(y) * stride;
        const std::size_t first = std::size_t(y) * Header.width;
        // A pixel is opaque, fully transparent, or refused.
        auto opacity = [&](std::uint32_t x, unsigned alpha,
                           unsigned opaque) -> std::optional<Refusal> {
            if (alpha == 0)
                Out.Transparent[first + x] = true;
            else if (alpha != opaque)
                return Refusal{Refusal::Kind::PartlyTransparent,
                               "its pixel at " + std::to_string(x) + ", " + std::to_string(y) +
                                   " is partly transparent; a tile's pixels are opaque, or fully "
                                   "transparent for the key colour"};
            return std::nullopt;
        };
        if (Header.color_type == Indexed) {
            const unsigned depth = Header.bit_depth;
            const unsigned mask = (1u << depth) - 1;
            for (std::uint32_t x = columns.First; x < Header.width; x += columns.Step) {
                const std::size_t bit = std::size_t(x) * depth;
                const unsigned index = (row[bit / 8] >> (8 - depth - bit % 8)) & mask;
                if (index >= Out.Entries)
                    return DamagedBecause("a pixel names entry " + std::to_string(index) +
                                          " of its palette, which has " +
                                          std::to_string(Out.Entries));
                target[x] = std::uint8_t(index);
                if (!Out.Transparent.empty())
                    if (auto why = opacity(x, Out.EntryAlpha[index], 255))
                        return why;
            }
            return std::nullopt;
        }
        for (std::uint32_t x = columns.First; x < Header.width; x += columns.Step) {
            unsigned rgba[4];
            for (int c = 0; c < 4; ++c) {
                if (Wide) {
                    std::uint16_t sample;
                    std::memcpy(&sample, row + (std::size_t(x) * 4 + c) * 2, 2);
                    rgba[c] = c == 3 ? sample : sample >> 8u;
                } else {
                    rgba[c] = row[std::size_t(x) * 4 + c];
                }
            }
            target[3 * x] = std::uint8_t(rgba[2]);
            target[3 * x + 1] = std::uint8_t(rgba[1]);
            target[3 * x + 2] = std::uint8_t(rgba[0]);
            if (!Out.Transparent.empty())
                if (auto why = opacity(x, rgba[3], Wide ? 0xFFFF : 0xFF))
                    return why;
        }
        return std::nullopt;
    }
};

// Gives every transparent pixel the key colour, the top-left pixel's. When that pixel is itself
// transparent, its colour must be one no opaque pixel has, or the key-colour rule would make
// those pixels transparent too: a free colour is chosen for it when needed.
void MarkTransparentPixels(Decoded& decoded)
{
    ImageData& record = decoded.Record;
    const std::vector<bool>& transparent = decoded.Transparent;
    const std::size_t width = std::size_t(record.Width);
    const std::size_t stride = modFileBMP::RowStride(record, record.BitCount);
    const bool indexed = record.BitCount == 8;
    const bool keyTransparent = transparent[0];

    if (indexed) {
        const std::uint8_t key = record.Pixels[0];
        if (keyTransparent) {
            std::array<bool, 256> opaqueEntries{};
            for (std::size_t y = 0; y < std::size_t(record.Height); ++y)
                for (std::size_t x = 0; x < width; ++x)
                    if (!transparent[y * width + x])
                        opaqueEntries[record.Pixels[y * stride + x]] = true;
            bool taken = false;
            for (std::size_t i = 0; i < opaqueEntries.size(); ++i)
                taken |= opaqueEntries[i] && Colour::FromQuad(record.Palette[i]) ==
                                                 Colour::FromQuad(record.Palette[key]);
            if (taken) {
                // A transparent entry's colour means nothing: take one no entry holds.
                std::vector<std::int32_t> all;
                for (const RGBQUAD& entry : record.Palette)
                    all.push_back(Colour::FromQuad(entry).Value());
                std::sort(all.begin(), all.end());
                std::int32_t free = 0xFF00FF;
                while (std::binary_search(all.begin(), all.end(), free))
                    free = (free + 1) & 0xFFFFFF;
                record.Palette[key] = Colour::FromValue(free).Quad();
            }
        }
        for (std::size_t y = 0; y < std::size_t(record.Height); ++y)
            for (std::size_t x = 0; x < width; ++x)
                if (transparent[y * width + x])
                    record.Pixels[y * stride + x] = key;
        return;
    }

    auto colourAt = [&](std::size_t y, std::size_t x) {
        return Colour::FromBgr(&record.Pixels[y * stride + 3 * x]).Value();
    };
    std::int32_t key = colourAt(0, 0);
    if (keyTransparent) {
        std::vector<bool> used(std::size_t{1} << 24);
        for (std::size_t y = 0; y < std::size_t(record.Height); ++y)
            for (std::size_t x = 0; x < width; ++x)
                if (!transparent[y * width + x])
                    used[colourAt(y, x)] = true;
        if (used[key]) {
            // A picture of every colour has none free: its holes then keep the top-left's.
            std::int32_t free = 0xFF00FF;
            for (std::int32_t tried = 0; used[free] && tried < (1 << 24); ++tried)
                free = (free + 1) & 0xFFFFFF;
            if (!used[free])
                key = free;
        }
    }
    const Colour fill = Colour::FromValue(key);
    for (std::size_t y = 0; y < std::size_t(record.Height); ++y)
        for (std::size_t x = 0; x < width; ++x)
            if (transparent[y * width + x]) {
                std::uint8_t* p = &record.Pixels[y * stride + 3 * x];
                p[0] = fill.Blue;
                p[1] = fill.Green;
                p[2] = fill.Red;
            }
}

} // namespace

bool HasPngSignature(const std::uint8_t* bytes, std::size_t count)
{
    return count >= SignatureSize && std::equal(Signature.begin(), Signature.end(), bytes);
}

std::optional<PngHeader> ParsePngHeader(const std::uint8_t* bytes, std::size_t count)
{
    // The signature, then the IHDR chunk: its length (13), its type, then its fields.
    constexpr std::size_t HeaderEnd = SignatureSize + 8 + 13;
    if (count < HeaderEnd || !HasPngSignature(bytes, count) ||
        GetU32BigEndian(bytes + SignatureSize) != 13 ||
        std::memcmp(bytes + SignatureSize + 4, "IHDR", 4) != 0)
        return std::nullopt;
    const std::uint8_t* fields = bytes + SignatureSize + 8;
    PngHeader header;
    header.Width = GetU32BigEndian(fields);
    header.Height = GetU32BigEndian(fields + 4);
    header.BitDepth = fields[8];
    header.ColourType = fields[9];
    return header;
}

bool PngHeader::Valid() const
{
    const int depth = BitDepth;
    switch (ColourType) {
    case Grey:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case Indexed:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case TrueColour:
    case GreyAlpha:
    case TrueColourAlpha:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

const char* ColourTypeName(int colourType)
{
    switch (colourType) {
    case Grey:
        return "grey";
    case TrueColour:
        return "true colour";
    case Indexed:
        return "indexed";
    case GreyAlpha:
        return "grey with alpha";
    case TrueColourAlpha:
        return "true colour with alpha";
    default:
        return "unknown colour type";
    }
}

std::optional<Refusal> DecodePng(const std::vector<std::uint8_t>& bytes, ImageData& image,
                                 Checksums checksums)
{
    const bool checked = checksums == Checksums::Checked;
    Context ctx(spng_ctx_new(checked ? 0 : SPNG_CTX_IGNORE_ADLER32));
    if (!ctx)
        throw std::bad_alloc();
    // A damaged file is refused, whichever chunk the damage is in.
    if (checked)
        spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR);
    else
        spng_set_crc_action(ctx.get(), SPNG_CRC_USE, SPNG_CRC_USE);
    // No chunk is longer than the file; what is kept of texts and profiles, inflated, stays
    // within the file's size and a little more.
    spng_set_chunk_limits(ctx.get(), bytes.size(), bytes.size() + ChunkCacheAllowance);
    spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());

    spng_ihdr header{};
    if (auto why = RefusalOf(spng_get_ihdr(ctx.get(), &header)))
        return why;

    Decoded decoded;
    ImageData& record = decoded.Record;
    record.Width = std::int32_t(header.width);
    record.Height = std::int32_t(header.height);
    record.BitCount = header.color_type == Indexed ? 8 : 24;
    const std::uint64_t channels = header.color_type == TrueColour        ? 3
                                   : header.color_type == GreyAlpha       ? 2
                                   : header.color_type == TrueColourAlpha ? 4
                                                                          : 1;
    const std::uint64_t rawBytes =
        (header.width * channels * header.bit_depth + 7) / 8 * std::uint64_t{header.height};
    if (rawBytes / MaxInflation > bytes.size())
        return DamagedBecause("the file is too short for the picture its header gives");
    const std::uint64_t recordBytes =
        std::uint64_t(modFileBMP::RowStride(record, record.BitCount)) * header.height;
    if (!modFileBMP::FitsBmpFile(header.width, header.height, record.BitCount) ||
        recordBytes > MaxPictureBytes)
        return Refusal{Refusal::Kind::UnsupportedFormat,
                       "a PNG picture of " + std::to_string(header.width) + " x " +
                           std::to_string(header.height) + " is larger than this program reads"};

    const bool wide = header.bit_depth == 16;
    const int format = header.color_type == Indexed ? SPNG_FMT_PNG
                       : wide                       ? SPNG_FMT_RGBA16
                                                    : SPNG_FMT_RGBA8;
    std::size_t decodedBytes = 0;
    if (auto why = RefusalOf(spng_decoded_image_size(ctx.get(), format, &decodedBytes)))
        return why;
    // Only one decoded row is held at a time.
    const std::size_t rowBytes = decodedBytes / header.height;
    if (rowBytes > MaxPictureBytes)
        return Refusal{Refusal::Kind::UnsupportedFormat,
                       "a PNG picture of " + std::to_string(header.width) +
                           " pixels across is larger than this program reads"};

    if (header.color_type == Indexed) {
        spng_plte palette{};
        if (auto why = RefusalOf(spng_get_plte(ctx.get(), &palette)))
            return why;
        decoded.Entries = palette.n_entries;
        record.Palette.assign(PaletteEntries, RGBQUAD{});
        for (std::uint32_t i = 0; i < palette.n_entries && i < 256; ++i)
            record.Palette[i] = RGBQUAD{palette.entries[i].blue, palette.entries[i].green,
                                        palette.entries[i].red, 0};
        decoded.EntryAlpha.fill(255);
    }
    spng_trns transparency{};
    const bool hasTransparency = spng_get_trns(ctx.get(), &transparency) == SPNG_OK;
    if (hasTransparency && header.color_type == Indexed)
        for (std::uint32_t i = 0; i < transparency.n_type3_entries && i < 256; ++i)
            decoded.EntryAlpha[i] = transparency.type3_alpha[i];
    const bool alpha =
        hasTransparency || header.color_type == GreyAlpha || header.color_type == TrueColourAlpha;

    record.Pixels.assign(recordBytes, 0);
    if (alpha)
        decoded.Transparent.assign(std::size_t(header.width) * header.height, false);

    if (auto why = RefusalOf(spng_decode_image(ctx.get(), nullptr, 0, format,
                                               header.color_type == Indexed
                                                   ? SPNG_DECODE_PROGRESSIVE
                                                   : SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE)))
        return why;
    // Each row is converted as it is decoded, from one row's room. An interlaced picture comes
    // in seven passes over its rows, each filling every Step-th column from First.
    constexpr Columns Adam7[] = {{0, 8}, {4, 8}, {0, 4}, {2, 4}, {0, 2}, {1, 2}, {0, 1}};
    const bool interlaced = header.interlace_method != 0;
    std::vector<std::uint8_t> row(rowBytes);
    const RowConverter convert{header, decoded, wide};
    int error = SPNG_OK;
    do {
        spng_row_info info{};
        error = spng_get_row_info(ctx.get(), &info);
        if (error != SPNG_OK)
            break;
        // Packed samples of a pass are added to what the row holds.
        std::fill(row.begin(), row.end(), std::uint8_t{0});
        error = spng_decode_row(ctx.get(), row.data(), row.size());
        if (error == SPNG_OK || error == SPNG_EOI)
            if (auto why = convert(row.data(), info.row_num,
                                   interlaced && info.pass >= 0 && info.pass < 7 ? Adam7[info.pass]
                                                                                 : Columns{}))
                return why;
    } while (error == SPNG_OK);
    if (error != SPNG_EOI)
        return RefusalOf(error);
    // The chunks after the pixels, to the end: a file cut there is cut all the same.
    if (auto why = RefusalOf(spng_decode_chunks(ctx.get())))
        return why;

    if (alpha)
        MarkTransparentPixels(decoded);
    image = std::move(record);
    return std::nullopt;
}

} // namespace modFilePNG

#include "image/png_file.h"

#include <spng.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "image/bmp_file.h"
#include "image/colour.h"

namespace Image {

namespace {

constexpr std::array<std::uint8_t, SignatureSize> Signature = {0x89, 'P',  'N',  'G',
                                                               '\r', '\n', 0x1A, '\n'};

// Deflate never inflates more than 1032 bytes from one: a header promising more than that from
// the whole file belongs to a file cut short, and is refused before anything is allocated.
constexpr std::uint64_t MaxInflation = 1032;

// What the decoder may keep of ancillary chunks (texts, profiles, unknown chunks), inflated or
// not: a small fixed room, whatever the file's size.
constexpr std::size_t ChunkCacheAllowance = std::size_t{4} << 20;

// The room all rows in decoding may take together (the decoder's two raw rows, the decoded row,
// one more when interlaced) with a bit per pixel for transparency. A tileset needs a few kB; only
// a picture absurdly wide for its height comes near.
constexpr std::uint64_t MaxWorkingBytes = std::uint64_t{16} << 20;

// The ancillary chunks a picture may have, as the decoder counts them.
constexpr int MaxExtraChunks = 1000;

// The longest chunk the format allows.
constexpr std::uint32_t MaxChunkLength = 0x7FFFFFFF;

enum ColourType { Grey = 0, TrueColour = 2, Indexed = 3, GreyAlpha = 4, TrueColourAlpha = 6 };

std::uint32_t GetU32BigEndian(const std::uint8_t* at)
{
    return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 |
           at[3];
}

Platform::Failure DamagedBecause(const std::string& reason)
{
    return Platform::Failure{Platform::Failure::Kind::Damaged, reason};
}

struct ContextFree
{
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextFree>;

// Why libspng stopped. Exceeding its limits is its way to say that a compressed chunk inflates
// far beyond the file, or that there are too many chunks.
std::optional<Platform::Failure> RefusalOf(int error)
{
    if (error == SPNG_OK)
        return std::nullopt;
    if (error == SPNG_EMEM)
        throw std::bad_alloc();
    if (error == SPNG_IO_EOF || error == SPNG_EOF)
        return DamagedBecause("the file ends before its picture does");
    if (error == SPNG_ECHUNK_LIMITS)
        return DamagedBecause("its text and other extra chunks hold more than the " +
                              std::to_string(ChunkCacheAllowance >> 20) +
                              " MB this program keeps of them");
    return DamagedBecause(std::string("the PNG data is broken (") + spng_strerror(error) + ")");
}

std::string ChunkName(const std::uint8_t* type)
{
    return std::string(reinterpret_cast<const char*>(type), 4);
}

bool IsLetter(std::uint8_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Where the compressed pixels lie: the payloads of the IDAT chunks, in order.
struct Span
{
    std::size_t Offset;
    std::size_t Length;
};

// The datastream's structure, checked chunk by chunk before any decoding: every chunk whole,
// named by four letters and, when `checked`, with its right checksum; the critical chunks and
// tRNS each where, as often and as long as the format allows. One rule whatever the chunking,
// as the decoder skips what it does not need. Bytes after IEND are not part of the picture.
std::optional<Platform::Failure> CheckChunks(const std::vector<std::uint8_t>& bytes, bool checked,
                                             std::vector<Span>& pixels)
{
    std::size_t at = SignatureSize;
    int colourType = -1;
    int bitDepth = 8;
    std::uint32_t paletteEntries = 0;
    bool palette = false, transparency = false, idatEnded = false;
    int extraChunks = 0;
    for (bool first = true;; first = false) {
        // Cut after the pixel data, the picture may be whole: what is missing is said.
        if (bytes.size() - at < 8)
            return DamagedBecause(pixels.empty() ? "the file ends before its picture does"
                                                 : "its end chunk (IEND) is missing or cut short");
        const std::uint32_t length = GetU32BigEndian(&bytes[at]);
        const std::uint8_t* type = &bytes[at + 4];
        if (length > MaxChunkLength)
            return DamagedBecause("a chunk's length, " + std::to_string(length) +
                                  ", passes the largest the format allows");
        if (!std::all_of(type, type + 4, IsLetter))
            return DamagedBecause("a chunk's type is not four letters");
        const std::string name = ChunkName(type);
        if (bytes.size() - at - 8 < std::uint64_t{length} + 4) {
            if (bytes.size() - at - 8 >= length)
                return DamagedBecause("the checksum of its " + name + " chunk is cut off");
            if (name == "IDAT" || pixels.empty())
                return DamagedBecause("the file ends before its picture does");
            return DamagedBecause("the file ends inside its " + name +
                                  " chunk, after its pixel data");
        }
        const std::uint8_t* data = type + 4;
        if (checked) {
            const auto crc = static_cast<std::uint32_t>(
                ::crc32(::crc32(0, nullptr, 0), type, static_cast<uInt>(length) + 4));
            if (crc != GetU32BigEndian(data + length))
                return DamagedBecause("the checksum of its " + name + " chunk is wrong");
        }
        at += std::size_t{12} + length;

        if (first != (name == "IHDR"))
            return DamagedBecause(first ? "it does not begin with its header (IHDR)"
                                        : "it has a second header (IHDR)");
        const bool idat = name == "IDAT";
        if (!pixels.empty() && !idat)
            idatEnded = true;
        if (name == "IHDR") {
            if (length != 13)
                return DamagedBecause("its header (IHDR) is " + std::to_string(length) +
                                      " bytes long, not 13");
            bitDepth = data[8];
            colourType = data[9];
        } else if (name == "PLTE") {
            if (palette)
                return DamagedBecause("it has two palettes (PLTE)");
            if (!pixels.empty())
                return DamagedBecause("its palette (PLTE) comes after its pixels");
            if (colourType == Grey || colourType == GreyAlpha)
                return DamagedBecause("a grey picture has a palette (PLTE)");
            if (length == 0 || length % 3 != 0 || length > 3 * 256)
                return DamagedBecause("its palette (PLTE) is not 1 to 256 entries of 3 bytes");
            palette = true;
            paletteEntries = length / 3;
            if (colourType == Indexed && bitDepth < 8 && paletteEntries > (1u << bitDepth))
                return DamagedBecause("its palette (PLTE) has " + std::to_string(paletteEntries) +
                                      " entries, more than the " + std::to_string(1u << bitDepth) +
                                      " a " + std::to_string(bitDepth) + "-bit picture can use");
        } else if (name == "tRNS") {
            if (transparency)
                return DamagedBecause("it has two transparency chunks (tRNS)");
            if (!pixels.empty())
                return DamagedBecause("its transparency (tRNS) comes after its pixels");
            if (colourType == GreyAlpha || colourType == TrueColourAlpha)
                return DamagedBecause("a picture with alpha has a transparency chunk (tRNS)");
            if (colourType == Indexed && !palette)
                return DamagedBecause("its transparency (tRNS) comes before its palette");
            if (colourType == Indexed && length > paletteEntries)
                return DamagedBecause("its transparency (tRNS) has more entries than its palette");
            if ((colourType == Grey && length != 2) || (colourType == TrueColour && length != 6))
                return DamagedBecause("its transparency (tRNS) is not as long as its colour type "
                                      "needs");
            transparency = true;
        } else if (idat) {
            if (idatEnded)
                return DamagedBecause("its pixel data (IDAT) is split by other chunks");
            if (colourType == Indexed && !palette)
                return DamagedBecause("an indexed picture has no palette (PLTE)");
            pixels.push_back({std::size_t(data - bytes.data()), length});
        } else if (name == "IEND") {
            if (pixels.empty())
                return DamagedBecause("it has no pixel data (IDAT)");
            if (length != 0)
                return DamagedBecause("its end chunk (IEND) is not empty");
            return std::nullopt;
        } else if (!(type[0] & 0x20)) {
            return DamagedBecause("it has a chunk " + name +
                                  " that this program does not know and may not skip");
        } else if (++extraChunks > MaxExtraChunks) {
            return DamagedBecause("it has more than " + std::to_string(MaxExtraChunks) +
                                  " extra chunks");
        }
    }
}

// The bytes the pixel stream inflates to: each row of each pass with its filter byte.
std::uint64_t RawStreamBytes(const spng_ihdr& header, unsigned bitsPerPixel)
{
    auto rows = [&](std::uint64_t width, std::uint64_t height) {
        return width == 0 || height == 0 ? 0 : height * (1 + (width * bitsPerPixel + 7) / 8);
    };
    if (header.interlace_method == 0)
        return rows(header.width, header.height);
    constexpr unsigned FirstX[] = {0, 4, 0, 2, 0, 1, 0}, StepX[] = {8, 8, 4, 4, 2, 2, 1};
    constexpr unsigned FirstY[] = {0, 0, 4, 0, 2, 0, 1}, StepY[] = {8, 8, 8, 4, 4, 2, 2};
    std::uint64_t total = 0;
    for (int pass = 0; pass < 7; ++pass)
        total +=
            rows((std::uint64_t{header.width} + StepX[pass] - 1 - FirstX[pass]) / StepX[pass],
                 (std::uint64_t{header.height} + StepY[pass] - 1 - FirstY[pass]) / StepY[pass]);
    return total;
}

// Inflates the whole pixel stream once, into a small scratch room, to hold it to what the
// picture needs and to its checksum wherever the IDAT chunks cut it: the decoder stops reading
// at the last row, before a checksum that lies in a later chunk.
std::optional<Platform::Failure> CheckPixelStream(const std::vector<std::uint8_t>& bytes,
                                                  const std::vector<Span>& pixels,
                                                  std::uint64_t expected, bool checked)
{
    z_stream stream{};
    if (::inflateInit(&stream) != Z_OK)
        throw std::bad_alloc();
    const std::unique_ptr<z_stream, int (*)(z_stream*)> end(&stream, ::inflateEnd);
    if (!checked)
        ::inflateValidate(&stream, 0);
    std::array<std::uint8_t, 64 * 1024> scratch;
    std::uint64_t total = 0;
    int result = Z_OK;
    for (const Span& span : pixels) {
        stream.next_in = const_cast<Bytef*>(bytes.data() + span.Offset);
        stream.avail_in = static_cast<uInt>(span.Length);
        while (stream.avail_in > 0 && result == Z_OK) {
            stream.next_out = scratch.data();
            stream.avail_out = scratch.size();
            result = ::inflate(&stream, Z_NO_FLUSH);
            total += scratch.size() - stream.avail_out;
            if (total > expected)
                return DamagedBecause("its pixel data holds more than its picture");
            if (result == Z_BUF_ERROR)
                result = Z_OK; // the next chunk goes on
        }
        if (result != Z_OK)
            break;
    }
    if (result == Z_DATA_ERROR && stream.msg && std::string(stream.msg) == "incorrect data check")
        return DamagedBecause("the checksum of its pixel data is wrong");
    if (result == Z_DATA_ERROR || result == Z_NEED_DICT)
        return DamagedBecause(std::string("its pixel data is not a valid zlib stream (") +
                              (stream.msg ? stream.msg : "a dictionary is asked for") + ")");
    if (result != Z_STREAM_END || total < expected)
        return DamagedBecause("its pixel data ends before its picture does");
    return std::nullopt;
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

    std::optional<Platform::Failure> operator()(const std::uint8_t* row, std::uint32_t y,
                                                Columns columns) const
    {
        ImageData& record = Out.Record;
        const std::size_t stride = RowStride(record, record.BitCount);
        std::uint8_t* target = record.Pixels.data() + std::size_t(y) * stride;
        const std::size_t first = std::size_t(y) * Header.width;
        // A pixel is opaque, fully transparent, or refused.
        auto opacity = [&](std::uint32_t x, unsigned alpha,
                           unsigned opaque) -> std::optional<Platform::Failure> {
            if (alpha == 0)
                Out.Transparent[first + x] = true;
            else if (alpha != opaque)
                return Platform::Failure{
                    Platform::Failure::Kind::PartlyTransparent,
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
    const std::size_t stride = RowStride(record, record.BitCount);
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
                for (const PaletteEntry& entry : record.Palette)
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

namespace {

std::optional<Platform::Failure> Decode(const std::vector<std::uint8_t>& bytes, ImageData& image,
                                        Checksums checksums, std::uint32_t* entries)
{
    const bool checked = checksums == Checksums::Checked;
    if (!HasPngSignature(bytes.data(), bytes.size()))
        return DamagedBecause("it does not begin with the PNG signature");
    std::vector<Span> pixels;
    if (auto why = CheckChunks(bytes, checked, pixels))
        return why;
    // The chunks' CRCs were checked above and the pixel stream's checksum is checked below.
    Context ctx(spng_ctx_new(SPNG_CTX_IGNORE_ADLER32));
    if (!ctx)
        throw std::bad_alloc();
    spng_set_crc_action(ctx.get(), SPNG_CRC_USE, SPNG_CRC_USE);
    if (spng_set_chunk_limits(ctx.get(), ChunkCacheAllowance, ChunkCacheAllowance) != 0)
        throw std::logic_error("the PNG decoder's limits were not taken");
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
        std::uint64_t(RowStride(record, record.BitCount)) * header.height;
    if (!FitsBmpFile(header.width, header.height, record.BitCount) || recordBytes > MaxPictureBytes)
        return Platform::Failure{Platform::Failure::Kind::UnsupportedFormat,
                                 "a PNG picture of " + std::to_string(header.width) + " x " +
                                     std::to_string(header.height) +
                                     " is larger than this program reads"};

    const bool wide = header.bit_depth == 16;
    const int format = header.color_type == Indexed ? SPNG_FMT_PNG
                       : wide                       ? SPNG_FMT_RGBA16
                                                    : SPNG_FMT_RGBA8;
    std::size_t decodedBytes = 0;
    if (auto why = RefusalOf(spng_decoded_image_size(ctx.get(), format, &decodedBytes)))
        return why;
    // One decoded row is held at a time; the decoder holds two raw rows (this one and the one
    // before) and, interlaced, a decoded row of its own.
    const std::size_t rowBytes = decodedBytes / header.height;
    const bool interlaced = header.interlace_method != 0;
    const std::uint64_t rawRowBytes = (header.width * channels * header.bit_depth + 7) / 8 + 1;
    const std::uint64_t workingBytes = 2 * (rawRowBytes + 32) +
                                       std::uint64_t{rowBytes} * (interlaced ? 2 : 1) +
                                       (std::uint64_t{header.width} * header.height + 7) / 8;
    if (workingBytes > MaxWorkingBytes)
        return Platform::Failure{
            Platform::Failure::Kind::UnsupportedFormat,
            "a PNG picture of " + std::to_string(header.width) + " x " +
                std::to_string(header.height) +
                " needs more room to decode than this program gives a picture"};
    if (auto why = CheckPixelStream(
            bytes, pixels, RawStreamBytes(header, unsigned(channels * header.bit_depth)), checked))
        return why;

    if (header.color_type == Indexed) {
        spng_plte palette{};
        if (auto why = RefusalOf(spng_get_plte(ctx.get(), &palette)))
            return why;
        decoded.Entries = palette.n_entries;
        record.Palette.assign(PaletteEntries, PaletteEntry{});
        for (std::uint32_t i = 0; i < palette.n_entries && i < 256; ++i)
            record.Palette[i] = PaletteEntry{palette.entries[i].blue, palette.entries[i].green,
                                             palette.entries[i].red, 0};
        decoded.EntryAlpha.fill(255);
    }
    // A query that fails for any reason but the chunk's absence leaves the decoder unusable:
    // its cause is the refusal.
    spng_trns transparency{};
    const int transparencyResult = spng_get_trns(ctx.get(), &transparency);
    if (transparencyResult != SPNG_ECHUNKAVAIL)
        if (auto why = RefusalOf(transparencyResult))
            return why;
    const bool hasTransparency = transparencyResult == SPNG_OK;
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
    if (entries)
        *entries = decoded.Entries;
    image = std::move(record);
    return std::nullopt;
}

} // namespace

Platform::Result<void> DecodePng(const std::vector<std::uint8_t>& bytes, ImageData& image,
                                 Checksums checksums, std::uint32_t* entries)
{
    if (std::optional<Platform::Failure> refused = Decode(bytes, image, checksums, entries))
        return std::move(*refused);
    return {};
}

bool NamesPng(const std::string& fileName)
{
    if (fileName.size() < 4)
        return false;
    std::string end = fileName.substr(fileName.size() - 4);
    for (char& c : end)
        c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return end == ".png";
}

std::vector<std::uint8_t> EncodePng(const ImageData& image)
{
    const bool indexed = image.BitCount == 8;
    const std::int32_t stride = RowStride(image, image.BitCount);
    if (stride == 0 || image.Height <= 0 ||
        image.Pixels.size() != std::uint64_t(stride) * std::uint64_t(image.Height) ||
        (indexed && image.Palette.size() != PaletteEntries))
        throw std::invalid_argument("EncodePng: the record does not hold a whole picture");
    if (std::uint64_t(image.Width) > MaxChunkLength || std::uint64_t(image.Height) > MaxChunkLength)
        throw std::invalid_argument("EncodePng: the picture is too large for a PNG file");

    Context ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx)
        throw std::bad_alloc();
    auto check = [](int error) {
        if (error == SPNG_EMEM)
            throw std::bad_alloc();
        if (error != SPNG_OK)
            throw std::invalid_argument(std::string("EncodePng: ") + spng_strerror(error));
    };
    check(spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1));
    spng_ihdr header{};
    header.width = std::uint32_t(image.Width);
    header.height = std::uint32_t(image.Height);
    header.bit_depth = 8;
    header.color_type = std::uint8_t(indexed ? Indexed : TrueColour);
    check(spng_set_ihdr(ctx.get(), &header));
    if (indexed) {
        spng_plte palette{};
        palette.n_entries = PaletteEntries;
        for (std::size_t i = 0; i < PaletteEntries; ++i)
            palette.entries[i] = {image.Palette[i].rgbRed, image.Palette[i].rgbGreen,
                                  image.Palette[i].rgbBlue, 255};
        check(spng_set_plte(ctx.get(), &palette));
    }
    // Row by row: the record's rows are padded and its colours blue, green, red.
    check(spng_encode_image(ctx.get(), nullptr, 0, SPNG_FMT_PNG,
                            SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE));
    const std::size_t width = std::size_t(image.Width);
    std::vector<std::uint8_t> row(indexed ? width : 3 * width);
    for (std::int32_t y = 0; y < image.Height; ++y) {
        const std::uint8_t* from = &image.Pixels[std::size_t(y) * std::size_t(stride)];
        if (indexed) {
            std::memcpy(row.data(), from, width);
        } else {
            for (std::size_t x = 0; x < width; ++x) {
                row[3 * x] = from[3 * x + 2];
                row[3 * x + 1] = from[3 * x + 1];
                row[3 * x + 2] = from[3 * x];
            }
        }
        const int error = spng_encode_row(ctx.get(), row.data(), row.size());
        if (error != SPNG_EOI)
            check(error);
    }
    int error = SPNG_OK;
    std::size_t size = 0;
    void* encoded = spng_get_png_buffer(ctx.get(), &size, &error);
    check(error);
    const std::unique_ptr<void, void (*)(void*)> owned(encoded, std::free);
    const auto* bytes = static_cast<const std::uint8_t*>(encoded);
    return std::vector<std::uint8_t>(bytes, bytes + size);
}

} // namespace Image

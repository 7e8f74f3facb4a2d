/*
 * Makes PNG files for tests, each with the picture it should read as, and a set of broken ones
 * with the words expected in their refusal. Coloured and Indexed fill a PngPicture and its twin
 * from the same pixel functions, and EncodePng turns the PngPicture into bytes through libspng.
 * For damage, ChunksOf takes such a file apart, a case changes the chunk list and MakePngFile
 * joins it again with fresh CRCs, so that a stale CRC does not hide the intended fault. Errors
 * from the libraries become exceptions.
 */
#include "tests/support/png_builder.h"

#include <spng.h>
#include <zlib.h>

#include "image/bmp_file.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>

namespace TestSupport {

namespace {

std::uint32_t GetU32(const std::uint8_t* at)
{
    // PNG numbers are big-endian. The bytes are widened before the shift, since 0x80 or more
    // shifted by 24 as an int would reach the sign bit.
    return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 |
           at[3];
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    out.insert(out.end(), {std::uint8_t(value >> 24), std::uint8_t(value >> 16),
                           std::uint8_t(value >> 8), std::uint8_t(value)});
}

// The CRC-32 of PNG chunks, written out here so a test needs no second library for it.
std::uint32_t Crc(const std::string& type, const std::vector<std::uint8_t>& data)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    auto feed = [&crc](std::uint8_t byte) {
        crc ^= byte;
        // The mask 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial goes in only for a set bit.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    };
    // A chunk's CRC covers its type and data but not its length.
    for (char c : type)
        feed(std::uint8_t(c));
    for (std::uint8_t byte : data)
        feed(byte);
    return crc ^ 0xFFFFFFFFu;
}

void Check(int error, const char* what)
{
    if (error != SPNG_OK)
        throw std::runtime_error(std::string(what) + ": " + spng_strerror(error));
}

} // namespace

int ChannelsOf(int colourType)
{
    return colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
}

std::vector<std::uint8_t> EncodePng(const PngPicture& picture)
{
    // The deleter frees the context on a throw from Check as well.
    std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(SPNG_CTX_ENCODER),
                                                       spng_ctx_free);
    Check(spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1), "to buffer");
    spng_ihdr header{picture.Width,
                     picture.Height,
                     std::uint8_t(picture.BitDepth),
                     std::uint8_t(picture.ColourType),
                     0,
                     0,
                     std::uint8_t(picture.Interlaced ? 1 : 0)};
    Check(spng_set_ihdr(ctx.get(), &header), "IHDR");
    if (!picture.Palette.empty()) {
        spng_plte palette{};
        spng_trns transparency{};
        palette.n_entries = std::uint32_t(picture.Palette.size());
        for (std::size_t i = 0; i < picture.Palette.size(); ++i) {
            const auto& [r, g, b, a] = picture.Palette[i];
            palette.entries[i] = {r, g, b, 255};
            transparency.type3_alpha[i] = a;
            // The count ends at the last entry that is not opaque, as PNG takes missing ones for
            // opaque. With only entry 0 clear it is 1; with all opaque it stays 0 and no tRNS is
            // written.
            if (a != 255)
                transparency.n_type3_entries = std::uint32_t(i + 1);
        }
        Check(spng_set_plte(ctx.get(), &palette), "PLTE");
        if (transparency.n_type3_entries)
            Check(spng_set_trns(ctx.get(), &transparency), "tRNS");
    }
    if (picture.TransparentColour) {
        spng_trns transparency{};
        const auto& [first, green, blue] = *picture.TransparentColour;
        transparency.gray = first;
        transparency.red = first;
        transparency.green = green;
        transparency.blue = blue;
        Check(spng_set_trns(ctx.get(), &transparency), "tRNS");
    }

    std::vector<spng_text> texts(picture.Texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::strcpy(texts[i].keyword, "Comment");
        texts[i].type = picture.Texts[i].Compressed ? SPNG_ZTXT : SPNG_TEXT;
        texts[i].length = picture.Texts[i].Words.size();
        // The entry only points at the words, which stay alive in `picture` for the whole call.
        texts[i].text = const_cast<char*>(picture.Texts[i].Words.data());
    }
    if (!texts.empty())
        Check(spng_set_text(ctx.get(), texts.data(), std::uint32_t(texts.size())), "texts");

    // Rows in the PNG's own layout: samples packed below 8 bits, 16-bit ones in host order.
    const int channels = ChannelsOf(picture.ColourType);
    // Rows end on a whole byte: 9 samples of 4 bits are 36 bits and take 5 bytes.
    const std::size_t rowBytes = (std::size_t(picture.Width) * channels * picture.BitDepth + 7) / 8;
    std::vector<std::uint8_t> rows(rowBytes * picture.Height);
    for (std::uint32_t y = 0; y < picture.Height; ++y)
        for (std::size_t i = 0; i < std::size_t(picture.Width) * channels; ++i) {
            const std::uint16_t sample = picture.Samples.at(y * picture.Width * channels + i);
            std::uint8_t* row = &rows[y * rowBytes];
            if (picture.BitDepth == 16) {
                std::memcpy(row + 2 * i, &sample, 2);
            } else {
                const std::size_t bit = i * picture.BitDepth;
                // The first sample takes the high bits: at depth 4, sample 0 shifts by 4 and
                // sample 1 by 0. A sample must fit its depth, or its upper bits could mix into its
                // neighbour.
                row[bit / 8] |= std::uint8_t(sample << (8 - picture.BitDepth - bit % 8));
            }
        }
    Check(
        spng_encode_image(ctx.get(), rows.data(), rows.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE),
        "encode");
    std::size_t size = 0;
    int error = 0;
    void* buffer = spng_get_png_buffer(ctx.get(), &size, &error);
    Check(error, "buffer");
    // The library hands the buffer over to the caller, so it is copied and then released with
    // free.
    std::vector<std::uint8_t> file(static_cast<std::uint8_t*>(buffer),
                                   static_cast<std::uint8_t*>(buffer) + size);
    std::free(buffer);
    return file;
}

std::vector<PngChunk> ChunksOf(const std::vector<std::uint8_t>& file)
{
    std::vector<PngChunk> chunks;
    // Chunks start after the 8-byte signature; 12 counts the length, type and CRC around the data.
    // The stored CRC is dropped, which leaves MakePngFile to compute one. Lengths must stay within
    // the file, as they do in EncodePng's output.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = GetU32(&file[at]);
        PngChunk chunk;
        chunk.Type.assign(reinterpret_cast<const char*>(&file[at + 4]), 4);
        chunk.Data.assign(file.begin() + std::ptrdiff_t(at + 8),
                          file.begin() + std::ptrdiff_t(at + 8 + length));
        chunks.push_back(std::move(chunk));
        at += 12 + length;
    }
    return chunks;
}

std::vector<std::uint8_t> MakePngFile(const std::vector<PngChunk>& chunks)
{
    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const PngChunk& chunk : chunks) {
        PutU32(file, std::uint32_t(chunk.Data.size()));
        file.insert(file.end(), chunk.Type.begin(), chunk.Type.end());
        file.insert(file.end(), chunk.Data.begin(), chunk.Data.end());
        // Changed data thus gets a matching CRC unless the chunk brings its own in KeepCrc.
        PutU32(file, chunk.KeepCrc.value_or(Crc(chunk.Type, chunk.Data)));
    }
    return file;
}

std::vector<std::uint8_t> Deflated(const std::vector<std::uint8_t>& bytes)
{
    // compress2 reads `size` as the room available and leaves the length used in it, hence the
    // resize afterwards.
    uLongf size = ::compressBound(uLong(bytes.size()));
    std::vector<std::uint8_t> out(size);
    if (::compress2(out.data(), &size, bytes.data(), uLong(bytes.size()), 9) != Z_OK)
        throw std::runtime_error("compress2");
    out.resize(size);
    return out;
}

// Appends to png.Samples, which must come in empty, and writes each pixel into the twin as blue,
// green, red. `expected` gives the twin's colours where the reader should change them, as at
// holes; without it the twin shows `pixel`. Values are not scaled to lower depths, so the depth
// should be 8 or 16.
Twins Coloured(PngPicture png, const PixelOf& pixel, const PixelOf& expected)
{
    Image::ImageData bmp;
    bmp.Width = std::int32_t(png.Width);
    bmp.Height = std::int32_t(png.Height);
    bmp.BitCount = 24;
    const std::size_t stride = Image::RowStride(bmp, 24);
    bmp.Pixels.assign(stride * png.Height, 0);
    const int channels = ChannelsOf(png.ColourType);
    // 16-bit colour samples have a low byte unlike their high one, which alone counts.
    auto wide = [&png](std::uint8_t value) -> std::uint16_t {
        // 0x10 becomes 0x10B5, so a reader that took the low byte would get 0xB5 and miss the
        // twin.
        return png.BitDepth == 16 ? std::uint16_t(value << 8 | (value ^ 0xA5)) : value;
    };
    auto wideAlpha = [&png](std::uint8_t value) -> std::uint16_t {
        // Times 257 repeats the byte: 255 becomes 65535 and 0 stays 0. By the rule for colours 255
        // would be 0xFF5A, no longer fully opaque.
        return png.BitDepth == 16 ? std::uint16_t(value * 257) : value;
    };
    for (std::uint32_t y = 0; y < png.Height; ++y)
        for (std::uint32_t x = 0; x < png.Width; ++x) {
            const Rgba p = pixel(x, y);
            const std::uint16_t samples[4] = {wide(p[0]), wide(p[1]), wide(p[2]), wideAlpha(p[3])};
            // Only the first component reaches a grey file while the twin gets all three, so they
            // must be equal, as Grey makes them.
            if (channels <= 2) {
                png.Samples.push_back(samples[0]);
                if (channels == 2)
                    png.Samples.push_back(samples[3]);
            } else {
                png.Samples.insert(png.Samples.end(), samples, samples + 3);
                if (channels == 4)
                    png.Samples.push_back(samples[3]);
            }
            const Rgba e = expected ? expected(x, y) : p;
            std::uint8_t* at = &bmp.Pixels[y * stride + 3 * x];
            at[0] = e[2];
            at[1] = e[1];
            at[2] = e[0];
        }
    return {png, bmp};
}

// The twin keeps the indices and fills its palette up to 256 entries. It does not carry the
// palette's alpha, so a caller with clear entries must adapt the twin, as PngSamples does. `index`
// runs twice per pixel and must give the same value both times, within the palette and the depth.
Twins Indexed(int depth, std::uint32_t width, std::uint32_t height, bool interlaced,
              std::vector<Rgba> palette,
              const std::function<std::uint8_t(std::uint32_t, std::uint32_t)>& index)
{
    PngPicture png{width, height, 3, depth, interlaced, palette, {}, {}};
    Image::ImageData bmp;
    bmp.Width = std::int32_t(width);
    bmp.Height = std::int32_t(height);
    bmp.BitCount = 8;
    bmp.Palette.assign(Image::PaletteEntries, Image::PaletteEntry{});
    for (std::size_t i = 0; i < palette.size(); ++i)
        bmp.Palette[i] = Image::PaletteEntry{palette[i][2], palette[i][1], palette[i][0], 0};
    const std::size_t stride = Image::RowStride(bmp, 8);
    bmp.Pixels.assign(stride * height, 0);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            png.Samples.push_back(index(x, y));
            bmp.Pixels[y * stride + x] = index(x, y);
        }
    return {png, bmp};
}

std::vector<Rgba> Palette(int entries)
{
    std::vector<Rgba> palette;
    for (int i = 0; i < entries; ++i)
        palette.push_back({std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7), 255});
    return palette;
}

Rgba Pattern(std::uint32_t x, std::uint32_t y)
{
    // 5 and 3 are odd, so red tells 256 columns apart and green 256 rows before the bytes repeat.
    return {std::uint8_t(x * 5), std::uint8_t(y * 3), std::uint8_t(x + y), 255};
}

Rgba Grey(std::uint8_t value)
{
    return {value, value, value, 255};
}

std::vector<PngSample> PngSamples()
{
    // This also holds at (0, 0), so the two functions below test the corner first: it must stay
    // opaque, because the holes are expected to take its colour.
    auto holes = [](std::uint32_t x, std::uint32_t y) { return (x * 3 + y) % 7 == 0; };
    const Rgba corner{0, 128, 128, 255};
    auto withHoles = [&](std::uint32_t x, std::uint32_t y) {
        return x + y == 0 ? corner : holes(x, y) ? Rgba{9, 9, 9, 0} : Pattern(x, y);
    };
    auto filled = [&](std::uint32_t x, std::uint32_t y) {
        return x + y == 0 || holes(x, y) ? corner : Pattern(x, y);
    };
    auto index = [](std::uint32_t x, std::uint32_t y) { return std::uint8_t(x * 7 + y * 3); };
    // Blocks of 6 x 9 pixels: 96 columns run through all 16 indices, and each row of blocks starts
    // one higher.
    auto sixteen = [](std::uint32_t x, std::uint32_t y) {
        return std::uint8_t((x / 6 + y / 9) % 16);
    };
    std::vector<Rgba> clearZero = Palette(16);
    clearZero[0][3] = 0;
    // The order matters: the loop at the end expects the picture with the clear entry at
    // samples[3].
    const std::pair<const char*, Twins> kinds[] = {
        {"indexed-8.png",
         Indexed(8, Image::TileWidth, Image::TileHeight, false, Palette(256), index)},
        {"indexed-4.png",
         Indexed(4, Image::TileWidth, Image::TileHeight, false, Palette(16), sixteen)},
        {"indexed-1-interlaced.png",
         Indexed(
             1, Image::TileWidth, Image::TileHeight, true, Palette(2),
             [](std::uint32_t x, std::uint32_t y) { return std::uint8_t((x / 8 + y / 8) % 2); })},
        {"indexed-4-holes.png", Indexed(4, Image::TileWidth, Image::TileHeight, false, clearZero,
                                        [&](std::uint32_t x, std::uint32_t y) {
                                            // Adding 1 gives the corner the opaque entry 1 and
                                            // moves the clear entry 0 elsewhere, for example to x
                                            // = 90, y = 0.
                                            return std::uint8_t((sixteen(x, y) + 1) % 16);
                                        })},
        {"grey-8.png",
         Coloured({.ColourType = 0}, [](std::uint32_t x, std::uint32_t y) { return Grey(x + y); })},
        {"true-colour-8.png", Coloured({.ColourType = 2}, Pattern)},
        {"true-colour-16.png", Coloured({.ColourType = 2, .BitDepth = 16}, Pattern)},
        {"true-colour-alpha-holes.png", Coloured({.ColourType = 6}, withHoles, filled)},
    };
    std::vector<PngSample> samples;
    for (const auto& [name, twins] : kinds)
        samples.push_back({name, EncodePng(twins.Png), twins.Bmp});
    // The 4-bit tile with transparent entry 0: its holes take the top-left pixel's entry.
    Image::ImageData& holed = samples[3].Twin;
    // Pixels[0] is 1 here, so the value being copied does not change during the loop.
    for (auto& pixel : holed.Pixels)
        if (pixel == 0)
            pixel = holed.Pixels[0];
    return samples;
}

std::vector<FaultyPng> FaultyPngs()
{
    using Chunks = std::vector<PngChunk>;
    auto pattern = [](std::uint32_t x, std::uint32_t y) { return Pattern(x, y); };
    auto grey = [](std::uint32_t x, std::uint32_t y) { return Grey(std::uint8_t(x * 9 + y)); };
    // The cases below count on the pixel data of each picture being in a single IDAT chunk.
    const struct
    {
        int colourType;
        std::vector<std::uint8_t> file;
    } pictures[] = {
        {0, EncodePng(Coloured({.Width = 9, .Height = 7, .ColourType = 0}, grey).Png)},
        {2, EncodePng(Coloured({.Width = 9, .Height = 7, .ColourType = 2}, pattern).Png)},
        {3, EncodePng(
                Indexed(8, 9, 7, false, Palette(4),
                        [](std::uint32_t x, std::uint32_t y) { return std::uint8_t((x + y) % 4); })
                    .Png)},
        {6, EncodePng(Coloured({.Width = 9, .Height = 7, .ColourType = 6}, pattern).Png)},
    };
    auto at = [](Chunks& list, const char* type) {
        // Gives the first match, or end() when there is none, so cases that need a palette chunk
        // are limited to colour type 3.
        return std::find_if(list.begin(), list.end(),
                            [type](const PngChunk& c) { return c.Type == type; });
    };
    // A braced list such as {'k', 0, 0} makes a string that keeps its zero bytes; a plain literal
    // would end at the first.
    auto bytes = [](std::string text) {
        return std::vector<std::uint8_t>(text.begin(), text.end());
    };
    auto join = [](std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Deflate shrinks 16 MiB of one letter to roughly a thousandth, so the file stays small and
    // its unpacked text does not.
    const std::vector<std::uint8_t> bomb = Deflated(std::vector<std::uint8_t>(16 << 20, 'a'));
    // The pixel data cut into chunks of `size` bytes.
    auto split = [](Chunks& list, std::size_t size) {
        auto idat = std::find_if(list.begin(), list.end(),
                                 [](const PngChunk& c) { return c.Type == "IDAT"; });
        // Copied because erase destroys the chunk. Ten bytes at size 3 become chunks of 3, 3, 3
        // and 1, in order, where the old one stood.
        const std::vector<std::uint8_t> data = idat->Data;
        idat = list.erase(idat);
        for (std::size_t from = 0; from < data.size(); from += size) {
            const auto end = data.begin() + std::ptrdiff_t(std::min(data.size(), from + size));
            idat = list.insert(idat, PngChunk{"IDAT", {data.begin() + std::ptrdiff_t(from), end}});
            ++idat;
        }
    };
    // The data ends in the zlib stream's own Adler-32 checksum. Flipping its last bit spoils that
    // one, while the chunk's CRC is computed later and matches.
    auto badChecksum = [&](Chunks& list) { at(list, "IDAT")->Data.back() ^= 1; };
    const auto palette = PngChunk{"PLTE", {1, 2, 3, 4, 5, 6}};
    const struct
    {
        const char* name;
        std::function<void(Chunks&)> damage;
        std::string says;
        std::vector<int> only = {}; // the colour types it applies to; empty: every one
    } cases[] = {
        {"a zTXt bomb",
         [&](Chunks& l) {
             // Placed right behind the header. The bytes before the packed text are the keyword,
             // its closing zero and compression method 0.
             l.insert(l.begin() + 1, {"zTXt", join(bytes({'k', 0, 0}), bomb)});
         },
         "extra chunks hold more than"},
        {"an iCCP bomb",
         [&](Chunks& l) {
             l.insert(l.begin() + 1, {"iCCP", join(bytes({'p', 0, 0}), bomb)});
         },
         "extra chunks hold more than"},
        {"an iTXt bomb",
         [&](Chunks& l) {
             // After the keyword's zero come compression flag 1, method 0 and the zeros that close
             // an empty language tag and an empty translated keyword.
             l.insert(l.begin() + 1, {"iTXt", join(bytes({'k', 0, 1, 0, 0, 0}), bomb)});
         },
         "extra chunks hold more than"},
        {"more than a thousand texts",
         [&](Chunks& l) {
             for (int i = 0; i < 1001; ++i)
                 l.insert(l.begin() + 1, {"tEXt", bytes({'k', 0, 'v'})});
         },
         "more than 1000 extra chunks"},
        {"an unknown critical chunk",
         [](Chunks& l) {
             // A capital first letter marks a chunk as critical, so a decoder may not skip it.
             l.insert(l.begin() + 1, {"QUUX", {1}});
         },
         "chunk QUUX that this program does not know"},
        {"a second header", [](Chunks& l) { l.insert(l.begin() + 1, l.front()); }, "second header"},
        {"no pixel data",
         [](Chunks& l) {
             l.erase(std::remove_if(l.begin(), l.end(),
                                    [](const PngChunk& c) { return c.Type == "IDAT"; }),
                     l.end());
         },
         "no pixel data"},
        {"a chunk type with a zero byte",
         [](Chunks& l) {
             // The explicit length 4 keeps the zero byte and the letter after it.
             l.insert(l.begin() + 1, {std::string("ab\0d", 4), {}});
         },
         "not four letters"},
        {"a wrong pixel checksum", badChecksum, "checksum of its pixel data is wrong"},
        {"a wrong pixel checksum in small chunks",
         [&](Chunks& l) {
             // Must come before the split: afterwards the first IDAT holds just the first three
             // bytes of the stream, not its checksum.
             badChecksum(l);
             split(l, 3);
         },
         "checksum of its pixel data is wrong"},
        {"pixel data in small chunks, one missing",
         [&](Chunks& l) {
             split(l, 3);
             // Drops the last piece, so the CRCs all match but the stream ends early.
             l.erase(at(l, "IEND") - 1);
         },
         "pixel data"},
        {"pixel data split by another chunk",
         [&](Chunks& l) {
             split(l, 5);
             l.insert(at(l, "IDAT") + 1, {"tEXt", bytes({'k', 0, 'v'})});
         },
         "split by other chunks"},
        {"two palettes",
         [&](Chunks& l) {
             // Two are added because true-colour pictures have none yet; the indexed one ends up
             // with three. Grey is left out, as a single palette is already an error there.
             l.insert(at(l, "IDAT"), palette);
             l.insert(at(l, "IDAT"), palette);
         },
         "two palettes",
         {2, 3, 6}},
        {"a palette in a grey picture",
         [&](Chunks& l) { l.insert(at(l, "IDAT"), palette); },
         "grey picture has a palette",
         {0}},
        {"transparency before the palette",
         [&](Chunks& l) {
             l.insert(at(l, "PLTE"), {"tRNS", {0}});
         },
         "transparency (tRNS) comes before its palette",
         {3}},
        {"two transparency chunks",
         [&](Chunks& l) {
             // Byte 9 of the header is the colour type. tRNS holds 2 bytes for grey, 6 for true
             // colour and up to one per entry for a palette, so one such chunk would be valid and
             // only the repetition is wrong.
             const std::vector<std::uint8_t> data(l.front().Data[9] == 0 ? 2 : 6, 0);
             l.insert(at(l, "IDAT"), {"tRNS", l.front().Data[9] == 3 ? bytes({0}) : data});
             l.insert(at(l, "IDAT"), {"tRNS", l.front().Data[9] == 3 ? bytes({0}) : data});
         },
         "two transparency chunks",
         {0, 2, 3}},
        {"transparency in a picture with alpha",
         [&](Chunks& l) {
             l.insert(at(l, "IDAT"), {"tRNS", std::vector<std::uint8_t>(6)});
         },
         "picture with alpha has a transparency chunk",
         {6}},
        {"transparency longer than the palette",
         [&](Chunks& l) {
             // Five entries against the four of the indexed picture.
             l.insert(at(l, "IDAT"), {"tRNS", std::vector<std::uint8_t>(5)});
         },
         "more entries than its palette",
         {3}},
        {"transparency after the pixels",
         [&](Chunks& l) {
             l.insert(at(l, "IEND"), {"tRNS", {0}});
         },
         "transparency (tRNS) comes after its pixels",
         {3}},
    };
    std::vector<FaultyPng> faulty;
    for (const auto& picture : pictures) {
        const std::string type = " in colour type " + std::to_string(picture.colourType);
        for (const auto& c : cases) {
            if (!c.only.empty() &&
                std::find(c.only.begin(), c.only.end(), picture.colourType) == c.only.end())
                continue;
            // Taken apart anew for each case, since the damage changes the list in place.
            Chunks chunks = ChunksOf(picture.file);
            c.damage(chunks);
            faulty.push_back({c.name + type, MakePngFile(chunks), c.says});
        }
        // Cuts that the chunk list cannot show: the end chunk's checksum, a length of 2^31.
        const std::vector<std::uint8_t>& file = picture.file;
        const std::pair<std::vector<std::uint8_t>, std::string> raw[] = {
            {{file.begin(), file.end() - 2}, "the checksum of its IEND chunk is cut off"},
            {[&] {
                 std::vector<std::uint8_t> longer = file;
                 // Byte 33 is the end of the signature (8) and the IHDR chunk (4 + 4 + 13 + 4).
                 // The length 0x80000000 is one more than PNG allows.
                 longer.insert(longer.begin() + 33, {0x80, 0, 0, 0, 't', 'E', 'X', 't', 0, 0});
                 return longer;
             }(),
             "2147483648, passes the largest"},
        };
        for (const auto& [damaged, says] : raw)
            faulty.push_back({says + type, damaged, says});
    }

    // Rows too wide for the room given, whatever the record: refused before any decoding.
    auto wide = [&](std::uint32_t width, std::uint32_t height, int colourType, int depth) {
        Chunks chunks = ChunksOf(pictures[3].file);
        auto& data = chunks.front().Data;
        for (int i = 0; i < 4; ++i) {
            data[i] = std::uint8_t(width >> (24 - 8 * i));
            data[4 + i] = std::uint8_t(height >> (24 - 8 * i));
        }
        data[8] = std::uint8_t(depth);
        data[9] = std::uint8_t(colourType);
        // Zeros are no zlib stream, so a reader that began to inflate them would fail for another
        // reason. Deflate expands at most about 1032 to 1, so by size alone 140,000 bytes could
        // still stand for the 134,217,728 pixel bytes the headers promise at most.
        at(chunks, "IDAT")->Data.assign(140'000, 0);
        return MakePngFile(chunks);
    };
    // Both rows come to 64 MiB: 8388608 x 4 samples x 2 bytes, and 16777216 x 4 x 1. These entries
    // name their failure kind; the ones above leave it at its default.
    for (const auto& [name, file] : {std::pair{"8388608 x 2, 16 bits", wide(8'388'608, 2, 6, 16)},
                                     std::pair{"16777216 x 1", wide(16'777'216, 1, 6, 8)}})
        faulty.push_back(
            {name, file, "needs more room to decode", Platform::Failure::Kind::UnsupportedFormat});
    return faulty;
}

} // namespace TestSupport

#include "tests/support/png_builder.h"

#include <spng.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace TestSupport {

namespace {

std::uint32_t GetU32(const std::uint8_t* at)
{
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
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    };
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

    // Rows in the PNG's own layout: samples packed below 8 bits, 16-bit ones in host order.
    const int channels = ChannelsOf(picture.ColourType);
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
    std::vector<std::uint8_t> file(static_cast<std::uint8_t*>(buffer),
                                   static_cast<std::uint8_t*>(buffer) + size);
    std::free(buffer);
    return file;
}

std::vector<PngChunk> ChunksOf(const std::vector<std::uint8_t>& file)
{
    std::vector<PngChunk> chunks;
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
        PutU32(file, chunk.KeepCrc.value_or(Crc(chunk.Type, chunk.Data)));
    }
    return file;
}

} // namespace TestSupport

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "image/image_data.h"
#include "platform/result.h"

namespace TestSupport {

// A PNG picture as libspng's own writer takes it: one sample per channel per pixel, rows from
// the top. Samples are at most 2^BitDepth - 1.
struct PngPicture
{
    std::uint32_t Width = Image::TileWidth;
    std::uint32_t Height = Image::TileHeight;
    int ColourType = 2; // 0 grey, 2 true colour, 3 indexed, 4 grey + alpha, 6 true colour + alpha
    int BitDepth = 8;
    bool Interlaced = false;
    std::vector<std::array<std::uint8_t, 4>> Palette = {}; // RGBA; an alpha below 255 goes to tRNS
    std::optional<std::array<std::uint16_t, 3>> TransparentColour =
        {}; // tRNS of grey (first) or RGB
    std::vector<std::uint16_t> Samples = {};
    // Texts under the keyword "Comment": plain (tEXt) or compressed (zTXt).
    struct Text
    {
        bool Compressed = false;
        std::string Words;
    };
    std::vector<Text> Texts = {};
};

// The channels a pixel of `colourType` has.
int ChannelsOf(int colourType);

// The PNG file libspng writes for `picture`.
std::vector<std::uint8_t> EncodePng(const PngPicture& picture);

// A PNG file's chunks, for damaging one: each with its type and data; MakePngFile writes them
// back with CRCs computed anew unless `KeepCrc` holds one.
struct PngChunk
{
    std::string Type;
    std::vector<std::uint8_t> Data;
    std::optional<std::uint32_t> KeepCrc = {};
};
std::vector<PngChunk> ChunksOf(const std::vector<std::uint8_t>& file);
std::vector<std::uint8_t> MakePngFile(const std::vector<PngChunk>& chunks);

// `bytes` as one zlib stream, as compressed PNG chunks hold them.
std::vector<std::uint8_t> Deflated(const std::vector<std::uint8_t>& bytes);

using Rgba = std::array<std::uint8_t, 4>;
using PixelOf = std::function<Rgba(std::uint32_t x, std::uint32_t y)>;

// A picture given pixel by pixel: its PNG, and the record its BMP twin holds.
struct Twins
{
    PngPicture Png;
    Image::ImageData Bmp;
};

// A grey or colour picture (the kind `png` says) whose pixel (x, y) is `pixel(x, y)` in the
// PNG and `expected(x, y)` (the same when not given) in the BMP twin. A 16-bit colour sample has
// the 8-bit one as its high byte and another low byte; a 16-bit alpha is 0 or 65535.
Twins Coloured(PngPicture png, const PixelOf& pixel, const PixelOf& expected = {});

// An indexed picture whose pixel (x, y) names entry index(x, y) of `palette` (RGBA).
Twins Indexed(int depth, std::uint32_t width, std::uint32_t height, bool interlaced,
              std::vector<Rgba> palette,
              const std::function<std::uint8_t(std::uint32_t, std::uint32_t)>& index);

// `entries` distinct opaque colours.
std::vector<Rgba> Palette(int entries);
// Colours that change with the place, and a grey.
Rgba Pattern(std::uint32_t x, std::uint32_t y);
Rgba Grey(std::uint8_t value);

// Named 96 x 72 PNG tiles of the kinds the reader takes (indexed 8, 4 and 1 bits, grey, true
// colour, 16 bits, interlaced, with holes), each with its BMP twin's record.
struct PngSample
{
    std::string Name; // "indexed-4.png", ...
    std::vector<std::uint8_t> File;
    Image::ImageData Twin;
};
std::vector<PngSample> PngSamples();

// PNG files that the format forbids or the reader may not take, small enough to seed a fuzzer:
// each damage in every colour type it applies to, with what its refusal must say.
struct FaultyPng
{
    std::string Name;
    std::vector<std::uint8_t> File;
    std::string Says;
    Platform::Failure::Kind What = Platform::Failure::Kind::Damaged;
};
std::vector<FaultyPng> FaultyPngs();

} // namespace TestSupport

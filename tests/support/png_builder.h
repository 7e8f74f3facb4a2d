#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/image_data.h"

namespace TestSupport {

// A PNG picture as libspng's own writer takes it: one sample per channel per pixel, rows from
// the top. Samples are at most 2^BitDepth - 1.
struct PngPicture
{
    std::uint32_t Width = TileWidth;
    std::uint32_t Height = TileHeight;
    int ColourType = 2; // 0 grey, 2 true colour, 3 indexed, 4 grey + alpha, 6 true colour + alpha
    int BitDepth = 8;
    bool Interlaced = false;
    std::vector<std::array<std::uint8_t, 4>> Palette = {}; // RGBA; an alpha below 255 goes to tRNS
    std::optional<std::array<std::uint16_t, 3>> TransparentColour =
        {}; // tRNS of grey (first) or RGB
    std::vector<std::uint16_t> Samples = {};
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

} // namespace TestSupport

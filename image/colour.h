#pragma once

#include <cstdint>

#include "image/image_data.h"

namespace Image {

// A colour as the program counts colours: the value red + 256 * green + 65536 * blue (0 to
// 16777215), which drawing surfaces, the key colour and the palette match all use. The one place
// that packs and unpacks that value.
struct Colour
{
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;

    static constexpr Colour FromValue(std::int32_t value)
    {
        return {std::uint8_t(value & 255), std::uint8_t((value >> 8) & 255),
                std::uint8_t((value >> 16) & 255)};
    }
    static constexpr Colour FromQuad(const PaletteEntry& entry)
    {
        return {entry.rgbRed, entry.rgbGreen, entry.rgbBlue};
    }
    // The three bytes of a 24-bit pixel, which hold blue, green and red in this order.
    static constexpr Colour FromBgr(const std::uint8_t* bytes)
    {
        return {bytes[2], bytes[1], bytes[0]};
    }

    constexpr std::int32_t Value() const { return Red + 256 * Green + 65536 * Blue; }
    // The palette entry of the colour, its reserved byte 0.
    constexpr PaletteEntry Quad() const { return PaletteEntry{Blue, Green, Red, 0}; }

    friend bool operator==(const Colour&, const Colour&) = default;
};

} // namespace Image

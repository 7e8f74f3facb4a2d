/*
 * Assembles and splits 16-bit and 32-bit integers one byte at a time, lowest byte first, so the
 * result depends neither on the host's byte order nor on pointer alignment; the caller must supply
 * two or four accessible bytes.
 */
#pragma once

#include <cstdint>

// Little-endian fields of BMP headers, read from and written to byte arrays.
namespace Image {

inline std::uint16_t GetU16(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

inline std::uint32_t GetU32(const std::uint8_t* at)
{
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

inline std::int32_t GetI32(const std::uint8_t* at)
{
    // The bytes FF FF FF FF come out as -1.
    return static_cast<std::int32_t>(GetU32(at));
}

inline void PutU16(std::uint8_t* at, std::uint16_t value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void PutU32(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace Image

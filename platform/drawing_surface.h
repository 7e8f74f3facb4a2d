#pragma once

#include <cstdint>

namespace Platform {

// A picture that keeps what is drawn on it (a picture box's persistent image). Colours are
// colour values: red + 256 * green + 65536 * blue. Pixels outside the surface are dropped.
class DrawingSurface
{
public:
    virtual ~DrawingSurface() = default;

    virtual int Width() const = 0;
    virtual int Height() const = 0;

    virtual void SetPixelV(int x, int y, std::int32_t colour) = 0;
    virtual std::int32_t GetPixel(int x, int y) const = 0;

    // Sets `count` pixels of row y from x on, left to right: one call per row of a tile.
    virtual void SetRow(int x, int y, const std::int32_t* colours, int count);

    // The colour Clear() fills with.
    virtual void SetBackColour(std::int32_t colour) = 0;
    virtual std::int32_t BackColour() const = 0;
    virtual void Clear() = 0;

    // Shows what is drawn on the screen now.
    virtual void Refresh() = 0;
    virtual void SetVisible(bool visible) = 0;
};

} // namespace Platform

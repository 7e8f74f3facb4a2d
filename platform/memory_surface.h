#pragma once

#include <vector>

#include "platform/drawing_surface.h"

namespace Platform {

// A drawing surface held in memory, row by row: the core's own surface and the tests'.
class MemorySurface : public DrawingSurface
{
public:
    MemorySurface(int width, int height, std::int32_t backColour = 0);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetPixelV(int x, int y, std::int32_t colour) override;
    std::int32_t GetPixel(int x, int y) const override;
    void SetRow(int x, int y, const std::int32_t* colours, int count) override;
    void SetBackColour(std::int32_t colour) override { backColour_ = colour; }
    std::int32_t BackColour() const override { return backColour_; }
    void Clear() override;
    void Refresh() override { ++refreshes_; }
    void SetVisible(bool) override {} // an image in memory is never on a screen

    int Refreshes() const { return refreshes_; }
    const std::vector<std::int32_t>& Pixels() const { return pixels_; }

private:
    int width_;
    int height_;
    std::int32_t backColour_;
    std::vector<std::int32_t> pixels_;
    int refreshes_ = 0;
};

} // namespace Platform

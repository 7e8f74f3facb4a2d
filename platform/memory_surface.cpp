/*
 * Keeps a picture as one array of colours, where pixel (x, y) sits at y * width + x. Single pixels
 * and whole rows are checked against the edges before the array is touched, so drawing outside is
 * dropped.
 */
#include "platform/memory_surface.h"

#include <algorithm>

namespace Platform {

MemorySurface::MemorySurface(int width, int height, std::int32_t backColour)
    : width_(width), height_(height), backColour_(backColour),
      pixels_(std::size_t(width) * std::size_t(height), backColour)
{}

void MemorySurface::SetPixelV(int x, int y, std::int32_t colour)
{
    if (x >= 0 && y >= 0 && x < width_ && y < height_)
        pixels_[std::size_t(y) * width_ + x] = colour;
}

std::int32_t MemorySurface::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return -1; // as Windows answers for a point outside the picture
    return pixels_[std::size_t(y) * width_ + x];
}

void MemorySurface::SetRow(int x, int y, const std::int32_t* colours, int count)
{
    if (y < 0 || y >= height_)
        return;
    // Clips the row to the picture: with x = -2, count = 5 and width 10, columns 0 to 2 receive
    // colours[2] to colours[4]. A row wholly outside leaves first >= last and copies nothing.
    const int first = std::max(x, 0);
    const int last = std::min(x + count, width_);
    if (first < last)
        std::copy(colours + (first - x), colours + (last - x),
                  pixels_.begin() + std::ptrdiff_t(y) * width_ + first);
}

void MemorySurface::Clear()
{
    std::fill(pixels_.begin(), pixels_.end(), backColour_);
}

} // namespace Platform

#include "image/image_effects.h"

#include <cstring>
#include <stdexcept>
#include <vector>

#include "image/bmp_file.h"

namespace modImageEffects {

void FlipVertical(ImageData& image)
{
    const std::size_t stride = modFileBMP::RowStride(image, image.BitCount);
    if (image.Height < 0 || image.Pixels.size() < stride * image.Height)
        throw std::invalid_argument("FlipVertical: the pixels do not match the picture's size");
    // Row pairs trade places through one row of scratch: block copies, no copy of the picture.
    std::vector<std::uint8_t> scratch(stride);
    std::uint8_t* top = image.Pixels.data();
    std::uint8_t* bottom = top + stride * image.Height;
    for (int i = 0; i < image.Height / 2; ++i) {
        bottom -= stride;
        std::memcpy(scratch.data(), top, stride);
        std::memcpy(top, bottom, stride);
        std::memcpy(bottom, scratch.data(), stride);
        top += stride;
    }
}

} // namespace modImageEffects

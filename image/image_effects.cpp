#include "image/image_effects.h"

#include <algorithm>
#include <stdexcept>

#include "image/bmp_file.h"

namespace modImageEffects {

void FlipVertical(ImageData& image)
{
    const std::size_t stride = modFileBMP::RowStride(image, image.BitCount);
    if (image.Height < 0 || image.Pixels.size() < stride * image.Height)
        throw std::invalid_argument("FlipVertical: the pixels do not match the picture's size");
    // Swapping row pairs in place moves each row once, with no scratch copy of the picture.
    auto top = image.Pixels.begin();
    auto bottom = image.Pixels.begin() + static_cast<std::ptrdiff_t>(stride * image.Height);
    for (int i = 0; i < image.Height / 2; ++i) {
        bottom -= static_cast<std::ptrdiff_t>(stride);
        std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(stride), bottom);
        top += static_cast<std::ptrdiff_t>(stride);
    }
}

} // namespace modImageEffects

/*
 * Flips, mirrors and inverts a picture in place. Flipping works on whole rows and needs no
 * knowledge of the pixel format beyond the stride, while the other two act only on 8-bit and
 * 24-bit records.
 */
#include "image/image_effects.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "image/bmp_file.h"

namespace Image {

void FlipVertical(ImageData& image)
{
    const std::size_t stride = RowStride(image, image.BitCount);
    // The row swaps use raw pointers, so the size is checked first. A negative Height has its own
    // test because it would turn into a huge unsigned number in the product.
    if (image.Height < 0 || image.Pixels.size() < stride * image.Height)
        throw std::invalid_argument("FlipVertical: the pixels do not match the picture's size");
    // Row pairs trade places through one row of scratch: block copies, no copy of the picture.
    std::vector<std::uint8_t> scratch(stride);
    std::uint8_t* top = image.Pixels.data();
    std::uint8_t* bottom = top + stride * image.Height;
    // Half the height, rounded down: of 5 rows two pairs trade places and the middle one stays.
    for (int i = 0; i < image.Height / 2; ++i) {
        bottom -= stride;
        std::memcpy(scratch.data(), top, stride);
        std::memcpy(top, bottom, stride);
        std::memcpy(bottom, scratch.data(), stride);
        top += stride;
    }
}

void MirrorImage(ImageData& image)
{
    if (image.BitCount != 8 && image.BitCount != 24)
        return;
    const std::size_t bytes = image.BitCount / 8;
    const std::size_t stride = RowStride(image, image.BitCount);
    const std::size_t width = static_cast<std::size_t>(std::max(image.Width, 0));
    // Rows are counted from the buffer itself, so the loop stays inside it whatever Height says;
    // the 1 prevents a division by zero.
    const std::size_t height = image.Pixels.size() / std::max<std::size_t>(stride, 1);
    std::vector<std::uint8_t> scratch(image.Pixels.size(), 0);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* from = &image.Pixels[y * stride];
        std::uint8_t* to = &scratch[y * stride];
        // Pixels move as units, which keeps blue, green and red in order within each.
        for (std::size_t x = 0; x < width; ++x)
            std::memcpy(to + x * bytes, from + (width - 1 - x) * bytes, bytes);
    }
    image.Pixels = std::move(scratch);
}

void NegativeImage(ImageData& image)
{
    if (image.BitCount == 24) {
        for (std::uint8_t& byte : image.Pixels)
            byte = static_cast<std::uint8_t>(255 - byte);
    } else if (image.BitCount == 8) {
        for (PaletteEntry& entry : image.Palette) {
            entry.rgbBlue = static_cast<std::uint8_t>(255 - entry.rgbBlue);
            entry.rgbGreen = static_cast<std::uint8_t>(255 - entry.rgbGreen);
            entry.rgbRed = static_cast<std::uint8_t>(255 - entry.rgbRed);
        }
    }
}

} // namespace Image

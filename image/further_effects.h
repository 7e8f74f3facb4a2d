#pragma once

#include <cstdint>

#include "image/image_data.h"

namespace Image {

// Shades of grey, g = (77 red + 151 green + 28 blue) / 256 rounded (halves to even): the palette
// of an 8-bit image, every pixel of a 24-bit one. Other records stay as they are.
void GreyscaleImage(ImageData& image);

// Replaces each square block of `blockSize` pixels of a 24-bit image by its average colour,
// row of blocks by row of blocks; blocks at the right and bottom edges are cut short. A
// `blockSize` above the smaller side is lowered to it (the caller sees the new value); 0 or
// less changes nothing, and other depths only have `blockSize` lowered.
void MosaicImage(ImageData& image, std::int32_t& blockSize);

// Resizes an 8-bit or 24-bit image to newWidth x newHeight by nearest neighbour, the scales held
// in single precision. Sizes below 1 and other depths leave the image as it is.
void ResampleImage(ImageData& image, std::int32_t newWidth, std::int32_t newHeight);

// Turns an 8-bit or 24-bit image a quarter turn: anticlockwise for direction -1, clockwise for
// any other value. Other depths are left as they are.
void RotateImage(ImageData& image, std::int16_t direction);

} // namespace Image

#pragma once

#include "image/image_data.h"

namespace Image {

// Reverses the order of the rows of image.Pixels, padding included, turning top-down rows into
// the bottom-up order of a BMP file and back. Throws std::invalid_argument when the record
// breaks the invariant.
void FlipVertical(ImageData& image);

// Reverses the order of the pixels within every row; the row padding becomes 0 and the palette
// is not touched. A record that is not 8 or 24 bits (an empty one) is left as it is.
void MirrorImage(ImageData& image);

// Inverts every colour component: the palette's red, green and blue of an 8-bit image (pixels
// and reserved bytes untouched), every pixel byte of a 24-bit image, padding included.
void NegativeImage(ImageData& image);

} // namespace Image

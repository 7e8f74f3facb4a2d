#pragma once

#include "image/image_data.h"

namespace modImageEffects {

// Reverses the order of the rows of image.Pixels, padding included, turning top-down rows into
// the bottom-up order of a BMP file and back. Throws std::invalid_argument when the record
// breaks the invariant.
void FlipVertical(ImageData& image);

} // namespace modImageEffects

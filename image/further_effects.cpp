/*
 * Changes pictures in place: grey shades, block averages, nearest-neighbour scaling and quarter
 * turns. Before any pixel is touched, Whole confirms that the buffer matches the sizes, because
 * the loops index it unchecked. Grey shades and block averages overwrite the existing pixels,
 * while scaling and turning read the old buffer, fill a new one with its own stride, and replace
 * sizes and pixels together at the end.
 */
#include "image/further_effects.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "image/bmp_file.h"

namespace Image {

namespace {

// Halves go to the even integer (the default rounding mode).
long Round(double value)
{
    return std::lrint(value);
}

std::uint8_t Grey(int red, int green, int blue)
{
    // The weights add up to 256, so white (255, 255, 255) gives exactly 255 and the result fits a
    // byte.
    return static_cast<std::uint8_t>(Round((77.0 * red + 151.0 * green + 28.0 * blue) / 256.0));
}

// Whether the record holds a whole 8-bit or 24-bit picture to work on.
bool Whole(const ImageData& image)
{
    return (image.BitCount == 8 || image.BitCount == 24) && image.Width > 0 && image.Height > 0 &&
           image.Pixels.size() == std::size_t(RowStride(image, image.BitCount)) * image.Height;
}

} // namespace

void GreyscaleImage(ImageData& image)
{
    if (image.BitCount == 8) {
        for (PaletteEntry& e : image.Palette)
            e.rgbRed = e.rgbGreen = e.rgbBlue = Grey(e.rgbRed, e.rgbGreen, e.rgbBlue);
    } else if (image.BitCount == 24 && Whole(image)) {
        const std::size_t stride = RowStride(image, 24);
        for (int y = 0; y < image.Height; ++y) {
            std::uint8_t* p = &image.Pixels[y * stride];
            // Grey gets all three bytes before any is overwritten. The walk covers Width pixels,
            // so row padding keeps its bytes.
            for (int x = 0; x < image.Width; ++x, p += 3)
                p[0] = p[1] = p[2] = Grey(p[2], p[1], p[0]);
        }
    }
}

void MosaicImage(ImageData& image, std::int32_t& blockSize)
{
    if (blockSize <= 0)
        return;
    // A picture without width or height makes this 0, which the next test must catch, as the loops
    // below step by blockSize.
    blockSize = std::min(blockSize, std::min(image.Width, image.Height));
    if (image.BitCount != 24 || !Whole(image) || blockSize <= 0)
        return;
    const std::size_t stride = RowStride(image, 24);
    for (int y0 = 0; y0 < image.Height; y0 += blockSize) {
        // With a height of 10 and blocks of 4, the rows go 0 to 3, 4 to 7 and 8 to 9.
        const int y1 = std::min(y0 + blockSize, image.Height);
        for (int x0 = 0; x0 < image.Width; x0 += blockSize) {
            const int x1 = std::min(x0 + blockSize, image.Width);
            double sum[3] = {0, 0, 0};
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    for (int k = 0; k < 3; ++k)
                        sum[k] += image.Pixels[y * stride + x * 3 + k];
            // Counts the pixels really summed, so a block cut short at an edge still gets its true
            // average.
            const double n = double(y1 - y0) * (x1 - x0);
            std::uint8_t average[3];
            for (int k = 0; k < 3; ++k)
                average[k] = static_cast<std::uint8_t>(Round(sum[k] / n));
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    std::memcpy(&image.Pixels[y * stride + x * 3], average, 3);
        }
    }
}

void ResampleImage(ImageData& image, std::int32_t newWidth, std::int32_t newHeight)
{
    if (newWidth < 1 || newHeight < 1 || !Whole(image))
        return;
    const float yScale = float(image.Height) / float(newHeight);
    const float xScale = float(image.Width) / float(newWidth);
    const std::size_t stride = RowStride(image, image.BitCount);
    ImageData target;
    target.Width = newWidth;
    const std::size_t newStride = RowStride(target, image.BitCount);
    std::vector<std::uint8_t> pixels(newStride * std::size_t(newHeight), 0);
    for (int y = 0; y < newHeight; ++y) {
        // Rounding can reach one past the last row: from 2 rows to 4, y = 3 gives 1.5, rounds to 2
        // and is held at 1.
        const long sy = std::min<long>(Round(double(y) * yScale), image.Height - 1);
        const std::uint8_t* from = &image.Pixels[std::size_t(sy) * stride];
        std::uint8_t* to = &pixels[std::size_t(y) * newStride];
        for (int x = 0; x < newWidth; ++x) {
            if (image.BitCount == 24) {
                long b = Round(double(x) * xScale * 3);
                // b is a byte offset, rounded after the factor 3, and must fall back to the start
                // of a pixel: x = 3 at scale 0.5 gives 4.5, rounds to 4 and drops to 3, pixel 1.
                b -= b % 3;
                b = std::min<long>(b, long(image.Width - 1) * 3);
                std::memcpy(to + 3 * x, from + b, 3);
            } else {
                to[x] = from[std::min<long>(Round(double(x) * xScale), image.Width - 1)];
            }
        }
    }
    image.Width = newWidth;
    image.Height = newHeight;
    image.Pixels = std::move(pixels);
}

void RotateImage(ImageData& image, std::int16_t direction)
{
    if (!Whole(image))
        return;
    const std::size_t p = image.BitCount / 8;
    const std::size_t stride = RowStride(image, image.BitCount);
    ImageData turned;
    turned.Width = image.Height;
    const std::size_t newStride = RowStride(turned, image.BitCount);
    std::vector<std::uint8_t> pixels(newStride * std::size_t(image.Width), 0);
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            // In a picture 3 wide and 2 high, the top left pixel goes to X = 1, Y = 0 (top right)
            // when clockwise, and to X = 0, Y = 2 (bottom left) for -1.
            const int X = direction == -1 ? y : image.Height - 1 - y;
            const int Y = direction == -1 ? image.Width - 1 - x : x;
            std::memcpy(&pixels[Y * newStride + X * p], &image.Pixels[y * stride + x * p], p);
        }
    }
    // Only now, since the loops above count in the old sizes.
    std::swap(image.Width, image.Height);
    image.Pixels = std::move(pixels);
}

} // namespace Image

#include <gtest/gtest.h>

#include "app/screen_density.h"

namespace {

TEST(ScreenDensity, WholeScaleFollowsTheServersDensity)
{
    const struct
    {
        int pixels, millimetres, scale;
    } cases[] = {
        {1920, 508, 1}, // 96 dpi, as Xvfb gives by default
        {1920, 254, 2}, // 192 dpi
        {3840, 508, 2}, // the same width at twice the pixels
        {1920, 340, 1}, // 143 dpi, under one and a half times, keeps the usual size
        {1920, 320, 2}, // 152 dpi
        {5760, 254, 4}, // 576 dpi: no more than four times
        {1920, 0, 1},   // a server that does not know its size
        {0, 254, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenDensity::WholeScale(c.pixels, c.millimetres), c.scale)
            << c.pixels << " px across " << c.millimetres << " mm";
}

} // namespace

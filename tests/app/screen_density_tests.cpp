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

// The window at its first size, 682 x 578 below the menu bar at 96 dpi, its text 14 pixels high.
TEST(ScreenDensity, TheFramedSizeAddsTheBarsAndTheFrameToTheClientArea)
{
    EXPECT_EQ(ScreenDensity::FramedSize({682, 578}, 14), QSize(682 + 16, 578 + 2 * 22 + 38));
    EXPECT_EQ(ScreenDensity::FramedSize({682, 578}, 20), QSize(682 + 16, 578 + 2 * 28 + 44));
}

TEST(ScreenDensity, AWindowTooLargeForItsScreenTakesTheLargestWholeScaleThatFits)
{
    const QSize window = ScreenDensity::FramedSize({682, 578}, 14); // 698 x 660
    const struct
    {
        double scale;
        QSize available, atOne;
        double laidOutAt;
    } cases[] = {
        {2, {1600, 1200}, {682, 623}, 1},   // 200 %: 1364 x 1246 is cut off at the foot
        {2, {1600, 1200}, window, 1},       // with its frame
        {2, {1920, 1032}, window, 1},       // 150 % rounded up, a laptop above its task bar
        {2, {2560, 1400}, window, 2},       // the same at 2560 x 1440: it fits
        {2, {1396, 1320}, window, 2},       // exactly
        {2, {1395, 1320}, window, 1},       // a pixel short across
        {3, {2560, 1400}, window, 2},       // 300 % steps down to 200 %
        {4, {3840, 2100}, window, 3},       //
        {2.5, {1920, 1400}, window, 2},     // a factor passed through by hand
        {1.25, {1366, 728}, window, 1},     // 125 %, whose text and twips Qt keeps at 120 dpi
        {1.25, {1920, 1040}, window, 1.25}, // 125 % that fits stays
        {1, {1024, 600}, window, 1},        // nothing smaller than 1
        {0.75, {640, 480}, window, 0.75},   // a 72-dpi screen keeps its own
        {2, {0, 0}, window, 2},             // a screen that tells no free area
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenDensity::FittingScale(c.scale, c.available, c.atOne), c.laidOutAt)
            << "at " << c.scale << " on " << c.available.width() << " x " << c.available.height();
}

} // namespace

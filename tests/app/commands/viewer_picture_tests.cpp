#include <gtest/gtest.h>

#include "app/commands/viewer_picture.h"

namespace {

using Commands::FitViewerImage;
using Commands::ViewerPlace;
using Commands::ViewerRefusal;

// The Viewer reads what it holds and refuses by its header what is larger; a header that says
// nothing is left to the reader.
TEST(ViewerRefusal, RefusesByTheHeaderAPictureLargerThanTheViewerHolds)
{
    using Image::BitmapHeaderInfo;
    EXPECT_TRUE(ViewerRefusal(BitmapHeaderInfo{16384, 16384, 8})); // 256 MB exactly
    EXPECT_TRUE(ViewerRefusal(BitmapHeaderInfo{9457, -9457, 24})); // top-down, just under
    EXPECT_TRUE(ViewerRefusal(BitmapHeaderInfo{}));
    const auto refused = ViewerRefusal(BitmapHeaderInfo{32736, -32760, 8});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Error().What, Platform::Failure::Kind::UnsupportedFormat);
    EXPECT_EQ(refused.Error().Reason,
              "a picture of 32736 x 32760 (1022 MB) is larger than the 256 MB the Viewer shows");
    EXPECT_FALSE(ViewerRefusal(BitmapHeaderInfo{16384, 16385, 8}));
    // Its sizes as the window writes numbers; the picture's sides as they are.
    const auto marked = [](std::int64_t n) { return "<" + std::to_string(n) + ">"; };
    EXPECT_EQ(
        ViewerRefusal(BitmapHeaderInfo{32736, -32760, 8}, marked).Error().Reason,
        "a picture of 32736 x 32760 (<1022> MB) is larger than the <256> MB the Viewer shows");
}

TEST(FitViewerImage, ScalesInStepsOfTenPercentUntilThePictureFits)
{
    const struct
    {
        int width, height;
        double scale;
    } cases[] = {
        {1056, 864, 0.4},
        {96, 864, 0.5},
        {288, 216, 1.0},
        {1056, 576, 0.4},
        {96, 506, 1.0}, // 506 * 15 = 7590 = 7695 - 105
        // A wide picture is scaled to fit both ways: at full size it would be cut on both sides.
        {1056, 504, 0.4},
        {466, 72, 1.0},
        {467, 72, 0.9}, // 466 * 15 = 6990 < 7095 - 100
    };
    for (const auto& c : cases) {
        const ViewerPlace place = FitViewerImage(c.width, c.height, 15, 15, 7095, 7695);
        EXPECT_DOUBLE_EQ(place.Width, c.scale * c.width * 15) << c.width << " x " << c.height;
        EXPECT_DOUBLE_EQ(place.Height, c.scale * c.height * 15) << c.width << " x " << c.height;
        EXPECT_DOUBLE_EQ(place.Left, (7095 - 25 - place.Width) / 2);
        EXPECT_DOUBLE_EQ(place.Top, (7695 - 25 - place.Height) / 2);
    }
    // Equal to the limit: natural size admits it, the search does not.
    EXPECT_DOUBLE_EQ(FitViewerImage(96, 100, 15, 15, 7095, 1600).Height, 1500);
    EXPECT_DOUBLE_EQ(FitViewerImage(100, 100, 15, 15, 1450, 1500).Width, 0.8 * 100 * 15);
    EXPECT_GT(FitViewerImage(1056, 504, 15, 15, 7095, 7695).Left, 0); // inside the frame
    EXPECT_DOUBLE_EQ(FitViewerImage(0, 0, 15, 15, 7095, 7695).Width, 0);
    // Past the last tenth a very large picture still shows whole, as large as fits, in
    // proportion.
    for (auto [width, height] : {std::pair{4800, 7200}, {32736, 72}, {96, 65520}}) {
        const ViewerPlace place = FitViewerImage(width, height, 15, 15, 7095, 7695);
        EXPECT_GT(place.Width, 0) << width << " x " << height;
        EXPECT_GT(place.Height, 0) << width << " x " << height;
        EXPECT_LT(place.Width, 7095 - 100);
        EXPECT_LT(place.Height, 7695 - 100);
        EXPECT_GT(std::max(place.Width / (7095 - 100), place.Height / (7695 - 100)), 0.99);
        EXPECT_NEAR(place.Width / place.Height, double(width) / height, 1e-9);
    }
}

} // namespace

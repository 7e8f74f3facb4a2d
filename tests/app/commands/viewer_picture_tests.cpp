#include <gtest/gtest.h>

#include "app/commands/viewer_picture.h"

namespace {

using TileModule::ViewerRefusal;

// The Viewer reads what it holds and refuses by its header what is larger; a header that says
// nothing is left to the reader.
TEST(ViewerRefusal, RefusesByTheHeaderAPictureLargerThanTheViewerHolds)
{
    using TileModule::BitmapHeaderInfo;
    EXPECT_FALSE(ViewerRefusal(BitmapHeaderInfo{16384, 16384, 8})); // 256 MB exactly
    EXPECT_FALSE(ViewerRefusal(BitmapHeaderInfo{9457, -9457, 24})); // top-down, just under
    EXPECT_FALSE(ViewerRefusal(BitmapHeaderInfo{}));
    const auto refused = ViewerRefusal(BitmapHeaderInfo{32736, -32760, 8});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->What, Refusal::Kind::UnsupportedFormat);
    EXPECT_EQ(refused->Reason,
              "a picture of 32736 x 32760 (1022 MB) is larger than the 256 MB the Viewer shows");
    EXPECT_TRUE(ViewerRefusal(BitmapHeaderInfo{16384, 16385, 8}));
}

} // namespace

#include "tests/app/main_window_fixture.h"

// The Viewer tab: what the reader reads, fitted both ways.
namespace {

using namespace WindowTests;

TEST_F(MainWindow, TheViewerShowsWhatTheReaderReadsAndFitsItBothWays)
{
    SelectTab(3);
    auto* viewer = Find<QLabel>("imgViewer");
    const ImageData wide = TestPicture(1056, 504, 8);
    Load(wide);
    // 1056 x 504 fits at 40 %, inside the frame, not at full size cut off on both sides.
    EXPECT_EQ(viewer->size(), QSize(422, 202));
    EXPECT_GE(viewer->x(), 0);
    EXPECT_TRUE(ui.Shown.empty());

    // A top-down tileset: shown upright at its real height.
    ImageData upright = TestPicture(288, 216, 8, 4);
    for (int y = 0; y < 8; ++y) // a corner of one colour, whatever the stretch to the frame
        std::fill_n(upright.Pixels.begin() + y * 288, 8, upright.Pixels[0]);
    files.Put("/c/top.bmp", MakeBmp(upright, {.TopDown = true}));
    ClickDrive(form, "Work (C:)");
    ClickFile(form, "top.bmp");
    EXPECT_EQ(viewer->size(), QSize(288, 216));
    const QImage shown = viewer->pixmap().toImage();
    const RGBQUAD& corner = upright.Palette[upright.Pixels[0]];
    EXPECT_EQ(shown.pixel(0, 0), qRgb(corner.rgbRed, corner.rgbGreen, corner.rgbBlue));
    EXPECT_TRUE(ui.Shown.empty());

    // A tileset cut short: the reader refuses it, so it is a picture that cannot be loaded.
    files.Put("/c/cut.bmp", MakeBmp(TestPicture(288, 216, 8, 5), {.TruncateTo = 5000}));
    ClickDrive(form, "Work (C:)");
    ClickFile(form, "cut.bmp");
    EXPECT_EQ(ui.Shown, (std::vector<ShownMessage>{
                            {"Unknown Error\r\nthe pixel data is larger than the file holds",
                             "Quorvant", Buttons::Ok, Icon::None}}));
    EXPECT_EQ(viewer->pixmap().toImage().pixel(0, 0), shown.pixel(0, 0)); // the picture before
}

TEST_F(AtTwiceTheScale, TheViewerUsesTheScreensPixelsAndKeepsTheColoursUnblurred)
{
    SelectTab(3);
    auto* viewer = Find<QLabel>("imgViewer");
    const ImageData tileset = TestPicture(288, 216, 8, 3);
    Load(tileset);
    const QPixmap shown = viewer->pixmap();
    EXPECT_EQ(shown.devicePixelRatio(), 2.0);
    EXPECT_EQ(shown.size(), viewer->contentsRect().size() * 2);
    // Enlarged, no pixel is a blend of its neighbours: each is a colour of the palette.
    std::set<QRgb> palette;
    for (const RGBQUAD& entry : tileset.Palette)
        palette.insert(qRgb(entry.rgbRed, entry.rgbGreen, entry.rgbBlue));
    const QImage image = shown.toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_TRUE(palette.count(image.pixel(x, y))) << x << "," << y;
}

} // namespace

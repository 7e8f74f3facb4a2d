#include <QTest>

#include "tests/app/main_window_fixture.h"

// The Viewer tab: what the reader reads, fitted both ways.
namespace {

using namespace WindowTests;

TEST_F(MainWindow, TheViewerShowsWhatTheReaderReadsAndFitsItBothWays)
{
    SelectTab(3);
    auto* viewer = Find<QLabel>("imgViewer");
    const Image::ImageData wide = TestPicture(1056, 504, 8);
    Load(wide);
    // 1056 x 504 fits at 40 %, inside the frame, not at full size cut off on both sides.
    EXPECT_EQ(viewer->contentsRect().size(), QSize(422, 202));
    EXPECT_GE(viewer->x(), 0);
    EXPECT_TRUE(ui.Shown.empty());

    // A top-down tileset: shown upright at its real height.
    Image::ImageData upright = TestPicture(288, 216, 8, 4);
    for (int y = 0; y < 8; ++y) // a corner of one colour, whatever the stretch to the frame
        std::fill_n(upright.Pixels.begin() + y * 288, 8, upright.Pixels[0]);
    files.Put("/c/top.bmp", MakeBmp(upright, {.TopDown = true}));
    ClickDrive(form, "Work (C:)");
    ClickFile(form, "top.bmp");
    EXPECT_EQ(viewer->contentsRect().size(), QSize(288, 216));
    // At its own size, pixel for pixel the file's colours: none blended with its neighbours.
    // (In the screen's own pixels: at twice the scale, each a block of 2 x 2.)
    const int ratio = int(viewer->pixmap().devicePixelRatio());
    const QImage shown = viewer->pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(288, 216) * ratio);
    for (int y = 0; y < 216 * ratio; ++y)
        for (int x = 0; x < 288 * ratio; ++x) {
            const Image::PaletteEntry& entry =
                upright.Palette[upright.Pixels[y / ratio * 288 + x / ratio]];
            ASSERT_EQ(shown.pixel(x, y), qRgb(entry.rgbRed, entry.rgbGreen, entry.rgbBlue))
                << x << "," << y;
        }
    EXPECT_TRUE(ui.Shown.empty());

    // A tileset cut short: the reader refuses it, so it is a picture that cannot be loaded; the
    // picture before stays.
    files.Put("/c/cut.bmp", MakeBmp(TestPicture(288, 216, 8, 5), {.TruncateTo = 5000}));
    ClickDrive(form, "Work (C:)");
    ClickFile(form, "cut.bmp");
    ASSERT_EQ(ui.Shown.size(), 1u);
    EXPECT_EQ(ui.Shown[0].Title, "Error");
    EXPECT_EQ(viewer->pixmap().toImage().pixel(0, 0), shown.pixel(0, 0)); // the picture before
}

// A picture ten times the frame and more shows whole, read with the progress window; one larger
// than the Viewer holds is refused by its header, before any of it is read.
TEST_F(MainWindow, TheViewerShowsAVeryLargePictureAndRefusesOneBeyondItsRoom)
{
    const DesktopLanguage english(QLocale(QLocale::English, QLocale::UnitedStates));
    SelectTab(3);
    auto* viewer = Find<QLabel>("imgViewer");
    Image::ImageData large;
    large.Width = 4800;
    large.Height = 7200;
    large.BitCount = 8;
    large.Palette.assign(256, Image::PaletteEntry{0, 0, 200, 0});
    large.Palette[1] = Image::PaletteEntry{0, 200, 0, 0};
    large.Pixels.assign(std::size_t{4800} * 7200, 1);
    std::vector<QString> stages;
    bool cancellable = false;
    FrmStatus* status = StatusWindow();
    ASSERT_NE(status, nullptr);
    QObject::connect(status, &FrmStatus::stageChanged,
                     [&](const QString& stage) { stages.push_back(stage); });
    QObject::connect(status->pbProgress, &QProgressBar::valueChanged, [&](int value) {
        cancellable |=
            value > 0 && status->isVisible() && status->cmdCancel->isVisible() && !form.isEnabled();
    });
    Load(large);
    EXPECT_EQ(stages, (std::vector<QString>{QString::fromStdString(
                          "Reading " + Platform::JoinHostPath("/c", "f1.bmp"))}));
    EXPECT_TRUE(cancellable);
    EXPECT_FALSE(status->isVisible());
    EXPECT_TRUE(form.isEnabled());
    EXPECT_TRUE(ui.Shown.empty());
    ASSERT_GT(viewer->width(), 10);
    ASSERT_GT(viewer->height(), 10);
    EXPECT_EQ(viewer->pixmap().toImage().pixel(viewer->width() / 2, viewer->height() / 2),
              qRgb(0, 200, 0));
    EXPECT_NE(Find<QLabel>("lblInfo")->text().indexOf("4800 x 7200"), -1);

    // Cancel, clicked while the next large picture is read, leaves the one before in view, in
    // its own place.
    const QRect place = viewer->geometry();
    large.Palette[1] = Image::PaletteEntry{200, 0, 0, 0};
    large.Width = 9600; // another shape
    large.Pixels.assign(std::size_t{9600} * 7200, 1);
    const auto click = QObject::connect(status->pbProgress, &QProgressBar::valueChanged, [&] {
        if (status->cmdCancel->isVisible())
            QTest::mouseClick(status->cmdCancel, Qt::LeftButton);
    });
    Load(large);
    QObject::disconnect(click);
    EXPECT_TRUE(ui.Shown.empty());
    EXPECT_FALSE(status->isVisible());
    EXPECT_TRUE(form.isEnabled());
    EXPECT_EQ(viewer->pixmap().toImage().pixel(viewer->width() / 2, viewer->height() / 2),
              qRgb(0, 200, 0));
    EXPECT_EQ(viewer->geometry(), place);

    // Only the headers of a 1 GiB picture: read, it would be refused as cut short.
    std::vector<std::uint8_t> headers = MakeBmp(TestPicture(96, 72, 8));
    headers.resize(54 + 1024);
    for (auto [at, value] : {std::pair{18, 32736}, {22, 32760}})
        for (int i = 0; i < 4; ++i)
            headers[std::size_t(at + i)] = std::uint8_t(value >> (8 * i));
    files.Put("/c/huge.bmp", headers);
    ClickDrive(form, "Work (C:)");
    ClickFile(form, "huge.bmp");
    ASSERT_EQ(ui.Shown.size(), 1u);
    EXPECT_EQ(ui.Shown[0].Text, "Image format unsupported\r\nThe file " +
                                    Platform::JoinHostPath("/c", "huge.bmp") +
                                    " cannot be read: a picture of 32736 x 32760 (1,022 MB) is "
                                    "larger than the 256 MB the Viewer shows.");
    EXPECT_NE(Find<QLabel>("lblInfo")->text().indexOf("4800 x 7200"), -1); // the picture before
}

TEST_F(AtTheScreensScale, TheViewerUsesTheScreensPixelsAndKeepsTheColoursUnblurred)
{
    SelectTab(3);
    auto* viewer = Find<QLabel>("imgViewer");
    const Image::ImageData tileset = TestPicture(288, 216, 8, 3);
    Load(tileset);
    const QPixmap shown = viewer->pixmap();
    EXPECT_EQ(shown.devicePixelRatio(), viewer->devicePixelRatioF());
    EXPECT_EQ(shown.size(), viewer->contentsRect().size() * viewer->devicePixelRatioF());
    // Fitted at its own size, at 100 % and at 200 %: each pixel a block of whole screen pixels
    // in the colour of its palette entry, never a blend of its neighbours.
    const QImage picture = ToQImage(tileset);
    EXPECT_EQ(BlockSize(viewer->grab(viewer->contentsRect()).toImage(), picture), scale);
    auto* zoomed = Find<QLabel>("imgZoomed");
    for (const auto& [entry, times] : {std::pair{"mnuActual", 1}, {"mnuDouble", 2}}) {
        Entry(entry)->trigger();
        EXPECT_EQ(BlockSize(zoomed->grab().toImage(), picture), times * scale) << entry;
    }
}

} // namespace

namespace {

using namespace WindowTests;

TEST_F(MainWindow, TheViewerZoomsPansAndNumbersTheTiles)
{
    const DesktopLanguage english(QLocale(QLocale::English, QLocale::UnitedStates));
    SelectTab(3);
    const Image::ImageData set = TestPicture(1056, 864, 8, 6);
    Load(set);
    auto* viewer = Find<QLabel>("imgViewer");
    auto* zoomed = Find<QLabel>("imgZoomed");
    auto* area = Find<QScrollArea>("scrViewer");
    const QSize fitted = viewer->size();
    // Its size written as the status line writes it.
    ASSERT_EQ(files.Bytes("/c/f1.bmp").size(), 913462u);
    EXPECT_EQ(Find<QLabel>("lblInfo")->text(),
              "1056 x 864, 8 bits per pixel, 132 tiles, 913,462 bytes");
    EXPECT_EQ(Find<QLabel>("lblFile")->text(), "1056 x 864, 8 bits, 913,462 bytes");

    // Ctrl+1: the tileset at its own size, larger than the frame, so it pans.
    QTest::keySequence(&form, QKeySequence(Qt::CTRL | Qt::Key_1));
    EXPECT_EQ(form.Viewer().Zoom(), ViewerZoom::Actual);
    EXPECT_TRUE(area->isVisible());
    EXPECT_FALSE(viewer->isVisible());
    EXPECT_EQ(zoomed->size(), QSize(1056, 864));
    const Image::PaletteEntry& corner = set.Palette[set.Pixels[0]];
    EXPECT_EQ(zoomed->pixmap().toImage().pixel(0, 0),
              qRgb(corner.rgbRed, corner.rgbGreen, corner.rgbBlue));
    QScrollBar* across = area->horizontalScrollBar();
    ASSERT_GT(across->maximum(), 0);
    const int before = across->value();
    QTest::mousePress(area->viewport(), Qt::LeftButton, {}, QPoint(200, 100));
    QMouseEvent drag(QEvent::MouseMove, QPointF(150, 100),
                     area->viewport()->mapToGlobal(QPointF(150, 100)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(area->viewport(), &drag);
    QTest::mouseRelease(area->viewport(), Qt::LeftButton, {}, QPoint(150, 100));
    EXPECT_EQ(across->value(), before + 50);

    // The wheel: a notch in is twice the size, two notches out fit the frame again.
    const auto turn = [&](QWidget* target, int notches) {
        QWheelEvent wheel(QPointF(10, 10), target->mapToGlobal(QPointF(10, 10)), {},
                          {0, notches * 120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(target, &wheel);
    };
    turn(area->viewport(), 1);
    EXPECT_EQ(form.Viewer().Zoom(), ViewerZoom::Double);
    EXPECT_EQ(zoomed->size(), QSize(2112, 1728));
    turn(area->viewport(), -1);
    turn(area->viewport(), -1);
    EXPECT_EQ(form.Viewer().Zoom(), ViewerZoom::Fit);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->size(), fitted);

    // The numbers: drawn over the picture, the rip's order down each column.
    QTest::keySequence(&form, QKeySequence(Qt::CTRL | Qt::Key_1));
    const QImage plain = zoomed->pixmap().toImage();
    Entry("mnuNumbers")->trigger();
    const QImage numbered = zoomed->pixmap().toImage();
    EXPECT_NE(plain, numbered);
    // Tile 13 (column 1, row 0) is marked at its top-left corner, tile 1's bottom is not.
    const auto changedNear = [&](int x, int y) {
        for (int dy = 0; dy < 16; ++dy)
            for (int dx = 0; dx < 16; ++dx)
                if (plain.pixel(x + dx, y + dy) != numbered.pixel(x + dx, y + dy))
                    return true;
        return false;
    };
    EXPECT_TRUE(changedNear(97, 1));
    EXPECT_FALSE(changedNear(40, 40));
    // Another tileset keeps the zoom the user chose.
    Load(TestPicture(288, 216, 8, 7));
    EXPECT_EQ(zoomed->size(), QSize(288, 216));
}

} // namespace

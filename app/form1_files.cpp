// What a click on a file of the list, or on a node of the tree, does for each tab.
#include <QImage>
#include <QPixmap>
#include <cmath>

#include "app/form1.h"
#include "browser/tree_rules.h"
#include "errors/guarded_step.h"
#include "image/bitmap_header.h"
#include "image/tile_image.h"
#include "platform/file_error.h"

namespace {
// A picture that cannot be decoded; not in the disk-error table, so it is reported as unknown.
constexpr int InvalidPicture = 481;
} // namespace

void Form1::NodeClicked()
{
    if (SelectedTab() != Tab::Assembler)
        return;
    pbxTilePreview->Clear();
    pbxTilePreview->Refresh();
    // The tile goes with its picture: "Add to tileset" must not add a tile the user cannot see.
    currentTile_ = ImageData{};
    EnableEffects(false);
}

void Form1::ShowReadRefusal(const modFileBMP::ReadResult& result, const std::string& path)
{
    if (result.Outcome != modFileBMP::ReadOutcome::Refused)
        return;
    const std::string text =
        result.Verdict == modFileBMP::BmpVerdict::UnsupportedFormat
            ? "Image format unsupported"
            : "The file " + path + " is damaged and cannot be read: " + result.Reason + ".";
    ui_.ShowMessage(text, "Error", Platform::Buttons::Ok, Platform::Icon::Critical);
}

void Form1::FileClick()
{
    const std::string path = file1_->SelectedPath();
    if (Busy() || path.empty())
        return;
    const Platform::StepRunner guarded =
        Errors::PolicyRunner(Errors::ReportVariant::BareWords, ui_);
    switch (SelectedTab()) {
    case Tab::Assembler:
        guarded([&] {
            ShowReadRefusal(modFileBMP::ReadBitmap(path, currentTile_, files_, guarded), path);
        });
        guarded([&] {
            pbxTilePreview->Clear();
            TileModule::DrawImage(*pbxTilePreview, currentTile_);
            pbxTilePreview->Refresh();
            EnableEffects(true);
        });
        break;
    case Tab::Ripper:
        guarded([&] {
            const auto result = modFileBMP::ReadBitmap(path, ripSource_, files_, guarded);
            if (result.Read())
                ripSourceFile_ = path;
            ShowReadRefusal(result, path);
        });
        guarded([&] {
            pbxSetPreview->Clear();
            TileModule::DrawImage(*pbxSetPreview, ripSource_);
            pbxSetPreview->Refresh();
            mnuRip->setEnabled(true);
            cmdRip->setEnabled(true);
        });
        break;
    case Tab::Viewer:
        FitViewerImage(path);
        break;
    }
}

namespace {

// The picture in the screen's own pixels, so a high-density screen shows its detail and the
// label has nothing left to rescale. Enlarged, each pixel stays a sharp block, as drawn; made
// smaller, it is smoothed.
QPixmap ViewerPixmap(const QImage& picture, QSize size, qreal ratio)
{
    const QSize device(int(std::lround(size.width() * ratio)),
                       int(std::lround(size.height() * ratio)));
    const bool enlarged = device.width() > picture.width() || device.height() > picture.height();
    QPixmap pixmap = QPixmap::fromImage(
        picture.scaled(device, Qt::IgnoreAspectRatio,
                       enlarged ? Qt::FastTransformation : Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace

void Form1::FitViewerImage(const std::string& path)
{
    const auto header = TileModule::ReadBitmapHeader(path, files_);
    imgViewer->hide();
    // A top-down picture gives its height as a negative number; it is as high as any other.
    const Browser::ViewerPlace place = Browser::FitViewerImage(
        header.Width, std::abs(header.Height), twipsPerPixel_, twipsPerPixel_,
        FrFrame[3]->width() * twipsPerPixel_, FrFrame[3]->height() * twipsPerPixel_);
    imgViewer->setGeometry(Px(int(std::lround(place.Left))), Px(int(std::lround(place.Top))),
                           Px(int(std::lround(place.Width))), Px(int(std::lround(place.Height))));
    // The picture is read by the program's own reader, so the viewer shows exactly what the
    // Ripper would cut: a file it refuses is a picture that cannot be loaded, and a failure of
    // the disk has its number for the disk-error dialog.
    Errors::RunGuardedStep(
        [&] {
            ImageData picture;
            const auto result =
                modFileBMP::ReadBitmap(path, picture, files_, Platform::RunStraight);
            if (!result.Read())
                throw Platform::FileError(InvalidPicture, "Invalid picture", path);
            const QSize area = imgViewer->contentsRect().size();
            imgViewer->setPixmap(area.isEmpty() ? QPixmap()
                                                : ViewerPixmap(ToQImage(picture), area,
                                                               imgViewer->devicePixelRatioF()));
        },
        Errors::ReportVariant::BareWords, ui_);
    imgViewer->show();
}

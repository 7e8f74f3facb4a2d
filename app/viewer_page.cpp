#include "app/viewer_page.h"

#include <QImage>
#include <QPixmap>
#include <cmath>

#include "app/picture_box.h"
#include "browser/rules/tree_rules.h"
#include "errors/guarded_step.h"
#include "image/bitmap_header.h"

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

ViewerPage::ViewerPage(const PageContext& context) : Page(context)
{
    frame_ =
        MakeFrame("Tileset Viewer", context_.Client, Twips(8880, 6960, 1215, 735), "FrFrame(3)");
    imgViewer = Named(new QLabel(frame_), "imgViewer");
    imgViewer->setGeometry(Twips(480, 480, 5175, 6375));
    imgViewer->setScaledContents(true);
    imgViewer->setFrameShape(QFrame::Box);
    frame_->hide();
    // As the window loads: the frame's design size less 50 twips, and hidden.
    imgViewer->resize(Px(1165), Px(685));
    imgViewer->hide();
}

bool ViewerPage::Lists(const TileModule::BitmapHeaderInfo& header) const
{
    return TabListsFile(Tab::Viewer, header);
}

void ViewerPage::FilesDropped(QWidget*, const std::vector<std::string>& paths)
{
    if (Busy() || paths.empty())
        return;
    ImageData picture;
    if (!ReadAsListed(paths.front(), false, picture, context_.Files)) {
        Tell(paths.front() + " is not an 8-bit tileset of whole 96 x 72 tiles.",
             Platform::Icon::Exclamation);
        return;
    }
    FitViewerImage(paths.front());
}

void ViewerPage::FitViewerImage(const std::string& path)
{
    const double twipsPerPixel = context_.TwipsPerPixel;
    const auto header = TileModule::ReadBitmapHeader(path, context_.Files);
    imgViewer->hide();
    // A top-down picture gives its height as a negative number; it is as high as any other.
    const Browser::ViewerPlace place =
        Browser::FitViewerImage(header.Width, std::abs(header.Height), twipsPerPixel, twipsPerPixel,
                                frame_->width() * twipsPerPixel, frame_->height() * twipsPerPixel);
    imgViewer->setGeometry(Px(int(std::lround(place.Left))), Px(int(std::lround(place.Top))),
                           Px(int(std::lround(place.Width))), Px(int(std::lround(place.Height))));
    // The picture is read by the program's own reader, so the viewer shows exactly what the
    // Ripper would cut: a file it refuses is a picture that cannot be loaded, and a failure of
    // the disk has its number for the disk-error dialog.
    // A picture it refuses cannot be loaded, which the disk-error policy reports as unknown.
    ImageData picture;
    modFileBMP::ReadResult result;
    const auto variant = Errors::ReportVariant::BareWords;
    if (Errors::RunGuardedStep(
            [&] {
                result =
                    modFileBMP::ReadBitmap(path, picture, context_.Files, Platform::RunStraight);
            },
            variant, context_.Ui)) {
        if (result.Read()) {
            const QSize area = imgViewer->contentsRect().size();
            imgViewer->setPixmap(area.isEmpty() ? QPixmap()
                                                : ViewerPixmap(ToQImage(picture), area,
                                                               imgViewer->devicePixelRatioF()));
        } else {
            // The reader's reason after the words of the policy.
            Errors::ReportUnknown(result.Refused ? result.Refused->Reason : "Invalid picture",
                                  Errors::ReportVariant::Description, context_.Ui);
        }
    }
    imgViewer->show();
}

#include "app/viewer_page.h"

#include "app/commands/failure_box.h"
#include "app/commands/file_reading.h"
#include "app/commands/sentences.h"
#include "app/commands/viewer_picture.h"
#include "app/docks.h"
#include "app/menu_bar.h"
#include "app/settings.h"
#include "app/viewer_drawing.h"
#include "app/window_numbers.h"

#include <QActionGroup>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <tuple>

#include "app/frm_status.h"
#include "app/picture_box.h"
#include "assembler/tileset_survey.h"
#include "browser/file_list.h"
#include "browser/host_text.h"
#include "errors/guarded_step.h"
#include "image/bitmap_header.h"
#include "platform/host_path.h"
#include "platform/watched_reading.h"

namespace {

// Pictures from this size on are read with the progress window; smaller ones take a blink.
constexpr std::uint64_t ReadWithProgressBytes = std::uint64_t{32} << 20;

// The longest side of the copy a larger picture is fitted from: more than any screen shows.
constexpr int ReducedSide = 4096;

} // namespace

ViewerPage::ViewerPage(const PageContext& context) : Page(context)
{
    tiling_ = new TilingWindow(context_.Window, "frmTilingViewer", [this] { ShowTiling(false); });
    followed_ = FollowFile([this] { FitViewerImage(path_); }, [this] { FileGone(); });
    frame_ =
        MakeFrame("Tileset Viewer", context_.Client, Twips(8880, 6960, 1215, 735), "FrFrame(3)");
    fittedPicture_ = Named(new QLabel(frame_), "imgViewer");
    fittedPicture_->setGeometry(Twips(480, 480, 5175, 6375));
    fittedPicture_->setScaledContents(true);
    fittedPicture_->setFrameShape(QFrame::Box);
    fittedPicture_->setAccessibleName("Tileset");
    fittedPicture_->setAccessibleDescription(
        "The tileset scaled to fit; Ctrl+1 and Ctrl+2 enlarge it");
    enlargedArea_ = Named(new QScrollArea(frame_), "scrViewer");
    enlargedArea_->setAlignment(Qt::AlignCenter);
    enlargedArea_->setFrameShape(QFrame::NoFrame);
    enlargedArea_->setAccessibleName("Tileset, enlarged");
    enlargedArea_->hide();
    enlargedPicture_ = Named(new QLabel, "imgZoomed");
    enlargedArea_->setWidget(enlargedPicture_);
    infoLine_ = Named(new QLabel(frame_), "lblInfo");
    QFont small = frame_->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    infoLine_->setFont(small);
    infoLine_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    infoLine_->setAutoFillBackground(true);
    infoLine_->hide();
    frame_->hide();
    // As the window loads: the frame's design size less 50 twips, and hidden.
    fittedPicture_->resize(Px(1165), Px(685));
    fittedPicture_->hide();

    const MenuBar& bar = context_.Bar;
    fitEntry_ = bar.Entry("mnuFit");
    actualEntry_ = bar.Entry("mnuActual");
    doubleEntry_ = bar.Entry("mnuDouble");
    auto* zooms = new QActionGroup(this);
    for (QAction* entry : {fitEntry_, actualEntry_, doubleEntry_})
        zooms->addAction(entry);
    fitEntry_->setChecked(true);
    numbersEntry_ = bar.Entry("mnuNumbers");
    compareEntry_ = bar.Entry("mnuCompare");
    tilingEntry_ = bar.Entry("mnuTilingViewer");
    connect(compareEntry_, &QAction::triggered, this, [this] {
        Guarded([this] {
            std::string path;
            (void)Errors::RunGuardedStep(
                [&] {
                    path = context_.Ui.AskOpenFileName(context_.File1.HostFolder(),
                                                       Platform::OpenFor::Comparison);
                },
                Errors::ReportVariant::Description, context_.Ui);
            if (!path.empty())
                CompareWith(path);
        });
    });
    connect(tilingEntry_, &QAction::triggered, this, [this] { Guarded([this] { ShowTiling(); }); });
    connect(fitEntry_, &QAction::triggered, this, [this] { SetZoom(ViewerZoom::Fit); });
    connect(actualEntry_, &QAction::triggered, this, [this] { SetZoom(ViewerZoom::Actual); });
    connect(doubleEntry_, &QAction::triggered, this, [this] { SetZoom(ViewerZoom::Double); });
    connect(numbersEntry_, &QAction::triggered, this,
            [this] { Guarded([this] { ShowTileset(); }); });
    for (QWidget* target : {static_cast<QWidget*>(frame_), static_cast<QWidget*>(fittedPicture_),
                            enlargedArea_->viewport()})
        target->installEventFilter(this);
    // The status line tells the pixel under the mouse.
    fittedPicture_->setMouseTracking(true);
    enlargedArea_->viewport()->setMouseTracking(true);
    enlargedPicture_->setMouseTracking(true);
}

QString ViewerPage::StatusText() const
{
    if (shown_.isNull())
        return {};
    QString text;
    if (zoom_ == ViewerZoom::Fit) {
        const int width = fittedPicture_->contentsRect().width();
        text = QString("zoom: fitted, %1 %")
                   .arg(int(std::lround(100.0 * width / std::max(shown_.width(), 1))));
    } else {
        text = zoom_ == ViewerZoom::Double ? QString("zoom: 200 %") : QString("zoom: 100 %");
    }
    if (comparedWith_.isEmpty())
        return text;
    return text + QString::fromStdString(std::string(Commands::StatusDot) +
                                         Commands::ComparisonStatus(differences_, sizeDiffers_,
                                                                    comparedWith_.toStdString()));
}

void ViewerPage::Recall(const Settings& settings)
{
    SetZoom(ViewerZoom(settings.Number("Viewer/Zoom", 0, 2, 0)));
    numbersEntry_->setChecked(settings.Flag("Viewer/Numbers", false));
}

void ViewerPage::Remember(Settings& settings) const
{
    settings.SetNumber("Viewer/Zoom", int(zoom_));
    settings.SetFlag("Viewer/Numbers", numbersEntry_->isChecked());
}

bool ViewerPage::CompareWith(const std::string& path)
{
    if (shown_.isNull())
        return false;
    // What the Viewer would not show, it does not compare either.
    const std::optional<Image::ImageData> other =
        Commands::ReadForViewer(path, context_.Files, context_.Ui, WindowNumber);
    if (!other)
        return false;
    std::int64_t outside = 0;
    const Image::ImageData current = FromQImage(shown_);
    const auto differences = Assembler::CompareTilesets(current, *other, &outside);
    differing_.clear();
    for (const Assembler::CellDifference& difference : differences)
        if (difference.What != Assembler::CellDifference::Kind::OnlyInSecond)
            differing_.emplace_back(difference.Column, difference.Row);
    differences_ = int(differences.size());
    // Two pictures of other sizes are never the same, whole cells alike or not.
    sizeDiffers_ = current.Width != other->Width || current.Height != other->Height || outside > 0;
    comparedWith_ = Browser::ShownFileName(path);
    ShowTileset();
    if (zoom_ == ViewerZoom::Fit)
        DrawFitted();
    emit statusChanged();
    return true;
}

void ViewerPage::ChooseTile(QPointF at)
{
    const int rows = shown_.height() / Image::TileHeight;
    const int column = int(std::floor(at.x())) / Image::TileWidth;
    const int row = int(std::floor(at.y())) / Image::TileHeight;
    if (rows == 0 || at.x() < 0 || at.y() < 0 || column >= shown_.width() / Image::TileWidth ||
        row >= rows)
        return;
    tilingTile_ = column * rows + row;
    if (tiling_->isVisible())
        ShowTiling(false);
}

void ViewerPage::ShowTiling(bool bringUp)
{
    const std::array<QImage, 9> around = CellsAround(shown_, tilingTile_);
    const QString name = Browser::ShownFileName(path_);
    tiling_->Show(around[4], around,
                  around[4].isNull() ? QString("No tileset of whole 96 x 72 tiles.")
                                     : QString("tile %1 of %2").arg(tilingTile_ + 1).arg(name));
    if (bringUp)
        ShowDocked(tiling_);
}

void ViewerPage::Pointed(QPointF at)
{
    const int x = int(std::floor(at.x()));
    const int y = int(std::floor(at.y()));
    QString text = PixelText(shown_, x, y);
    if (!text.isEmpty() && shown_.width() % Image::TileWidth == 0 &&
        shown_.height() % Image::TileHeight == 0) {
        // Numbered as the rip numbers them: down each column.
        const int rows = shown_.height() / Image::TileHeight;
        text = QString("tile %1 \u00b7 ")
                   .arg(x / Image::TileWidth * rows + y / Image::TileHeight + 1) +
               text;
    }
    emit pointing(text);
}

bool ViewerPage::Lists(const Image::BitmapHeaderInfo& header) const
{
    return TabListsFile(Tab::Viewer, header);
}

void ViewerPage::UpdateActions()
{
    // The View menu is shared with the Assembler's zoom view: each tab shows its own entries.
    for (QAction* entry :
         {fitEntry_, actualEntry_, doubleEntry_, numbersEntry_, compareEntry_, tilingEntry_}) {
        entry->setEnabled(onOwnTab_);
        entry->setVisible(onOwnTab_);
    }
    compareEntry_->setEnabled(onOwnTab_ && !shown_.isNull());
    tilingEntry_->setEnabled(onOwnTab_ && !shown_.isNull());
}

void ViewerPage::FilesDropped(QWidget*, const std::vector<std::string>& paths)
{
    if (paths.empty())
        return;
    if (!Commands::DroppedFileRead(paths.front(), false, context_.Files, context_.Ui,
                                   paths.front() +
                                       " is not an 8-bit tileset of whole 96 x 72 tiles."))
        return;
    FitViewerImage(paths.front());
}

void ViewerPage::FitViewerImage(const std::string& path)
{
    const auto header = Image::ReadBitmapHeader(path, context_.Files);
    // A picture beyond what the Viewer can hold is refused before a byte of it is read.
    if (auto shown = Commands::ViewerRefusal(header, WindowNumber); !shown) {
        Platform::Failure failure = shown.ReleaseError();
        failure.Path = path;
        Commands::ShowFailure(failure, context_.Ui);
        return;
    }
    const std::uint64_t bytes = Commands::ViewerPictureBytes(header);
    fittedPicture_->hide();
    // A top-down picture gives its height as a negative number; it is as high as any other.
    PlaceFitted(header.Width, std::abs(header.Height));
    // The picture is read by the program's own reader, so the viewer shows exactly what the
    // Ripper would cut: a file it refuses is a picture that cannot be loaded, and a failure of
    // the disk has its number for the disk-error dialog.
    // A picture it refuses cannot be loaded, which the disk-error policy reports as unknown.
    Image::ImageData picture;
    QImage image, reduced;
    bool cancelled = false;
    const auto read = [&](Platform::FileSystem& files) {
        Platform::Result<Image::PictureRead> got =
            Image::ReadBitmap(path, picture, files, Platform::RunStraight);
        if (!got)
            return got;
        image = ToQImage(picture);
        // Scaling a huge picture to the frame takes seconds: done once here, off the window's
        // thread, for every fitted drawing after.
        if (image.width() > ReducedSide || image.height() > ReducedSide)
            reduced =
                image.scaled(ReducedSide, ReducedSide, Qt::KeepAspectRatio, Qt::FastTransformation);
        return got;
    };
    const auto result = Commands::ReadUnderPolicy(
        [&]() -> Platform::Result<Image::PictureRead> {
            if (bytes < ReadWithProgressBytes)
                return read(context_.Files);
            // A large picture is read off the window's thread, with its progress and a Cancel.
            std::atomic<bool> cancel{false};
            Platform::WatchedReading watched(context_.Files, context_.Status, cancel);
            context_.Status.SetBusy(true);
            const std::unique_ptr<FrmStatus, void (*)(FrmStatus*)> done(
                &context_.Status, [](FrmStatus* status) { status->SetBusy(false); });
            context_.Status.SetStage("Reading " + path);
            Platform::Result<Image::PictureRead> got = Image::PictureRead{};
            context_.Status.RunCancellable([&] { got = read(watched); }, cancel);
            // Cancelled after the last read, the picture is not shown either.
            cancelled = cancel.load();
            return got;
        },
        Errors::ReportVariant::BareWords, context_.Ui);
    if (!cancelled) {
        if (result) {
            shown_ = std::move(image);
            path_ = path;
            followed_->Follow(path);
            // A comparison was of the picture before.
            differing_.clear();
            differences_ = 0;
            sizeDiffers_ = false;
            comparedWith_.clear();
            tilingTile_ = 0;
            reduced_ = std::move(reduced);
            const int tiles =
                (picture.Width / Image::TileWidth) * (picture.Height / Image::TileHeight);
            infoLine_->setText(
                QString("%1 x %2, %3 bits per pixel, %4, %5 bytes")
                    .arg(picture.Width)
                    .arg(picture.Height)
                    .arg(picture.BitCount)
                    .arg(QString::fromStdString(Commands::Counted(tiles, "tile", "tiles")))
                    .arg(QString::fromStdString(WindowNumber(std::int64_t(result->FileBytes)))));
            DrawFitted();
        } else {
            // A picture the reader refuses is told as on every tab; a disk failure the user
            // passed over was told already.
            Commands::ShowFailure(result.Error(), context_.Ui);
        }
    } else if (!shown_.isNull()) {
        // The picture before stays, in its own place.
        PlaceFitted(shown_.width(), shown_.height());
        DrawFitted();
    }
    fittedPicture_->show();
    PlaceInfo();
    if (zoom_ != ViewerZoom::Fit)
        ShowTileset();
    if (tiling_->isVisible())
        ShowTiling(false);
}

void ViewerPage::FileGone()
{
    const std::string gone = path_;
    path_.clear();
    shown_ = QImage();
    reduced_ = QImage();
    differing_.clear();
    comparedWith_.clear();
    fittedPicture_->setPixmap(QPixmap());
    fittedPicture_->hide();
    enlargedPicture_->setPixmap(QPixmap());
    infoLine_->setText(QString::fromStdString(Commands::GoneSentence(gone)));
    PlaceInfo();
    emit statusChanged();
}

void ViewerPage::PlaceInfo()
{
    if (infoLine_->text().isEmpty())
        return;
    // The line at the frame's foot, over the picture's edge when the picture reaches it.
    const int line = infoLine_->sizeHint().height();
    infoLine_->setGeometry(Px(120), frame_->height() - line - Px(60), frame_->width() - Px(240),
                           line);
    infoLine_->show();
    infoLine_->raise();
}

QPixmap ViewerPage::Drawn(QSize size, qreal ratio) const
{
    return DrawTileset(shown_, reduced_, size, ratio,
                       {differing_, numbersEntry_->isChecked(), infoLine_->font()});
}

void ViewerPage::ShowTileset()
{
    if (shown_.isNull())
        return;
    PlaceInfo();
    if (zoom_ == ViewerZoom::Fit) {
        enlargedArea_->hide();
        DrawFitted();
        fittedPicture_->show();
        emit statusChanged();
        return;
    }
    const int scale = zoom_ == ViewerZoom::Double ? 2 : 1;
    enlargedPicture_->setPixmap(Drawn(shown_.size() * scale, enlargedArea_->devicePixelRatioF()));
    enlargedPicture_->resize(shown_.size() * scale);
    enlargedArea_->setGeometry(Px(120), Px(300), frame_->width() - Px(240),
                               infoLine_->y() - Px(300) - Px(30));
    enlargedArea_->viewport()->setCursor(Qt::OpenHandCursor);
    fittedPicture_->hide();
    enlargedArea_->show();
    emit statusChanged();
}

void ViewerPage::SetZoom(ViewerZoom zoom)
{
    // A change of zoom keeps the middle of what is seen in the middle.
    const auto middle = [](QScrollBar* bar, int page) {
        return bar->maximum() + page > 0 ? (bar->value() + page / 2.0) / (bar->maximum() + page)
                                         : 0.5;
    };
    const double across =
        middle(enlargedArea_->horizontalScrollBar(), enlargedArea_->viewport()->width());
    const double down =
        middle(enlargedArea_->verticalScrollBar(), enlargedArea_->viewport()->height());
    zoom_ = zoom;
    (zoom == ViewerZoom::Fit      ? fitEntry_
     : zoom == ViewerZoom::Actual ? actualEntry_
                                  : doubleEntry_)
        ->setChecked(true);
    ShowTileset();
    for (auto [bar, place, page] :
         {std::tuple{enlargedArea_->horizontalScrollBar(), across,
                     enlargedArea_->viewport()->width()},
          {enlargedArea_->verticalScrollBar(), down, enlargedArea_->viewport()->height()}})
        bar->setValue(int(std::lround(place * (bar->maximum() + page) - page / 2.0)));
}

void ViewerPage::PlaceFitted(int width, int height)
{
    const double twipsPerPixel = context_.TwipsPerPixel;
    const Commands::ViewerPlace place =
        Commands::FitViewerImage(width, height, twipsPerPixel, twipsPerPixel,
                                 frame_->width() * twipsPerPixel, frame_->height() * twipsPerPixel);
    // The picture's place is inside the label's border: a picture shown at its own size gets one
    // screen pixel for each of its pixels, not a rescaling that blends them.
    const int border = fittedPicture_->frameWidth();
    fittedPicture_->setGeometry(Px(int(std::lround(place.Left))) - border,
                                Px(int(std::lround(place.Top))) - border,
                                Px(int(std::lround(place.Width))) + 2 * border,
                                Px(int(std::lround(place.Height))) + 2 * border);
    fittedFor_ = frame_->size();
}

void ViewerPage::DrawFitted()
{
    const QSize area = fittedPicture_->contentsRect().size();
    fittedPicture_->setPixmap(area.isEmpty() ? QPixmap()
                                             : Drawn(area, fittedPicture_->devicePixelRatioF()));
}

void ViewerPage::FrameResized(QSize)
{
    if (shown_.isNull() || frame_->isHidden() || frame_->size() == fittedFor_)
        return;
    PlaceFitted(shown_.width(), shown_.height());
    ShowTileset();
}

bool ViewerPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel && !shown_.isNull()) {
        // A notch in shows more of each pixel, a notch out less: fit, own size, twice.
        const int turn = static_cast<QWheelEvent*>(event)->angleDelta().y();
        const int step = turn > 0 ? 1 : turn < 0 ? -1 : 0;
        const int next = std::clamp(int(zoom_) + step, 0, 2);
        if (next != int(zoom_))
            SetZoom(ViewerZoom(next));
        return true;
    }
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseMove || type == QEvent::MouseButtonPress) && !shown_.isNull()) {
        // The mouse's place in the picture's own pixels, fitted or enlarged: told on the status
        // line, and a click chooses the tile the tiling preview shows.
        const QPointF at = static_cast<QMouseEvent*>(event)->position();
        std::optional<QPointF> inPicture;
        if (watched == fittedPicture_) {
            const QRect area = fittedPicture_->contentsRect();
            if (!area.isEmpty())
                inPicture = QPointF((at.x() - area.left()) * shown_.width() / area.width(),
                                    (at.y() - area.top()) * shown_.height() / area.height());
        } else if (watched == enlargedArea_->viewport()) {
            const double scale = zoom_ == ViewerZoom::Double ? 2.0 : 1.0;
            inPicture = enlargedPicture_->mapFrom(enlargedArea_->viewport(), at) / scale;
        }
        // In the enlarged view a press starts a pan: the tile is chosen when it is let go
        // where it was pressed.
        if (inPicture && type == QEvent::MouseMove)
            Pointed(*inPicture);
        else if (inPicture && watched == fittedPicture_)
            ChooseTile(*inPicture);
        else if (inPicture)
            pressedAt_ = at.toPoint();
    }
    if (type == QEvent::MouseButtonRelease && watched == enlargedArea_->viewport() && pressedAt_ &&
        !shown_.isNull()) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if ((at - *pressedAt_).manhattanLength() < 4) {
            const double scale = zoom_ == ViewerZoom::Double ? 2.0 : 1.0;
            ChooseTile(enlargedPicture_->mapFrom(enlargedArea_->viewport(), QPointF(at)) / scale);
        }
        pressedAt_.reset();
    }
    if (type == QEvent::Leave &&
        (watched == fittedPicture_ || watched == enlargedArea_->viewport()))
        emit pointing({});
    if (watched == enlargedArea_->viewport() &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
         type == QEvent::MouseButtonRelease)) {
        // The picture follows the mouse held down on it.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
            panFrom_ = mouse->position().toPoint();
            enlargedArea_->viewport()->setCursor(Qt::ClosedHandCursor);
            return true;
        }
        if (event->type() == QEvent::MouseMove && panFrom_) {
            const QPoint moved = mouse->position().toPoint() - *panFrom_;
            panFrom_ = mouse->position().toPoint();
            enlargedArea_->horizontalScrollBar()->setValue(
                enlargedArea_->horizontalScrollBar()->value() - moved.x());
            enlargedArea_->verticalScrollBar()->setValue(
                enlargedArea_->verticalScrollBar()->value() - moved.y());
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && panFrom_) {
            panFrom_.reset();
            enlargedArea_->viewport()->setCursor(Qt::OpenHandCursor);
            return true;
        }
    }
    return Page::eventFilter(watched, event);
}

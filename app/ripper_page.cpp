/*
 * Runs the tab that previews a tileset and cuts it into tiles. The loaded tileset is held as
 * ripSource_, its path ripSourceFile_ and its Qt copy sourceImage_, which have to change together;
 * a BitCount of 0 means none is loaded. A file comes in through FileChosen or FilesDropped, and
 * both end in Loaded, which redraws the views, while SourceGone empties the same state. The load
 * and tab handlers set flags that UpdateActions turns into enabled and visible controls.
 */
#include "app/ripper_page.h"

#include "app/commands/failure_box.h"
#include "app/commands/file_reading.h"
#include "app/commands/palette_command.h"
#include "app/commands/rip_command.h"
#include "app/commands/sentences.h"
#include "app/docks.h"
#include "app/menu_bar.h"
#include "app/settings.h"
#include "browser/file_list.h"
#include "browser/host_text.h"
#include "errors/guarded_step.h"
#include "image/palette_file.h"
#include "platform/host_path.h"

RipperPage::RipperPage(const PageContext& context) : Page(context)
{
    tiling_ = new TilingWindow(context_.Window, "frmTilingRipper", [this] { ShowTiling(false); });
    // Reloading hands FileChosen the member itself by reference, so its assignment of the path is
    // then a harmless self-assignment.
    followed_ = FollowFile([this] { FileChosen(ripSourceFile_); }, [this] { SourceGone(); });
    frame_ = MakeFrame("Ripper", context_.Client, Twips(8880, 7680, 1215, 855), "FrFrame(2)");
    progressBar_ = Named(new QProgressBar(frame_), "pbProgress");
    progressBar_->setGeometry(Twips(465, 480, 5895, 495));
    progressBar_->setToolTip("Ripping and saving tiles...");
    progressBar_->hide();
    sourcePreview_ = Named(new PictureBox(frame_), "pbxSetPreview");
    sourcePreview_->setGeometry(Twips(600, 1080, 5775, 5295));
    sourcePreview_->SetPictureSize(Px(5775), Px(5295));
    ripButton_ =
        MakeButton("\"Rip that sucker to pieces!\"", frame_, Twips(225, 6885, 3135, 495), "cmdRip");
    exitButton_ = MakeButton("Exit", frame_, Twips(3360, 6885, 3135, 495), "cmdDoneRip");
    editButton_ =
        MakeButton("Edit in Assembler", frame_, Twips(600, 6435, 2400, 375), "cmdEditInAssembler");
    // The places as designed are kept, so that FrameResized can work from them and not from the
    // current ones.
    for (QWidget* control : std::initializer_list<QWidget*>{progressBar_, sourcePreview_,
                                                            ripButton_, exitButton_, editButton_})
        built_.emplace_back(control, control->geometry());
    // Tab goes as the eye reads: "Edit in Assembler" stands above the rip and Exit.
    QWidget::setTabOrder(editButton_, ripButton_);
    QWidget::setTabOrder(ripButton_, exitButton_);
    progressBar_->setAccessibleName("Rip progress");
    sourcePreview_->setAccessibleName("Tileset to rip");
    frame_->hide();
    ripBar_ = std::make_unique<ProgressBarDisplay>(*progressBar_);

    const MenuBar& bar = context_.Bar;
    ripEntry_ = bar.Entry("mnuRip");
    savePaletteEntry_ = bar.Entry("mnuRipperSavePalette");
    editEntry_ = bar.Entry("mnuEditInAssembler");
    // How the next rip names and chooses its tiles; both off, the plain rip.
    digitsEntry_ = bar.Entry("mnuRipDigits");
    skipBlankEntry_ = bar.Entry("mnuRipSkipBlank");
    tilingEntry_ = bar.Entry("mnuTilingRipper");

    // Wraps a command for connect, so that a button and its menu entry run the same code through
    // Guarded. The wrapper takes no argument, which drops the checked state the signals carry.
    auto run = [this](std::function<void()> command) {
        return [this, command] { Guarded(command); };
    };
    const auto rip = run([this] { RipTileset(); });
    // Tested here as well as in UpdateActions, so an empty record is not sent even if the entry is
    // triggered while still enabled.
    const auto edit = run([this] {
        if (ripSource_.BitCount != 0)
            emit editInAssembler(ripSource_, ripSourceFile_);
    });
    connect(ripButton_, &QPushButton::clicked, this, rip);
    connect(ripEntry_, &QAction::triggered, this, rip);
    connect(editButton_, &QPushButton::clicked, this, edit);
    connect(editEntry_, &QAction::triggered, this, edit);
    connect(exitButton_, &QPushButton::clicked, this, &Page::exitRequested);
    connect(tilingEntry_, &QAction::triggered, this, run([this] { ShowTiling(); }));
    // A click in the preview chooses the tile the tiling preview shows.
    connect(sourcePreview_, &PictureBox::clicked, this, [this](QPoint at) {
        const auto tile = TileAt(at);
        if (!tile)
            return;
        // Stored even while the tiling window is hidden, so that it opens on the tile last
        // clicked.
        tilingTile_ = *tile;
        if (tiling_->isVisible())
            Guarded([this] { ShowTiling(false); });
    });
    connect(sourcePreview_, &PictureBox::pointed, this, [this](QPoint at) {
        const QPoint pixel = SourcePixel(at);
        const auto tile = TileAt(at);
        const QString text = PixelText(sourceImage_, pixel.x(), pixel.y());
        // Tiles count from 0 inside and from 1 on show: index 4 reads "tile 5". Where there is no
        // pixel the text is empty, and the tile is left out too.
        emit pointing(tile && !text.isEmpty() ? QString("tile %1 \u00b7 ").arg(*tile + 1) + text
                                              : text);
    });
    connect(sourcePreview_, &PictureBox::pointedAway, this, [this] { emit pointing({}); });
    connect(savePaletteEntry_, &QAction::triggered, this, run([this] {
                // Without a key index there is nothing to hand to the save, and the command does
                // nothing.
                const auto key = Image::KeyIndexOf(ripSource_);
                if (key)
                    Commands::SavePaletteAs(ripSource_.Palette, *key, context_.File1.HostFolder(),
                                            context_.Files, context_.Ui);
            }));
}

RipperPage::~RipperPage() = default;

// Undoes the scaling of ShowSource. A 1000 x 500 tileset in a 400 x 400 preview has the scale
// min(1, 0.4, 0.8) = 0.4, so the point (200, 100) is pixel (500, 250). The lower bound of 1 avoids
// dividing by zero when nothing is loaded.
QPoint RipperPage::SourcePixel(QPoint at) const
{
    // The preview shows a larger tileset made smaller, a smaller one as it is.
    const double scale =
        std::min({1.0, double(sourcePreview_->Width()) / std::max(ripSource_.Width, 1),
                  double(sourcePreview_->Height()) / std::max(ripSource_.Height, 1)});
    return QPoint(int(at.x() / scale), int(at.y() / scale));
}

// Tiles are numbered from 0 down each column, then on to the next column: with 2 rows, column 1
// and row 1 give 1 * 2 + 1 = 3. Whole-number division leaves out a partial tile at the right or
// bottom edge, and a point there gives no tile.
std::optional<int> RipperPage::TileAt(QPoint at) const
{
    const QPoint pixel = SourcePixel(at);
    const int rows = ripSource_.Height / Image::TileHeight;
    const int column = pixel.x() / Image::TileWidth;
    if (ripSource_.BitCount == 0 || column >= ripSource_.Width / Image::TileWidth ||
        pixel.y() / Image::TileHeight >= rows)
        return std::nullopt;
    return column * rows + pixel.y() / Image::TileHeight;
}

void RipperPage::ShowTiling(bool bringUp)
{
    // Index 4 is the middle of the nine cells, the chosen tile itself; a null image there means
    // there is no tile to show.
    const std::array<QImage, 9> around = CellsAround(sourceImage_, tilingTile_);
    const QString name = Browser::ShownFileName(ripSourceFile_);
    tiling_->Show(around[4], around,
                  around[4].isNull() ? QString("No tileset of whole 96 x 72 tiles.")
                                     : QString("tile %1 of %2").arg(tilingTile_ + 1).arg(name));
    // Refreshes pass false, so that a reload or a click in the preview does not bring the window
    // forward.
    if (bringUp)
        ShowDocked(tiling_);
}

std::vector<QMenu*> RipperPage::Menus() const
{
    return {context_.Bar.Menu(Commands::MenuId::Tileset)};
}

bool RipperPage::Lists(const Image::BitmapHeaderInfo& header) const
{
    return TabListsFile(Tab::Ripper, header);
}

void RipperPage::TabSelected(Tab shown)
{
    onOwnTab_ = shown == Tab::Ripper;
    if (shown == Tab::Ripper) {
        // The test is on the height against 96, as it always has been.
        ripReady_ = ripEntryEnabled_ = ripSource_.Height >= 96;
    } else if (shown == Tab::Assembler) {
        // Turns off the menu entry alone; the button's flag stays as it was. A tab that is neither
        // of these two leaves both flags alone.
        ripEntryEnabled_ = false;
    }
}

void RipperPage::UpdateActions()
{
    ripEntry_->setEnabled(ripEntryEnabled_);
    ripButton_->setEnabled(ripReady_);
    // There is something to edit only once a tileset is loaded.
    const bool loaded = ripSource_.BitCount != 0;
    editButton_->setEnabled(loaded);
    savePaletteEntry_->setVisible(onOwnTab_);
    // Limited to 8-bit records, the ones that carry a palette.
    savePaletteEntry_->setEnabled(ripSource_.BitCount == 8);
    editEntry_->setEnabled(loaded);
    // View is the other tabs' too: each shows its own entries.
    tilingEntry_->setVisible(onOwnTab_);
    tilingEntry_->setEnabled(onOwnTab_ && loaded);
}

// `extra` is the growth over the designed size, not over the last call. With 100 x 50 the preview
// becomes 100 wider and 50 taller, the progress bar 100 wider, and the buttons move down 50.
void RipperPage::FrameResized(QSize extra)
{
    if (extra == grown_)
        return;
    grown_ = extra;
    for (const auto& [control, place] : built_) {
        if (control == sourcePreview_)
            control->setGeometry(place.adjusted(0, 0, extra.width(), extra.height()));
        else if (control == progressBar_)
            control->setGeometry(place.adjusted(0, 0, extra.width(), 0));
        else // the buttons under the preview, moved down with its foot
            control->setGeometry(place.translated(0, extra.height()));
    }
    // Setting the size clears the picture, so it has to be drawn again at the new scale, or the
    // blank one refreshed when nothing is loaded.
    sourcePreview_->SetPictureSize(sourcePreview_->width(), sourcePreview_->height());
    if (ripSource_.BitCount != 0)
        ShowSource();
    else
        sourcePreview_->Refresh();
}

QString RipperPage::StatusText() const
{
    // Nothing loaded has two cases: a source that went away is named, and otherwise the text is
    // empty.
    if (ripSource_.BitCount == 0) {
        if (goneFile_.empty())
            return {};
        return QString::fromStdString(
            Commands::GoneSentence(Browser::ShownFileName(goneFile_).toStdString()));
    }
    const QString name = Browser::ShownFileName(ripSourceFile_);
    return QString::fromStdString(
        Commands::RipperStatus(name.toStdString(), ripSource_.Width, ripSource_.Height));
}

// The keys have to match those in Remember. Both options are off when nothing was kept, which is
// the plain rip.
void RipperPage::Recall(const Settings& settings)
{
    digitsEntry_->setChecked(settings.Flag("Ripper/ThreeDigits", false));
    skipBlankEntry_->setChecked(settings.Flag("Ripper/LeaveOutBlank", false));
}

void RipperPage::Remember(Settings& settings) const
{
    settings.SetFlag("Ripper/ThreeDigits", digitsEntry_->isChecked());
    settings.SetFlag("Ripper/LeaveOutBlank", skipBlankEntry_->isChecked());
}

// The choice between fitted and plain has to agree with the scale in SourcePixel, or clicks would
// land on the wrong tile.
void RipperPage::ShowSource()
{
    // A tileset larger than the preview is shown whole, made smaller; one that fits, as it is.
    if (ripSource_.Width > sourcePreview_->Width() || ripSource_.Height > sourcePreview_->Height())
        sourcePreview_->ShowFitted(sourceImage_);
    else
        ShowPicture(*sourcePreview_, ripSource_);
}

void RipperPage::Loaded()
{
    // After a read that failed the source before stays, and so does the news of one gone.
    if (ripSource_.BitCount != 0) {
        followed_->Follow(ripSourceFile_);
        goneFile_.clear();
    }
    // Converted before the views are redrawn, since both ShowTiling and ShowSource draw from this
    // copy.
    sourceImage_ = ToQImage(ripSource_);
    // Back to the first tile, because the old index may lie outside the new tileset.
    tilingTile_ = 0;
    if (tiling_->isVisible())
        ShowTiling(false);
    ShowSource();
    ripReady_ = ripEntryEnabled_ = true;
    emit statusChanged();
}

void RipperPage::SourceGone()
{
    // Copied before the path is cleared: StatusText names the lost file from it.
    goneFile_ = ripSourceFile_;
    ripSourceFile_.clear();
    ripSource_ = {};
    sourceImage_ = QImage();
    tilingTile_ = 0;
    ripReady_ = ripEntryEnabled_ = false;
    // Clear changes the off-screen picture alone; Refresh puts it on the screen.
    sourcePreview_->Clear();
    sourcePreview_->Refresh();
    if (tiling_->isVisible())
        ShowTiling(false);
    emit statusChanged();
}

void RipperPage::FileChosen(const std::string& path)
{
    const Platform::StepRunner guarded =
        Errors::PolicyRunner(Errors::ReportVariant::BareWords, context_.Ui);
    (void)guarded([&] {
        const auto read = Image::ReadBitmap(path, ripSource_, context_.Files, guarded);
        // The path changes only after a successful read, so that it keeps naming the tileset
        // actually held.
        if (read)
            ripSourceFile_ = path;
        else
            Commands::ShowFailure(read.Error(), context_.Ui);
    });
    (void)guarded([&] { Loaded(); });
}

// Files after the first are ignored.
void RipperPage::FilesDropped(QWidget*, const std::vector<std::string>& paths)
{
    if (paths.empty())
        return;
    // The first file loads as a click on it in the list would.
    auto source = Commands::DroppedFileRead(paths.front(), false, context_.Files, context_.Ui,
                                            paths.front() +
                                                " is not an 8-bit tileset of whole 96 x 72 tiles.");
    // A file that was refused leaves the earlier tileset and its path in place.
    if (!source)
        return;
    ripSource_ = std::move(*source);
    ripSourceFile_ = paths.front();
    Loaded();
}

void RipperPage::RipTileset()
{
    // The menu entries themselves hold the options and are read at the moment of the rip.
    // Unticked, the digit count passed is 0.
    const Ripper::RipOptions options{.Digits = digitsEntry_->isChecked() ? 3 : 0,
                                     .SkipBlank = skipBlankEntry_->isChecked()};
    Commands::RipTileset(ripSource_, ripSourceFile_, context_.File1.HostFolder(), context_.Files,
                         context_.Ui, *ripBar_, options);
}

/*
 * Ties the Assembler tab's widgets and menu entries to one workshop object, which holds the
 * tileset grid and the current tile. Menu entries and the Add and Save buttons run inside Guarded;
 * those that change the tileset reach the workshop directly or through files_. The workshop
 * answers with a notice, and WorkshopChanged redraws what that notice names. UpdateActions and
 * StatusText then read the present state afresh, including fileEntriesEnabled_ and
 * savedColoursLine_, which the notices keep up to date. The widgets must exist before Connect
 * runs, because it hooks up their signals and installs the listener that draws on them.
 */
#include "app/assembler_page.h"

#include "app/fitted_label.h"

#include <QActionGroup>

#include "app/commands/failure_box.h"
#include "app/commands/recipe_command.h"
#include "app/commands/save_command.h"
#include "app/commands/sentences.h"
#include "app/menu_bar.h"
#include "app/settings.h"
#include "assembler/grid_edit.h"
#include "browser/file_list.h"
#include "browser/host_text.h"
#include "platform/host_path.h"

namespace {

// fromStdString reads the bytes as UTF-8, so text passed here must be in that encoding.
QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

// workshop_ is declared before files_ and sources_ in the class, so it is already built when they
// take a reference to it. The save callback handed to files_ is only stored here; it needs
// zoomView_, which does not exist until BuildControls has run.
AssemblerPage::AssemblerPage(const PageContext& context)
    : Page(context), files_(workshop_, context.Files, context.Ui, [this] { return SaveTileset(); }),
      sources_(workshop_, [this](std::function<void()> changed, std::function<void()> gone) {
          return FollowFile(std::move(changed), std::move(gone));
      })
{
    BuildControls();
    ConnectEntries();
    Connect();
    // As the window loads: the preview in screen pixels.
    tilePreview_->setFixedSize(Image::TileWidth, Image::TileHeight);
    tilePreview_->SetBackColour(ButtonFaceColour());
    tilePreview_->SetPictureSize(Image::TileWidth, Image::TileHeight);
}

AssemblerPage::~AssemblerPage()
{
    // The frame with the zoom view and the workshop's windows go with the workshop they show.
    workshop_.SetListener({});
    // The listener is emptied first because it uses windows_ and zoomView_, which these two
    // deletes end. Both were given a reference to workshop_; as a member it is destroyed only
    // after this body, so they must be deleted here and not left to a parent that may outlive the
    // page.
    delete windows_;
    delete frame_;
}

// The labels and frames made here are children of frame_, directly or through previewFrame_, so
// the raw pointers need no delete of their own. windows_ hangs on the main window instead, which
// is why the destructor deletes it separately.
void AssemblerPage::BuildControls()
{
    frame_ = MakeFrame("Assembler", context_.Client, Twips(3000, 480, 7095, 8055), "FrFrame(1)");
    // Handed to the zoom view and the report windows so that input handled there runs under the
    // same guard as the page's own commands.
    const auto run = [this](const std::function<void()>& input) { Guarded(input); };
    zoomView_ = new ZoomView(frame_, context_.TwipsPerPixel, workshop_, run);
    windows_ = new WorkshopWindows(context_.Window, workshop_, run);
    addButton_ = MakeButton("Add to tileset", frame_, Twips(2985, 5610, 3135, 495), "cmdAdd");
    addButton_->setToolTip("Adds the currenlty previewed tile to the tileset");
    previewFrame_ = Named(new QGroupBox("Preview Tile", frame_), "frPreview");
    previewFrame_->setGeometry(Twips(945, 5610, 1935, 1575));
    tilePreview_ = Named(new PictureBox(previewFrame_), "pbxTilePreview");
    tilePreview_->setGeometry(Twips(240, 240, 1455, 1140));
    tilePreview_->setAccessibleName("Preview tile");
    tilePreview_->setAccessibleDescription("The tile Add to tileset adds");
    saveButton_ = MakeButton("Save tileset", frame_, Twips(2985, 6210, 3135, 495), "cmdSave");
    exitButton_ = MakeButton("Exit", frame_, Twips(2985, 6810, 3135, 495), "cmdDone");

    // Beside the zoom view: the key colour's swatch and value to its left, the line under it.
    QFont small = frame_->font();
    // Scaled from the frame's own font, so it follows that font: 9 points become 7.65.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    keySwatch_ = Named(new QLabel(frame_), "lblKeyColour");
    keySwatch_->setGeometry(Twips(270, 930, 390, 390));
    keySwatch_->setAutoFillBackground(true);
    keySwatch_->setFrameShape(QFrame::Box);
    keySwatch_->setToolTip("The key colour, which marks transparent pixels");
    keySwatch_->setAccessibleName("Key colour");
    keyValueLabel_ = Named(new QLabel(frame_), "lblKeyColourValue");
    // Two lines: what the swatch is, and its value.
    keyValueLabel_->setGeometry(Twips(30, 1365, 900, 450));
    keyValueLabel_->setAlignment(Qt::AlignCenter);
    keyValueLabel_->setFont(small);
    savedColoursLabel_ = Named(new FittedLabel(frame_), "lblSavedColours");
    savedColoursLabel_->setGeometry(Twips(945, 5385, 6000, 225));
    savedColoursLabel_->setFont(small);
    // Hidden until UpdateSavedColours shows them. The cast is needed because a bare braced list in
    // a range-for must hold elements of a single type.
    for (QLabel* label : {keySwatch_, keyValueLabel_, static_cast<QLabel*>(savedColoursLabel_)})
        label->hide();
    // Where the view's frame and what lies under it were built: a larger window moves them.
    viewFrameBuilt_ = zoomView_->geometry();
    // previewFrame_ stands for the preview picture too, which is its child and moves with it. A
    // control added below the zoom view must join this list, or a taller window leaves the view
    // lying over it.
    for (QWidget* control : std::initializer_list<QWidget*>{addButton_, previewFrame_, saveButton_,
                                                            exitButton_, savedColoursLabel_})
        belowViewBuilt_.emplace_back(control, control->geometry());
}

void AssemblerPage::ConnectEntries()
{
    const MenuBar& bar = context_.Bar;
    // The page is the connection's context object, so the connection ends with the page even if
    // the entry lives on. The inner lambda holds the command by value, since `own` and its
    // arguments are gone when the entry is triggered.
    const auto own = [&](const char* name, std::function<void()> command) {
        QAction* entry = bar.Entry(name);
        connect(entry, &QAction::triggered, this,
                [this, command = std::move(command)] { Guarded(command); });
        return entry;
    };
    openEntry_ = own("mnuOpen", [this] {
        const std::string path =
            context_.Ui.AskOpenFileName(context_.File1.HostFolder(), Platform::OpenFor::Tileset);
        if (!path.empty())
            OpenTilesetFile(path);
    });
    clearEntry_ = own("mnuSetClear", [this] {
        workshop_.Clear();
        emit gridCleared();
    });
    saveEntry_ = own("mnuSave", [this] { SaveTileset(); });
    // A tileset with a file goes back to it; a new one is asked for as Save Tileset asks.
    saveInPlaceEntry_ = own("mnuSaveInPlace", [this] {
        SaveTileset({workshop_.FileIsCurrent() ? workshop_.TilesetPath() : std::string(), {}});
    });
    // The first member stays empty here, as it does above for a tileset without a current file;
    // the known path goes in the second.
    saveAsEntry_ = own("mnuSaveAs", [this] { SaveTileset({{}, workshop_.TilesetPath()}); });
    savePaletteEntry_ =
        own("mnuSavePalette", [this] { files_.SavePalette(context_.File1.HostFolder()); });
    saveRenumberingEntry_ = own("mnuSaveRenumbering", [this] {
        Commands::SaveRenumbering(workshop_, context_.File1.HostFolder(), context_.Files,
                                  context_.Ui);
    });
    saveRecipeEntry_ = own("mnuSaveRecipe", [this] {
        if (Commands::SaveRecipe(workshop_, context_.File1.HostFolder(), context_.Files,
                                 context_.Ui))
            emit statusChanged();
    });
    // An action group is exclusive by default, so checking one zoom entry unchecks the other two.
    auto* zooms = new QActionGroup(this);
    for (int times = 1; times <= 3; ++times) {
        QAction* entry = own(times == 1   ? "mnuZoom1"
                             : times == 2 ? "mnuZoom2"
                                          : "mnuZoom3",
                             [this, times] { zoomView_->SetMagnification(times); });
        zooms->addAction(entry);
        zoomEntries_.push_back(entry);
    }
    // setChecked does not emit triggered, so this only marks the entry and does not call
    // SetMagnification.
    zoomEntries_.front()->setChecked(true);
    // The entry has already flipped its check when triggered arrives, so isChecked is the new
    // state. cellsEntry_ is read through `this` at that moment, after the assignment here is done.
    cellsEntry_ = own("mnuCellGrid", [this] { zoomView_->ShowCells(cellsEntry_->isChecked()); });
    viewEntries_ = zoomEntries_;
    viewEntries_.push_back(cellsEntry_);
    viewEntries_.push_back(own("mnuTilingAssembler", [this] { windows_->ShowTiling(); }));
    // The Edit and Tile entries run the workshop's table.
    for (const Commands::WorkshopCommand& row : Commands::Workshop::Table())
        entries_[row.Id] = own(row.Name, [this, id = row.Id] { RunCommand(id); });
}

void AssemblerPage::Connect()
{
    // The page redraws before the windows follow. WorkshopChanged returns early for some notices,
    // but windows_ still gets each one because the call stands outside it.
    workshop_.SetListener([this](const Commands::WorkshopNotice& notice) {
        WorkshopChanged(notice);
        windows_->Follow(notice);
    });
    const auto add = [this] { Guarded([this] { AddToTileset(); }); };
    connect(addButton_, &QPushButton::clicked, this, add);
    connect(tilePreview_, &PictureBox::doubleClicked, this, add);
    connect(saveButton_, &QPushButton::clicked, this,
            [this] { Guarded([this] { SaveTileset(); }); });
    connect(exitButton_, &QPushButton::clicked, this, &Page::exitRequested);
    connect(zoomView_, &ZoomView::pointing, this, &Page::pointing);
    connect(zoomView_, &ZoomView::magnified, this, [this](int times) {
        // Magnifications count from 1 and the vector from 0, so 3 x checks the entry at index 2.
        // Checking it this way does not trigger the entry, so the change does not loop back to the
        // zoom view.
        zoomEntries_[std::size_t(times) - 1]->setChecked(true);
        emit statusChanged();
    });
    connect(tilePreview_, &PictureBox::pointed, this, [this](QPoint at) {
        // Read from the current tile itself at each move, not from what is painted, so the text
        // follows a tile changed since the last paint.
        emit pointing(PixelText(ToQImage(CurrentTile()), at.x(), at.y()));
    });
    connect(tilePreview_, &PictureBox::pointedAway, this, [this] { emit pointing({}); });
}

void AssemblerPage::FrameResized(QSize extra)
{
    // Whole cells only: as many more as the frame has room for.
    const QSize room(Assembler::ZoomViewColumns + extra.width() / Image::TileWidth,
                     Assembler::ZoomViewRows + extra.height() / Image::TileHeight);
    // Turns the extra cells back into pixels, dropping the part of a cell left over. With tiles of
    // 96 x 72, an extra of 200 x 100 gives two columns and one row, so the view grows by 192 x 72.
    const QSize grown((room.width() - Assembler::ZoomViewColumns) * Image::TileWidth,
                      (room.height() - Assembler::ZoomViewRows) * Image::TileHeight);
    // Worked out from the geometry as built, not the present one, so repeated resizes do not add
    // up and shrinking the window brings everything back.
    zoomView_->setGeometry(viewFrameBuilt_.adjusted(0, 0, grown.width(), grown.height()));
    // What lies under the view moves down with its foot.
    for (const auto& [control, place] : belowViewBuilt_)
        control->setGeometry(place.translated(0, grown.height()));
    zoomView_->SetRoom(room);
}

void AssemblerPage::RunCommand(Commands::CommandId id)
{
    // The workshop runs the command but opens no window itself: a result names the window wanted,
    // and the page opens it below. A refusal is shown and nothing is opened.
    const Platform::Result<Commands::CommandResult> ran = workshop_.Run(id);
    if (!ran) {
        Commands::ShowFailure(ran.Error(), context_.Ui);
        return;
    }
    const Commands::CommandResult& result = ran.Value();
    using Window = Commands::CommandResult::Window;
    if (result.Opens == Window::Colours)
        windows_->ShowColours();
    else if (result.Opens == Window::Duplicates)
        windows_->ShowDuplicates();
    else if (result.Opens == Window::PaletteFile)
        files_.ChoosePalette(context_.File1.HostFolder());
    else if (result.Opens == Window::ChangedSources)
        Commands::RefreshChangedTiles(workshop_, context_.Files, context_.Ui);
}

void AssemblerPage::UpdateSavedColours()
{
    const bool shown = workshop_.ShowingSavedColours();
    for (QLabel* label : {keySwatch_, keyValueLabel_, static_cast<QLabel*>(savedColoursLabel_)})
        label->setVisible(shown);
    if (!shown)
        return;
    // Composed only while the line is shown, so the string is out of date at other times;
    // StatusText therefore checks ShowingSavedColours before it uses it.
    savedColoursLine_ = Grid().Empty()
                            ? std::string("No tiles to save.")
                            : Assembler::DescribeSavedColours(workshop_.SavedColoursReport());
    // Cut to the frame's width, whole in its tip and the status line.
    savedColoursLabel_->SetFullText(Text(savedColoursLine_));
    if (Grid().Empty())
        return;
    keyValueLabel_->setText("key colour\n" + Text(Assembler::ColourText(Grid().KeyColour)));
    // The swatch shows its Window colour because BuildControls turned on autoFillBackground for
    // it; without that the new palette would not be seen.
    QPalette swatch = keySwatch_->palette();
    swatch.setColor(QPalette::Window, QColor(ToRgb(Grid().KeyColour)));
    keySwatch_->setPalette(swatch);
}

void AssemblerPage::WorkshopChanged(const Commands::WorkshopNotice& notice)
{
    using What = Commands::WorkshopNotice::What;
    // The zoom view hears of each change before the switch, so a case that returns early does not
    // keep a notice from it.
    zoomView_->Follow(notice);
    switch (notice.Change) {
    case What::CurrentTile:
        ShowPicture(*tilePreview_, CurrentTile());
        // Leaves without statusChanged, unlike the other cases: a new current tile changes the
        // preview and not the grid.
        return;
    case What::Selection:
    case What::Saved:
        break;
    case What::Edited:
    case What::Added:
        sources_.Update();
        // The key-colour rule may have changed the current tile: its preview is repainted, not
        // drawn anew.
        tilePreview_->Refresh();
        // Asked of the grid instead of set to true, so a change that leaves no tiles turns the
        // File entries off.
        fileEntriesEnabled_ = !Grid().Empty();
        UpdateSavedColours();
        break;
    case What::Opened:
        sources_.Update();
        fileEntriesEnabled_ = !Grid().Empty();
        UpdateSavedColours();
        break;
    case What::View:
        UpdateSavedColours();
        break;
    case What::Cleared:
        sources_.Update();
        tilePreview_->SetBackColour(ButtonFaceColour());
        tilePreview_->Clear();
        tilePreview_->Refresh();
        fileEntriesEnabled_ = false;
        UpdateSavedColours();
        break;
    }
    emit statusChanged();
}

void AssemblerPage::AddToTileset()
{
    // Two or more selected paths are added together as one step, and the one that is the current
    // tile goes in as previewed, with its effects, unless it was read with gaps. Otherwise the
    // previewed tile is added, except when the list shows nothing or no tile was loaded.
    files_.AddToTileset(context_.File1.SelectedPaths(), context_.File1.VisibleCount() == 0);
}

// True means the caller may go on, which OfferToSave relies on before it lets another tileset take
// this one's place. A success with an empty path means that no file was written.
bool AssemblerPage::SaveTileset(const Commands::SaveTo& to)
{
    // The zoom view is hidden while the grid is composed: shown again however the save ends.
    PictureBox& picture = *zoomView_->Picture();
    struct ShowAgain
    {
        PictureBox& picture;
        // A destructor runs on the early return and on an exception as well as at the normal end,
        // so no way out leaves the picture hidden.
        ~ShowAgain() { picture.show(); }
    } showAgain{picture};
    const Commands::SaveServices services{
        context_.Files,  context_.Ui, context_.Status, picture, [this] { zoomView_->Redraw(); },
        &context_.Status};
    const Platform::Result<std::string> saved =
        Commands::SaveTileset(Grid(), context_.File1.HostFolder(), services, to);
    if (!saved)
        return false;
    const std::string& writtenTo = saved.Value();
    // Copied before MarkSaved is given the new path, because KeepRecipe needs both the old path
    // and the new one.
    const std::string before = workshop_.TilesetPath();
    workshop_.MarkSaved(writtenTo);
    Commands::KeepRecipe(workshop_, writtenTo, before, context_.Files, context_.Ui);
    if (!writtenTo.empty())
        emit tilesetFiled(writtenTo);
    return true;
}

void AssemblerPage::OpenIntoGrid(const Image::ImageData& picture, const std::string& path)
{
    if (!files_.OpenIntoGrid(picture, path))
        return;
    // Sent only once the grid holds the new tileset: an opening that was refused, or cancelled at
    // the offer to save, sends neither signal.
    emit tilesetOpened();
    emit tilesetFiled(path);
}

void AssemblerPage::OpenTilesetFile(const std::string& path)
{
    // This goes on to the OpenIntoGrid of files_, not the page's method of that name, so the
    // signals below are sent once and not twice.
    if (!files_.OpenTilesetFile(path))
        return;
    emit tilesetOpened();
    emit tilesetFiled(path);
}

// The preview takes a single file and ignores the rest of the drop; a drop on another target is
// treated as one on the zoom view.
void AssemblerPage::FilesDropped(QWidget* target, const std::vector<std::string>& paths)
{
    if (paths.empty())
        return;
    if (target == tilePreview_) {
        // The first file loads as a click on it in the list would.
        if (auto tile = Commands::DroppedFileRead(
                paths.front(), true, context_.Files, context_.Ui,
                paths.front() + " is not a 96 x 72 tile of 8 or 24 bits per pixel."))
            workshop_.LoadCurrentTile(std::move(*tile), paths.front());
        return;
    }
    // Onto the zoom view: each tile added in the order given, as "Add to tileset" adds it, the
    // current tile left as it is.
    files_.AddFiles(paths);
}

void AssemblerPage::FilesDroppedAt(QWidget* target, const std::vector<std::string>& paths,
                                   QPoint at)
{
    // Only a drop on the zoom view has a place in the grid; others go by target alone. AddFiles
    // gets no previewed path here, so each file is read from disk even when it is the current
    // tile, and that tile's effects are not carried over.
    if (target != zoomView_->Picture() || paths.empty())
        FilesDropped(target, paths);
    else
        files_.AddFiles(paths, {}, zoomView_->TileAtScreen(at));
}

bool AssemblerPage::Lists(const Image::BitmapHeaderInfo& header) const
{
    return TabListsFile(Tab::Assembler, header);
}

std::vector<QWidget*> AssemblerPage::DropTargets() const
{
    // The drop handlers compare their target with these same pointers. A widget added here needs
    // its own branch there, or its files are added to the grid.
    return {zoomView_->Picture(), tilePreview_};
}

std::vector<QMenu*> AssemblerPage::Menus() const
{
    return {context_.Bar.Menu(Commands::MenuId::Edit), context_.Bar.Menu(Commands::MenuId::Tile)};
}

void AssemblerPage::Recall(const Settings& settings)
{
    // setChecked does not trigger the entry, so the cells have to be shown or hidden by the
    // explicit call that follows.
    cellsEntry_->setChecked(settings.Flag("Assembler/Cells", false));
    zoomView_->ShowCells(cellsEntry_->isChecked());
    // The limits 1 and 3 match the three zoom entries, which the magnified handler indexes by the
    // value less one.
    zoomView_->SetMagnification(settings.Number("Assembler/Zoom", 1, 3, 1));
}

void AssemblerPage::Remember(Settings& settings) const
{
    // The keys must stay the same as those Recall reads, or the setting is lost at the next start.
    settings.SetNumber("Assembler/Zoom", zoomView_->Magnification());
    settings.SetFlag("Assembler/Cells", cellsEntry_->isChecked());
}

void AssemblerPage::TabSelected(Tab shown)
{
    // File's entries are the Assembler's: on the Ripper's tab they are off, and the Viewer's
    // tab leaves them as the tab before left them.
    onOwnTab_ = shown == Tab::Assembler;
    if (shown == Tab::Assembler) {
        // Worked out anew because a visit to the Ripper's tab sets it to false whatever the grid
        // holds.
        fileEntriesEnabled_ = !Grid().Empty();
        // A current tile with a BitCount of 0 turns the effects off.
        workshop_.SetEffectsOn(CurrentTile().BitCount != 0);
    } else if (shown == Tab::Ripper) {
        fileEntriesEnabled_ = false;
    }
}

QString AssemblerPage::StatusText() const
{
    const std::string& path = workshop_.TilesetPath();
    // The tileset's name is given whenever it has a path, but SavesTo only while that file is
    // current, the same test by which mnuSaveInPlace chooses between writing back and asking.
    const Commands::AssemblerFacts facts{
        .TilesetName = path.empty() ? std::string() : Browser::ShownFileName(path).toStdString(),
        .SavesTo =
            workshop_.FileIsCurrent() ? Browser::TextOfHostPath(path).toStdString() : std::string(),
        .Modified = workshop_.Document().IsModified(),
        .Tiles = Grid().TileCount(),
        .Rows = Grid().Rows,
        .SelectedCount = workshop_.Selection().size(),
        .Selected = workshop_.Selected(),
        .Magnification = zoomView_->Magnification(),
        .PaletteName = Browser::TextOfHostPath(workshop_.PaletteName()).toStdString(),
        .SavedColours = workshop_.ShowingSavedColours() ? savedColoursLine_ : std::string(),
        .NewerSources = workshop_.NewerSourceCount(),
        .GoneSources = workshop_.GoneSourceCount(),
    };
    return Text(Commands::AssemblerStatus(facts));
}

// Sets each entry from the present state and keeps nothing between calls, so it may run at any
// time and as often as needed.
void AssemblerPage::UpdateActions()
{
    for (QAction* entry : viewEntries_) {
        entry->setVisible(onOwnTab_);
        entry->setEnabled(onOwnTab_);
    }
    openEntry_->setVisible(onOwnTab_);
    for (QAction* entry : {savePaletteEntry_, saveRecipeEntry_, saveRenumberingEntry_}) {
        entry->setVisible(onOwnTab_);
        entry->setEnabled(!Grid().Empty());
    }
    // Must follow the loop, which enables this entry for any grid with tiles; renumbering also
    // needs tiles numbered as opened.
    saveRenumberingEntry_->setEnabled(!Grid().Empty() && !workshop_.NumberedAsOpened().empty());
    // Unlike the entries above, these and Clear stay visible on the other tabs and are only
    // greyed.
    for (QAction* entry : {saveEntry_, saveInPlaceEntry_, saveAsEntry_})
        entry->setEnabled(fileEntriesEnabled_);
    clearEntry_->setEnabled(fileEntriesEnabled_);
    // The Edit and Tile entries by the table's rules.
    for (const auto& [id, entry] : entries_) {
        // State, wording and check mark all come from the workshop by command id, so a new row in
        // its table needs no code here. Setting the check does not trigger the entry, so
        // refreshing the menu runs no command.
        entry->setEnabled(workshop_.Enabled(id));
        entry->setText(Text(workshop_.MenuText(id)));
        if (entry->isCheckable())
            entry->setChecked(workshop_.Checked(id));
    }
}

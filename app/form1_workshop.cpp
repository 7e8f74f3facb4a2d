// The tileset workshop: commands beside the Assembler's own, which change the grid in place and
// undo what they did. Every change ends in GridChanged, so the bars, menus and view are always
// what adding the grid's tiles in order would have left.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>

#include "app/form1.h"
#include "assembler/tile_grid.h"
#include "assembler/zoom_view.h"
#include "browser/host_text.h"
#include "errors/guarded_step.h"
#include "image/tile_image.h"
#include "platform/memory_surface.h"
#include "platform/program_info.h"

namespace {

void Tell(Platform::UserInterface& ui, const std::string& text, Platform::Icon icon)
{
    ui.ShowMessage(text, Platform::ProgramInfo::Title, Platform::Buttons::Ok, icon);
}

// The lowest byte is printed first, as red, then green, then blue: 0x00FF8000 gives "#0080FF". The
// seven characters and their terminator fit the buffer.
std::string Hex(std::int32_t colour)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour & 255, (colour >> 8) & 255,
                  (colour >> 16) & 255);
    return text;
}

} // namespace

// Runs once the window's own menus, frames, bars and picture boxes exist, since it hangs its
// entries on them. Each new widget and action gets a Qt parent here, which deletes it, so nothing
// needs a delete of its own.
void Form1::BuildWorkshop()
{
    // Appends to the end of the menu; an empty key sequence leaves the entry without a shortcut.
    auto entry = [](QMenu* menu, const char* caption, QKeySequence keys, const char* name) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        action->setShortcut(keys);
        return action;
    };
    // The Edit menu stands after File; it and "Open tileset..." show on the Assembler tab only.
    mnuEdit = new QMenu("&Edit", this);
    mnuEdit->setObjectName("mnuEdit");
    menuBar()->insertMenu(mnuTile->menuAction(), mnuEdit);
    mnuUndo = entry(mnuEdit, "&Undo", QKeySequence::Undo, "mnuUndo");
    mnuRedo = entry(mnuEdit, "&Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), "mnuRedo");
    // Replaces the single shortcut set by entry(). The first of the list is the one the menu
    // shows; Ctrl+Y works beside it.
    mnuRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    mnuEdit->addSeparator();
    mnuRemove = entry(mnuEdit, "&Remove Tile", QKeySequence::Delete, "mnuRemove");
    mnuReplace = entry(mnuEdit, "Re&place with Current Tile", {}, "mnuReplace");
    mnuMoveEarlier =
        entry(mnuEdit, "Move &Earlier", QKeySequence(Qt::CTRL | Qt::Key_Up), "mnuMoveEarlier");
    mnuMoveLater =
        entry(mnuEdit, "Move &Later", QKeySequence(Qt::CTRL | Qt::Key_Down), "mnuMoveLater");
    mnuEdit->addSeparator();
    mnuShowSaved =
        entry(mnuEdit, "Show &Saved Colours", QKeySequence(Qt::CTRL | Qt::Key_P), "mnuShowSaved");
    mnuShowSaved->setCheckable(true);

    // Built by hand because entry() can only append, and this action has to stand before
    // mnuSetClear in the File menu.
    mnuOpen = new QAction("&Open Tileset...", mnuFile);
    mnuOpen->setObjectName("mnuOpen");
    mnuOpen->setShortcut(QKeySequence::Open);
    mnuFile->insertAction(mnuSetClear, mnuOpen);
    mnuEditInAssembler = entry(mnuTileset, "&Edit in Assembler", {}, "mnuEditInAssembler");

    cmdEditInAssembler = new QPushButton("Edit in Assembler", FrFrame[2]);
    cmdEditInAssembler->setObjectName("cmdEditInAssembler");
    cmdEditInAssembler->setGeometry(Twips(600, 6435, 2400, 375));

    // Beside the zoom view: the key colour's swatch and value to its left, the line under it.
    QFont small = FrFrame[1]->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    lblKeyColour = new QLabel(FrFrame[1]);
    lblKeyColour->setObjectName("lblKeyColour");
    lblKeyColour->setGeometry(Twips(270, 930, 390, 390));
    lblKeyColour->setAutoFillBackground(true);
    lblKeyColour->setFrameShape(QFrame::Box);
    lblKeyColour->setToolTip("The key colour, which marks transparent pixels");
    lblKeyColourValue = new QLabel(FrFrame[1]);
    lblKeyColourValue->setObjectName("lblKeyColourValue");
    lblKeyColourValue->setGeometry(Twips(30, 1365, 900, 255));
    lblKeyColourValue->setAlignment(Qt::AlignCenter);
    lblKeyColourValue->setFont(small);
    lblSavedColours = new QLabel(FrFrame[1]);
    lblSavedColours->setObjectName("lblSavedColours");
    lblSavedColours->setGeometry(Twips(945, 5385, 6000, 225));
    lblSavedColours->setFont(small);
    for (QLabel* label : {lblKeyColour, lblKeyColourValue, lblSavedColours})
        label->hide();

    // Without a focus policy the picture box would get no key presses, and the arrow keys in
    // eventFilter would do nothing. Strong focus lets both a click and the Tab key give it the
    // focus.
    Picture2->setFocusPolicy(Qt::StrongFocus);
    Picture2->installEventFilter(this);
    for (QWidget* target : {static_cast<QWidget*>(Picture2), static_cast<QWidget*>(pbxTilePreview),
                            static_cast<QWidget*>(FrFrame[2]), static_cast<QWidget*>(FrFrame[3])}) {
        target->setAcceptDrops(true);
        // Picture2 already has this filter. Qt does not call the same filter twice for one event,
        // so the second installation is harmless.
        target->installEventFilter(this);
    }

    // Wraps a command without arguments so that it runs through Guarded; the "checked" argument of
    // the signal is dropped. MoveSelected takes a step, so it has lambdas of its own.
    auto run = [this](void (Form1::*command)()) { return [this, command] { Guarded(command); }; };
    connect(mnuUndo, &QAction::triggered, this, run(&Form1::Undo));
    connect(mnuRedo, &QAction::triggered, this, run(&Form1::Redo));
    connect(mnuRemove, &QAction::triggered, this, run(&Form1::RemoveSelected));
    connect(mnuReplace, &QAction::triggered, this, run(&Form1::ReplaceSelected));
    connect(mnuMoveEarlier, &QAction::triggered, this, [this] { MoveSelected(-1); });
    connect(mnuMoveLater, &QAction::triggered, this, [this] { MoveSelected(+1); });
    connect(mnuShowSaved, &QAction::triggered, this, run(&Form1::ToggleSavedColours));
    connect(mnuOpen, &QAction::triggered, this, run(&Form1::OpenTilesetCommand));
    connect(mnuEditInAssembler, &QAction::triggered, this, run(&Form1::EditInAssembler));
    connect(cmdEditInAssembler, &QPushButton::clicked, this, run(&Form1::EditInAssembler));
    connect(Picture2, &PictureBox::clicked, this, &Form1::ZoomClicked);
    // The bars' handlers redraw the tiles; the frame and the saved colours follow them.
    for (QScrollBar* bar : {HScroll1, VScroll1})
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            // Qt runs slots in the order they were connected, so this one has to be connected
            // after the bars' own handlers. They draw the plain tiles, and the saved colours must
            // be drawn over those.
            if (showSaved_)
                RedrawZoom();
            // The frame is placed relative to the view's first column and row, so each scroll
            // moves it even though the selection stays the same.
            UpdateSelectionFrame();
        });
}

// Sees the events of the widgets registered in BuildWorkshop before they do. Returning true ends
// the event here; whatever is not handled goes on to QMainWindow.
bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Picture2 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Arrows with a modifier are let through, because Ctrl+Up and Ctrl+Down belong to the
        // commands that move the tile itself.
        if (key->modifiers() == Qt::NoModifier) {
            // Up and down walk the grid's order, left and right move a column.
            const int step = key->key() == Qt::Key_Up      ? -1
                             : key->key() == Qt::Key_Down  ? 1
                             : key->key() == Qt::Key_Left  ? -TileModule::GridRows
                             : key->key() == Qt::Key_Right ? TileModule::GridRows
                                                           : 0;
            // The arrow is used up even when the selection cannot move, as at either end of the
            // grid.
            if (step != 0) {
                MoveSelection(step);
                return true;
            }
        }
    }
    if (event->type() == QEvent::DragEnter) {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        // Qt sends a drop only to a widget that accepted the drag, so a drag without URLs, or over
        // a disabled window, ends here.
        if (drag->mimeData()->hasUrls() && isEnabled())
            drag->acceptProposedAction();
        return drag->isAccepted();
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        drop->acceptProposedAction();
        const QList<QUrl> urls = drop->mimeData()->urls();
        auto* target = qobject_cast<QWidget*>(watched);
        try {
            DropFiles(target, urls);
        } catch (const std::exception& failure) {
            // As for every command: the user hears of it, Qt's event loop never sees it.
            Tell(ui_, std::string("That did not work: ") + failure.what(),
                 Platform::Icon::Exclamation);
        }
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// The division turns a pixel into a cell of the view, and the view's first column and row turn
// that into a cell of the grid. With tiles of 96 x 72, a click at (200, 80) is two columns right
// of ViewColumn and one row below ViewRow. A click on an empty cell leaves the selection as it
// was.
void Form1::ZoomClicked(QPoint at)
{
    // Only a cell that holds a tile can be selected.
    if (const auto index =
            TileModule::TileAt(assembler_, assembler_.ViewColumn + at.x() / TileWidth,
                               assembler_.ViewRow + at.y() / TileHeight))
        Select(*index);
}

// With nothing selected, the first arrow key selects tile 0, whichever arrow it is. A step that
// would leave the grid is ignored rather than shortened: of five tiles, Down on index 4 stays
// there, and so does Right if fewer than GridRows tiles follow.
void Form1::MoveSelection(int step)
{
    if (!selected_) {
        if (!assembler_.Empty())
            Select(0);
        return;
    }
    const int next = *selected_ + step;
    if (next >= 0 && next < assembler_.TileCount())
        Select(next);
}

void Form1::Select(std::optional<int> index)
{
    // An index outside the grid becomes no selection, so selected_ holds either nothing or the
    // index of an existing tile.
    if (index && (*index < 0 || *index >= assembler_.TileCount()))
        index.reset();
    // Set before the bars move, because their handlers call UpdateSelectionFrame, which reads it.
    // The call at the end is still needed for when no bar moves.
    selected_ = index;
    KeepSelectionInView();
    UpdateSelectionFrame();
}

// Tiles are numbered down each column, so index GridRows + 2 is column 1, row 2. Each bar moves
// only when the tile lies outside the view in its direction, so selecting a visible tile does not
// scroll.
void Form1::KeepSelectionInView()
{
    if (!selected_)
        return;
    // Through the bars, so their handlers draw the view as a move of theirs would.
    const int column = *selected_ / TileModule::GridRows;
    const int row = *selected_ % TileModule::GridRows;
    if (column < assembler_.ViewColumn)
        HScroll1->setValue(column);
    else if (column > assembler_.ViewColumn + TileModule::ZoomViewColumns - 1)
        HScroll1->setValue(column - (TileModule::ZoomViewColumns - 1));
    // The vertical value v shows the rows v - 2 to v.
    const int firstColumnRows = int(assembler_.TileGrid[0].Tiles.size());
    // A row above the view becomes its top row: row 1 needs the value 3, which shows rows 1 to 3.
    // The limit is the number of tiles in the first column, so a short column does not ask for
    // more than it has.
    if (row < assembler_.ViewRow)
        VScroll1->setValue(std::min(row + 2, firstColumnRows));
    else if (row > assembler_.ViewRow + TileModule::ZoomViewRows - 1)
        VScroll1->setValue(row);
}

// Called after any change of the selection, the history or the scroll position, since both the
// menu entries and the frame depend on them.
void Form1::UpdateSelectionFrame()
{
    // The Edit menu follows the history and the selection.
    mnuUndo->setEnabled(history_.CanUndo());
    mnuRedo->setEnabled(history_.CanRedo());
    for (QAction* entry : {mnuRemove, mnuReplace, mnuMoveEarlier, mnuMoveLater})
        entry->setEnabled(selected_.has_value());
    if (!selected_) {
        Picture2->SetFrame({});
        return;
    }
    const int x = (*selected_ / TileModule::GridRows - assembler_.ViewColumn) * TileWidth;
    const int y = (*selected_ % TileModule::GridRows - assembler_.ViewRow) * TileHeight;
    // Clipped to the picture box, so a tile partly out of view gets part of a frame, and one
    // scrolled out altogether gives an empty rectangle.
    Picture2->SetFrame(QRect(x, y, TileWidth, TileHeight).intersected(Picture2->rect()));
}

void Form1::RemoveSelected()
{
    if (Busy() || !selected_)
        return;
    TileModule::RemoveTile(assembler_, *selected_);
    // The selection keeps its index, which GridChanged pulls back if the last tile went: removing
    // index 4 of five tiles selects index 3, and removing the only tile selects nothing.
    GridChanged(false, true, false);
}

// Does nothing without both a selected tile and a loaded current tile. The number of tiles stays
// the same, so GridChanged redraws the view without touching the bars.
void Form1::ReplaceSelected()
{
    if (Busy() || !selected_ || (currentTile_.BitCount == 0 && currentTile_.Pixels.empty()))
        return;
    // The key-colour rule as Add applies it, on the grid that holds tiles.
    TileModule::ApplyKeyColour(assembler_, currentTile_);
    pbxTilePreview->Refresh();
    // Checked before the grid is touched, so a picture of the wrong size leaves no history entry
    // and does not mark the set as unsaved.
    if (!TileModule::IsTile(currentTile_)) {
        Tell(ui_, "Only tiles of 96 x 72 pixels can be added to a tileset.",
             Platform::Icon::Exclamation);
        return;
    }
    TileModule::ReplaceTile(assembler_, *selected_, currentTile_);
    GridChanged(false, false, false);
}

void Form1::MoveSelected(int step)
{
    if (Busy() || !selected_)
        return;
    // When no tile was moved, nothing may be recorded; otherwise the next Undo would seem to do
    // nothing.
    if (!TileModule::MoveTile(assembler_, *selected_, step))
        return;
    // The selection follows the tile to its new place, so repeating the command carries the same
    // tile further. GridChanged is then asked to scroll after it.
    selected_ = *selected_ + step;
    GridChanged(false, false, true);
}

void Form1::Undo()
{
    if (Busy() || !history_.CanUndo())
        return;
    // The history puts the earlier grid back into assembler_ and returns the background that
    // belonged to it, as the colour is kept in the picture box and not in the grid.
    Picture2->SetBackColour(history_.Undo(assembler_));
    GridChanged(true, true, false);
}

void Form1::Redo()
{
    if (Busy() || !history_.CanRedo())
        return;
    // Mirrors Undo; both pass recorded as true, since stepping through the history must not add a
    // new entry to it.
    Picture2->SetBackColour(history_.Redo(assembler_));
    GridChanged(true, true, false);
}

// The common end of each change. Recorded says the state came out of the history; countChanged
// says the number of tiles may differ, so the bars need new ranges; keepInView scrolls to the
// selected tile. The grid and the background must already be final, because both are recorded
// here.
void Form1::GridChanged(bool recorded, bool countChanged, bool keepInView)
{
    // Emptied before anything draws, because RedrawZoom takes a width of zero as the sign to
    // compose the saved colours again.
    savedColours_ = ImageData{};
    if (recorded) {
        // Undo and redo: the grid is what it was, unsaved exactly when it differs from the
        // state last saved or cleared.
        tilesetDirty_ = !history_.AtSaved();
    } else {
        history_.Record(assembler_, Picture2->BackColour());
        tilesetDirty_ = true;
    }
    // Done before the redraw, since moving a bar there updates the frame, which needs an index
    // that still exists.
    if (selected_ && *selected_ >= assembler_.TileCount())
        selected_ =
            assembler_.Empty() ? std::nullopt : std::optional<int>(assembler_.TileCount() - 1);
    // A grid of another size: the bars and the view as adding its tiles in order leaves them.
    if (countChanged)
        ShowGrid();
    else
        RedrawZoom();
    if (keepInView)
        KeepSelectionInView();
    UpdateSelectionFrame();
}

// Sets the bars and the menus for the present number of tiles and then draws. The caller must
// already have emptied savedColours_ if the grid changed.
void Form1::ShowGrid()
{
    if (assembler_.Empty()) {
        // As Clear leaves them, the view's background kept from the history.
        for (QScrollBar* bar : {HScroll1, VScroll1}) {
            bar->setMaximum(0);
            bar->setValue(0);
        }
        mnuSetClear->setEnabled(false);
        mnuSave->setEnabled(false);
    } else {
        ScrollToLastTile();
    }
    // Drawn explicitly, because the bars' handlers run only if a value really changed.
    RedrawZoom();
}

void Form1::ScrollToLastTile()
{
    const int lastColumn = assembler_.LastColumn;
    const int rows = assembler_.RowsInLastColumn;
    HScroll1->setMaximum(lastColumn);
    // A lone column scrolls only over its own tiles. With more columns, those before the last are
    // full, so the bar has to reach all GridRows rows.
    VScroll1->setMaximum(lastColumn == 0 ? rows : TileModule::GridRows);
    // The offsets are set directly because a bar already at its value calls no handler. Five tiles
    // in the last column give ViewRow 2, and last column 4 gives ViewColumn 2; smaller grids stay
    // at 0. The maximum comes before the value, as Qt would cut a larger value down to the old
    // maximum.
    assembler_.ViewRow = std::max(rows - 3, 0);
    assembler_.ViewColumn = std::max(lastColumn - 2, 0);
    // Each bar's change handler runs here, at once, when its value really changes.
    VScroll1->setValue(rows);
    HScroll1->setValue(lastColumn);
    mnuSetClear->setEnabled(true);
    mnuSave->setEnabled(true);
}

// Draws either the tiles as they are or the colours a save would give them. A change of the grid
// must empty savedColours_ first, or the second view would go on showing the old picture.
void Form1::RedrawZoom()
{
    if (!showSaved_) {
        TileModule::UpdateViewPBX(assembler_, *Picture2, TileModule::ZoomViewLastOffset,
                                  TileModule::ZoomViewLastOffset);
        return;
    }
    // The colours are composed once per change of the grid, not per redraw.
    if (savedColours_.Width == 0 && !assembler_.Empty()) {
        TileModule::ComposeForView(assembler_, savedColours_, report_);
        lblSavedColours->setText(
            QString("%1 pixels change colour in the save; the largest change is %2")
                .arg(report_.PixelsChanged)
                .arg(report_.LargestChange));
        // The labels are filled only when the colours are composed, so while the cache is valid
        // their text stays as it was.
        lblKeyColourValue->setText(QString::fromStdString(Hex(assembler_.KeyColour)));
        QPalette swatch = lblKeyColour->palette();
        swatch.setColor(QPalette::Window, QColor(ToRgb(assembler_.KeyColour)));
        lblKeyColour->setPalette(swatch);
    }
    if (assembler_.Empty())
        lblSavedColours->setText("No tiles to save.");
    TileModule::DrawSavedColours(assembler_, savedColours_, *Picture2);
}

void Form1::ToggleSavedColours()
{
    // Qt has already flipped the check mark when the action is triggered, so it holds the new
    // state.
    showSaved_ = mnuShowSaved->isChecked();
    // Forces a fresh composition, which also fills the labels that are about to show.
    savedColours_ = ImageData{};
    for (QLabel* label : {lblKeyColour, lblKeyColourValue, lblSavedColours})
        label->setVisible(showSaved_);
    RedrawZoom();
}

// Asks only when there are unsaved tiles. Answering No discards nothing here; the caller goes on
// and replaces them.
void Form1::OfferToSaveFirst()
{
    if (!tilesetDirty_)
        return;
    const auto answer = ui_.ShowMessage(
        "Save the tiles of this tileset before another one takes their place?",
        Platform::ProgramInfo::Title, Platform::Buttons::YesNo, Platform::Icon::None);
    if (answer == Platform::Answer::Yes)
        SaveTilesetCommand();
}

// Shared by "Open Tileset..." and "Edit in Assembler". The picture is checked and cut into tiles
// first, so one that is refused neither brings up the question about saving nor changes the grid.
void Form1::OpenIntoGrid(const ImageData& picture, const std::string& path)
{
    const TileModule::OpenedTileset opened = TileModule::OpenTileset(picture);
    if (!opened.Refusal.empty()) {
        Tell(ui_, path + " cannot be opened as a tileset: " + opened.Refusal + ".",
             Platform::Icon::Exclamation);
        return;
    }
    OfferToSaveFirst();
    TileModule::SetTiles(assembler_, opened.Tiles);
    assembler_.KeyColour = opened.KeyColour;
    // As the first tile added sets it: the colour of its top-left pixel.
    Picture2->SetBackColour(opened.KeyColour);
    selected_.reset();
    savedColours_ = ImageData{};
    // Recorded like any other change, so opening can be undone. The background and the grid are
    // set before this, and MarkSaved comes after it so that the opened state is the one that
    // counts as saved.
    history_.Record(assembler_, Picture2->BackColour());
    history_.MarkSaved(); // the grid is the file on disk
    tilesetDirty_ = false;
    // The values of Tab are one higher than the strip's indexes, hence the subtraction.
    if (SelectedTab() != Tab::Assembler)
        tsTabStrip->setCurrentIndex(int(Tab::Assembler) - 1);
    ShowGrid();
    // An opened tileset is seen from its first tile.
    HScroll1->setValue(0);
    VScroll1->setValue(0);
    // Set directly as well, because a bar that already stood at 0, as with a single column, runs
    // no handler.
    assembler_.ViewColumn = 0;
    assembler_.ViewRow = 0;
    RedrawZoom();
    UpdateSelectionFrame();
}

// Reads into a local picture, so a cancelled dialog or a failed read leaves the grid and the other
// tabs' pictures alone. An exception while reading is dealt with by the guarded step; a refusal is
// told here with its reason.
void Form1::OpenTilesetCommand()
{
    if (Busy())
        return;
    const std::string path = ui_.AskOpenFileName(file1_->HostFolder());
    if (path.empty())
        return;
    ImageData picture;
    modFileBMP::ReadResult result;
    Errors::RunGuardedStep(
        [&] { result = modFileBMP::ReadBitmap(path, picture, files_, Platform::RunStraight); },
        Errors::ReportVariant::BareWords, ui_);
    if (result.Outcome == modFileBMP::ReadOutcome::Refused) {
        Tell(ui_, path + " cannot be opened as a tileset: " + result.Reason + ".",
             Platform::Icon::Exclamation);
        return;
    }
    if (result.Read())
        OpenIntoGrid(picture, path);
}

// A bit count of zero means that no tileset has been loaded on the Ripper tab. The picture is
// taken from memory, and the path serves only for the message if it is refused.
void Form1::EditInAssembler()
{
    if (Busy() || ripSource_.BitCount == 0)
        return;
    OpenIntoGrid(ripSource_, ripSourceFile_);
}

// The widget decides what a drop means: the zoom view adds every tile it can, while the preview
// and the two frames load just one file. URLs that are not local files are passed over without a
// message.
void Form1::DropFiles(QWidget* target, const QList<QUrl>& urls)
{
    if (Busy())
        return;
    std::vector<std::string> paths;
    for (const QUrl& url : urls)
        if (url.isLocalFile())
            paths.push_back(Browser::HostPathOf(url.toLocalFile()));
    if (paths.empty())
        return;
    // A file read as the file list reads it, through the filter of the tab it lands on.
    auto read = [this](const std::string& path, bool tile, ImageData& picture) {
        // The header is tested first, so a file of the wrong kind is turned away without reading
        // its pixels. An exception from the read passes through to eventFilter, which tells the
        // user.
        const auto header = TileModule::ReadBitmapHeader(path, files_);
        if (!(tile ? TileModule::IsTileHeader(header) : TileModule::IsTilesetHeader(header)))
            return false;
        return modFileBMP::ReadBitmap(path, picture, files_, Platform::RunStraight).Read();
    };
    if (target == FrFrame[2] || target == FrFrame[3] || target == pbxTilePreview) {
        // The first file loads as a click on it in the list would.
        const std::string& path = paths.front();
        // Read into a local picture, so a file that is turned away leaves the present tile or
        // tileset in place.
        ImageData picture;
        const bool tile = target == pbxTilePreview;
        if (!read(path, tile, picture)) {
            Tell(ui_,
                 path + (tile ? " is not a 96 x 72 tile of 8 or 24 bits per pixel."
                              : " is not an 8-bit tileset of whole 96 x 72 tiles."),
                 Platform::Icon::Exclamation);
            return;
        }
        if (target == pbxTilePreview) {
            currentTile_ = std::move(picture);
            pbxTilePreview->Clear();
            TileModule::DrawImage(*pbxTilePreview, currentTile_);
            pbxTilePreview->Refresh();
            EnableEffects(true);
        } else if (target == FrFrame[2]) {
            ripSource_ = std::move(picture);
            ripSourceFile_ = path;
            pbxSetPreview->Clear();
            TileModule::DrawImage(*pbxSetPreview, ripSource_);
            pbxSetPreview->Refresh();
            mnuRip->setEnabled(true);
            cmdRip->setEnabled(true);
        } else {
            // The viewer reads the file again by its path; the picture read above only served to
            // check it.
            FitViewerImage(path);
        }
        return;
    }
    // Onto the zoom view: each tile added in the order given, as "Add to tileset" adds it, its
    // picture drawn on a preview of its own so the current tile stays as it is.
    std::vector<std::string> skipped;
    bool added = false;
    Platform::MemorySurface preview(TileWidth, TileHeight);
    for (const std::string& path : paths) {
        ImageData tile;
        if (!read(path, true, tile)) {
            // An unsuitable file does not stop the rest; all of them are named in one message at
            // the end.
            skipped.push_back(path);
            continue;
        }
        preview.Clear();
        TileModule::DrawImage(preview, tile);
        TileModule::ApplyKeyColour(assembler_, tile);
        if (TileModule::AddTile(assembler_, tile, preview, *Picture2) ==
            TileModule::AddOutcome::GridFull) {
            ui_.ShowMessage("No more room in this tileset!.  Better save and start a new one!",
                            "Capt'n, she can't take no more...", Platform::Buttons::Ok,
                            Platform::Icon::None);
            // A full grid ends the loop, so the files after this one are neither tried nor listed
            // as unsuitable. The tiles added before it stay.
            break;
        }
        added = true;
    }
    if (added) {
        savedColours_ = ImageData{};
        // Called once for the whole drop, so one Undo takes back all its tiles together.
        GridChanged(false, true, false);
    }
    if (!skipped.empty()) {
        std::string text = "These files are not 96 x 72 tiles of 8 or 24 bits and were not added:";
        for (const std::string& path : skipped)
            text += "\n" + path;
        Tell(ui_, text, Platform::Icon::Exclamation);
    }
}

#include "app/assembler_page.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QWheelEvent>

#include "app/commands/palette_command.h"
#include "app/commands/save_command.h"
#include "assembler/composition.h"
#include "assembler/zoom_view.h"
#include "browser/file_list.h"
#include "errors/guarded_step.h"
#include "image/bmp_file.h"
#include "image/colour.h"
#include "image/image_effects.h"
#include "image/tile_image.h"
#include "platform/program_info.h"

namespace {

std::string Hex(std::int32_t colour)
{
    const Colour parts = Colour::FromValue(colour);
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", parts.Red, parts.Green, parts.Blue);
    return text;
}

// "Undo" with the change it takes back, as the Edit menu names it.
QString WithLabel(const char* verb, const std::string& label)
{
    return label.empty() ? QString("&%1").arg(verb)
                         : QString("&%1 %2").arg(verb, QString::fromStdString(label));
}

} // namespace

AssemblerPage::AssemblerPage(const PageContext& context) : Page(context)
{
    BuildControls();
    // Where the view's frame, its vertical bar and what lies under it were built: a larger
    // window moves them from there.
    viewFrameBuilt_ = frViewFrame->geometry();
    verticalBarBuiltLeft_ = VScroll1->x();
    for (QWidget* control :
         std::initializer_list<QWidget*>{cmdAdd, frPreview, cmdSave, cmdDone, lblSavedColours})
        belowViewBuilt_.emplace_back(control, control->geometry());
    BuildMenus();
    Connect();
    frmStatus =
        std::make_unique<FrmStatus>(context_.Window, context_.TwipsPerPixel, context_.Changes);

    // As the window loads: the preview and the zoom picture in screen pixels, the bars beside
    // the picture with no room to move.
    pbxTilePreview->setFixedSize(TileWidth, TileHeight);
    pbxTilePreview->SetBackColour(ButtonFaceColour());
    pbxTilePreview->SetPictureSize(TileWidth, TileHeight);
    Picture2->SetBackColour(ButtonFaceColour());
    SizeZoomView(TileModule::ZoomViewColumns, TileModule::ZoomViewRows);
    ShowZoom();
}

void AssemblerPage::SizeZoomView(int columns, int rows)
{
    Picture2->setFixedSize(columns * TileWidth, rows * TileHeight);
    Picture2->SetPictureSize(columns * TileWidth, rows * TileHeight);
    HScroll1->setGeometry(HScroll1->x(), Picture2->y() + Picture2->height(), Picture2->width(),
                          HScroll1->height());
    // The vertical bar where it was built, moved right by the columns added.
    VScroll1->setGeometry(verticalBarBuiltLeft_ +
                              (columns - TileModule::ZoomViewColumns) * TileWidth,
                          Picture2->y(), VScroll1->width(), Picture2->height());
    HScroll1->setPageStep(columns);
    VScroll1->setPageStep(rows);
}

void AssemblerPage::FrameResized(QSize extra)
{
    // Whole cells only: as many more as the frame has room for.
    const int columns = TileModule::ZoomViewColumns + extra.width() / TileWidth;
    const int rows = TileModule::ZoomViewRows + extra.height() / TileHeight;
    if (columns == zoom_.ShownColumns && rows == zoom_.ShownRows)
        return;
    const QSize grown((columns - TileModule::ZoomViewColumns) * TileWidth,
                      (rows - TileModule::ZoomViewRows) * TileHeight);
    frViewFrame->setGeometry(viewFrameBuilt_.adjusted(0, 0, grown.width(), grown.height()));
    SizeZoomView(columns, rows);
    // What lies under the view moves down with its foot.
    for (const auto& [control, place] : belowViewBuilt_)
        control->setGeometry(place.translated(0, grown.height()));
    zoom_.SetShown(Grid(), columns, rows);
    if (selected_)
        zoom_.KeepInView(Grid(), *selected_);
    ShowZoom();
}

AssemblerPage::~AssemblerPage() = default;

void AssemblerPage::BuildControls()
{
    QWidget* client = context_.Client;
    frame_ = MakeFrame("Assembler", client, Twips(3000, 480, 7095, 8055), "FrFrame(1)");
    frViewFrame = Named(new QGroupBox("Tileset Zoom View", frame_), "frViewFrame");
    frViewFrame->setGeometry(Twips(945, 570, 5175, 4815));
    Picture2 = Named(new PictureBox(frViewFrame), "Picture2");
    Picture2->setGeometry(Twips(240, 360, 4335, 3855));
    HScroll1 = Named(new QScrollBar(Qt::Horizontal, frViewFrame), "HScroll1");
    HScroll1->setGeometry(Twips(240, 4200, 4335, 375));
    VScroll1 = Named(new QScrollBar(Qt::Vertical, frViewFrame), "VScroll1");
    VScroll1->setGeometry(Twips(4560, 360, 375, 3855));
    for (QScrollBar* bar : {HScroll1, VScroll1})
        bar->setSingleStep(1);
    // The zoom view takes the focus for the arrows that move the selection.
    Picture2->setFocusPolicy(Qt::StrongFocus);
    Picture2->installEventFilter(this);
    cmdAdd = MakeButton("Add to tileset", frame_, Twips(2985, 5610, 3135, 495), "cmdAdd");
    cmdAdd->setToolTip("Adds the currenlty previewed tile to the tileset");
    frPreview = Named(new QGroupBox("Preview Tile", frame_), "frPreview");
    frPreview->setGeometry(Twips(945, 5610, 1935, 1575));
    pbxTilePreview = Named(new PictureBox(frPreview), "pbxTilePreview");
    pbxTilePreview->setGeometry(Twips(240, 240, 1455, 1140));
    cmdSave = MakeButton("Save tileset", frame_, Twips(2985, 6210, 3135, 495), "cmdSave");
    cmdDone = MakeButton("Exit", frame_, Twips(2985, 6810, 3135, 495), "cmdDone");

    // Beside the zoom view: the key colour's swatch and value to its left, the line under it.
    QFont small = frame_->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    lblKeyColour = Named(new QLabel(frame_), "lblKeyColour");
    lblKeyColour->setGeometry(Twips(270, 930, 390, 390));
    lblKeyColour->setAutoFillBackground(true);
    lblKeyColour->setFrameShape(QFrame::Box);
    lblKeyColour->setToolTip("The key colour, which marks transparent pixels");
    lblKeyColourValue = Named(new QLabel(frame_), "lblKeyColourValue");
    lblKeyColourValue->setGeometry(Twips(30, 1365, 900, 255));
    lblKeyColourValue->setAlignment(Qt::AlignCenter);
    lblKeyColourValue->setFont(small);
    lblSavedColours = Named(new QLabel(frame_), "lblSavedColours");
    lblSavedColours->setGeometry(Twips(945, 5385, 6000, 225));
    lblSavedColours->setFont(small);
    for (QLabel* label : {lblKeyColour, lblKeyColourValue, lblSavedColours})
        label->hide();
}

void AssemblerPage::BuildMenus()
{
    const MenuBarMenus& menus = context_.Menus;
    // File: "Open Tileset...", "Clear Tileset" and "Save Tileset", before the host's Exit.
    mnuOpen = Named(new QAction("&Open Tileset...", menus.File), "mnuOpen");
    mnuOpen->setShortcut(QKeySequence::Open);
    mnuSetClear = Named(new QAction("Clear &Tileset", menus.File), "mnuSetClear");
    mnuSetClear->setShortcut(QKeySequence("Ctrl+T"));
    mnuSave = Named(new QAction("S&ave Tileset", menus.File), "mnuSave");
    mnuSave->setShortcut(QKeySequence("Ctrl+S"));
    mnuSavePalette = Named(new QAction("Save &Palette As...", menus.File), "mnuSavePalette");
    menus.File->insertActions(menus.Exit, {mnuOpen, mnuSetClear, mnuSave, mnuSavePalette});

    mnuFlip = MakeEntry(menus.Tile, "Flip Tile", {}, "mnuFlip");
    mnuMirror = MakeEntry(menus.Tile, "Mirror Image", {}, "mnuMirror");
    mnuNegative = MakeEntry(menus.Tile, "Negative", {}, "mnuNegative");

    QMenu* edit = menus.Edit;
    mnuUndo = MakeEntry(edit, "&Undo", QKeySequence::Undo, "mnuUndo");
    mnuRedo = MakeEntry(edit, "&Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), "mnuRedo");
    mnuRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit->addSeparator();
    mnuRemove = MakeEntry(edit, "&Remove Tile", QKeySequence::Delete, "mnuRemove");
    mnuReplace = MakeEntry(edit, "Re&place with Current Tile", {}, "mnuReplace");
    mnuMoveEarlier =
        MakeEntry(edit, "Move &Earlier", QKeySequence(Qt::CTRL | Qt::Key_Up), "mnuMoveEarlier");
    mnuMoveLater =
        MakeEntry(edit, "Move &Later", QKeySequence(Qt::CTRL | Qt::Key_Down), "mnuMoveLater");
    mnuInsert = MakeEntry(edit, "&Insert Current Tile", QKeySequence(Qt::Key_Insert), "mnuInsert");
    mnuDuplicate =
        MakeEntry(edit, "&Duplicate Tile", QKeySequence(Qt::CTRL | Qt::Key_D), "mnuDuplicate");
    edit->addSeparator();
    mnuShowSaved =
        MakeEntry(edit, "Show &Saved Colours", QKeySequence(Qt::CTRL | Qt::Key_P), "mnuShowSaved");
    mnuShowSaved->setCheckable(true);
}

void AssemblerPage::Connect()
{
    // Every entry's and button's command, run guarded.
    const auto negative = [this](ImageData& tile) {
        modImageEffects::NegativeImage(tile);
        document_.ApplyKeyColour(tile);
    };
    const std::pair<QAction*, std::function<void()>> entries[] = {
        {mnuOpen, [this] { OpenTilesetCommand(); }},
        {mnuSetClear, [this] { ClearTileset(); }},
        {mnuSave, [this] { SaveTileset(); }},
        {mnuSavePalette, [this] { SavePalette(); }},
        {mnuUndo, [this] { Undo(); }},
        {mnuRedo, [this] { Redo(); }},
        {mnuRemove, [this] { RemoveSelected(); }},
        {mnuReplace, [this] { ReplaceSelected(); }},
        {mnuMoveEarlier, [this] { MoveSelected(-1); }},
        {mnuMoveLater, [this] { MoveSelected(+1); }},
        {mnuInsert, [this] { InsertBeforeSelected(); }},
        {mnuDuplicate, [this] { DuplicateSelected(); }},
        {mnuShowSaved, [this] { ToggleSavedColours(); }},
        {mnuFlip, [this] { ApplyEffect(modImageEffects::FlipVertical); }},
        {mnuMirror, [this] { ApplyEffect(modImageEffects::MirrorImage); }},
        {mnuNegative, [this, negative] { ApplyEffect(negative); }},
    };
    for (const auto& entry : entries)
        connect(entry.first, &QAction::triggered, this,
                [this, command = entry.second] { Guarded(command); });
    const auto add = [this] { Guarded([this] { AddToTileset(); }); };
    connect(cmdAdd, &QPushButton::clicked, this, add);
    connect(pbxTilePreview, &PictureBox::doubleClicked, this, add);
    connect(cmdSave, &QPushButton::clicked, this, [this] { Guarded([this] { SaveTileset(); }); });
    connect(cmdDone, &QPushButton::clicked, this, &Page::exitRequested);
    connect(Picture2, &PictureBox::clicked, this, &AssemblerPage::ZoomClicked);
    connect(Picture2, &PictureBox::released, this, [this](QPoint from, QPoint to) {
        Picture2->SetLandingMark({});
        Guarded([&] { ZoomDragged(from, to); });
    });
    connect(Picture2, &PictureBox::dragging, this, &AssemblerPage::ShowLanding);
    for (QScrollBar* bar : {HScroll1, VScroll1})
        connect(bar, &QScrollBar::valueChanged, this, &AssemblerPage::BarMoved);
}

bool AssemblerPage::Lists(const TileModule::BitmapHeaderInfo& header) const
{
    return TabListsFile(Tab::Assembler, header);
}

std::vector<QWidget*> AssemblerPage::DropTargets() const
{
    return {Picture2, pbxTilePreview};
}

std::vector<QMenu*> AssemblerPage::Menus() const
{
    return {context_.Menus.Edit, context_.Menus.Tile};
}

void AssemblerPage::TabSelected(Tab shown)
{
    // File's entries are the Assembler's: on the Ripper's tab they are off, and the Viewer's
    // tab leaves them as the tab before left them.
    onOwnTab_ = shown == Tab::Assembler;
    if (shown == Tab::Assembler) {
        fileEntriesEnabled_ = !Grid().Empty();
        effectsEnabled_ = currentTile_.BitCount != 0;
    } else if (shown == Tab::Ripper) {
        fileEntriesEnabled_ = false;
    }
}

void AssemblerPage::UpdateActions()
{
    mnuOpen->setVisible(onOwnTab_);
    mnuSavePalette->setVisible(onOwnTab_);
    mnuSavePalette->setEnabled(!Grid().Empty());
    mnuSave->setEnabled(fileEntriesEnabled_);
    mnuSetClear->setEnabled(fileEntriesEnabled_);
    for (QAction* effect : {mnuFlip, mnuNegative, mnuMirror})
        effect->setEnabled(effectsEnabled_);
    // The Edit menu follows the history and the selection.
    mnuUndo->setEnabled(document_.CanUndo());
    mnuRedo->setEnabled(document_.CanRedo());
    mnuUndo->setText(WithLabel("Undo", document_.UndoLabel()));
    mnuRedo->setText(WithLabel("Redo", document_.RedoLabel()));
    for (QAction* entry :
         {mnuRemove, mnuReplace, mnuMoveEarlier, mnuMoveLater, mnuInsert, mnuDuplicate})
        entry->setEnabled(selected_.has_value());
}

// ---- The current tile

void AssemblerPage::FileChosen(const std::string& path)
{
    const Platform::StepRunner guarded =
        Errors::PolicyRunner(Errors::ReportVariant::BareWords, context_.Ui);
    guarded([&] {
        const auto result = modFileBMP::ReadBitmap(path, currentTile_, context_.Files, guarded);
        ShowReadRefusal(result, path, context_.Ui);
        if (result.Read()) // a tile with gaps is shown, but never added
            currentTileGap_ = result.Refused;
        currentTilePath_ = path;
    });
    guarded([&] {
        ShowPicture(*pbxTilePreview, currentTile_);
        effectsEnabled_ = true;
    });
}

void AssemblerPage::NodeClicked()
{
    pbxTilePreview->Clear();
    pbxTilePreview->Refresh();
    // The tile goes with its picture: "Add to tileset" must not add a tile the user cannot see.
    currentTile_ = ImageData{};
    currentTilePath_.clear();
    currentTileGap_.reset();
    effectsEnabled_ = false;
}

// An effect changes the current tile in place; the preview then shows it as it now is.
void AssemblerPage::ApplyEffect(const std::function<void(ImageData&)>& effect)
{
    effect(currentTile_);
    TileModule::DrawImage(*pbxTilePreview, currentTile_);
    pbxTilePreview->Refresh();
}

// ---- Add, Clear, Save

void AssemblerPage::AddToTileset()
{
    // Several files selected: all of them, in the list's order, as one step.
    if (const std::vector<std::string> several = context_.File1.SelectedPaths();
        several.size() > 1) {
        AddFiles(several, currentTilePath_);
        document_.MarkModified();
        return;
    }
    // Nothing to add from an empty list, or before any tile was loaded.
    if (context_.File1.VisibleCount() > 0 &&
        !(currentTile_.BitCount == 0 && currentTile_.Pixels.empty())) {
        const std::optional<Refusal> refusal =
            currentTileGap_ ? currentTileGap_ : document_.Add(currentTile_);
        pbxTilePreview->Refresh();
        if (!refusal)
            savedColours_ = ImageData{};
        else
            TellRefusal(*refusal);
        if (!Grid().Empty()) {
            zoom_.ShowLastTile(Grid());
            fileEntriesEnabled_ = true;
            ShowZoom();
        }
    }
    document_.MarkModified();
}

void AssemblerPage::ClearTileset()
{
    pbxTilePreview->SetBackColour(ButtonFaceColour());
    pbxTilePreview->Clear();
    pbxTilePreview->Refresh();
    currentTile_ = ImageData{}; // the preview shows no tile, so there is none to add
    currentTilePath_.clear();
    currentTileGap_.reset();
    effectsEnabled_ = false;
    fileEntriesEnabled_ = false;
    // Clearing is a change that can be undone; the empty grid counts as saved.
    document_.Clear();
    selected_.reset();
    savedColours_ = ImageData{};
    zoom_.Reset();
    ShowZoom();
    emit gridCleared();
}

void AssemblerPage::SavePalette()
{
    if (Grid().Empty())
        return;
    const auto first = TileModule::PaletteOfFirstTile(Grid().TileGrid[0].Tiles[0]);
    TileModule::SavePaletteAs(first.Palette, first.FillIndex, context_.File1.HostFolder(),
                              context_.Files, context_.Ui);
}

bool AssemblerPage::SaveTileset()
{
    // The zoom view is hidden while the grid is composed: shown again however the save ends.
    struct ShowAgain
    {
        PictureBox* picture;
        ~ShowAgain() { picture->show(); }
    } showAgain{Picture2};
    const TileModule::SaveServices services{
        context_.Files,           context_.Ui,    *frmStatus, *Picture2,
        [this] { RedrawZoom(); }, frmStatus.get()};
    if (TileModule::SaveTileset(Grid(), context_.File1.HostFolder(), services) ==
        TileModule::SaveOutcome::NotWritten)
        return false;
    document_.MarkSaved();
    return true;
}

void AssemblerPage::TellRefusal(const Refusal& refusal)
{
    if (refusal.What == Refusal::Kind::GridFull)
        context_.Ui.ShowMessage(TileModule::GridFullText, TileModule::GridFullTitle,
                                Platform::Buttons::Ok, Platform::Icon::None);
    else if (refusal.What == Refusal::Kind::Incomplete)
        Tell("This tile is not added to the tileset: " + refusal.Reason + ".",
             Platform::Icon::Exclamation);
    else
        Tell(TileModule::NotATileText, Platform::Icon::Exclamation);
}

bool AssemblerPage::OfferToSave(const std::string& question)
{
    if (!document_.IsModified())
        return true;
    const auto answer =
        context_.Ui.ShowMessage(question, Platform::ProgramInfo::Title,
                                Platform::Buttons::YesNoCancel, Platform::Icon::None);
    if (answer == Platform::Answer::Yes)
        return SaveTileset();
    return answer == Platform::Answer::No;
}

// ---- The workshop

bool AssemblerPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Picture2 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier) {
            // Up and down walk the grid's order, left and right move a column.
            const int step = key->key() == Qt::Key_Up      ? -1
                             : key->key() == Qt::Key_Down  ? 1
                             : key->key() == Qt::Key_Left  ? -Grid().Rows
                             : key->key() == Qt::Key_Right ? Grid().Rows
                                                           : 0;
            if (key->key() == Qt::Key_Home || key->key() == Qt::Key_End) {
                if (!Grid().Empty())
                    Select(key->key() == Qt::Key_Home ? 0 : Grid().TileCount() - 1);
                emit actionsChanged();
                return true;
            }
            if (step != 0) {
                MoveSelection(step);
                emit actionsChanged();
                return true;
            }
        }
    }
    if (watched == Picture2 && event->type() == QEvent::Wheel) {
        // The wheel scrolls the view through the bars, a tile a notch; with Shift, sideways.
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint turn = wheel->angleDelta();
        const bool sideways = turn.x() != 0 || (wheel->modifiers() & Qt::ShiftModifier);
        const int delta = turn.x() != 0 ? turn.x() : turn.y();
        // A fine wheel or a touchpad turns less than a notch at a time: a tile all the same.
        const int notches = delta / 120 != 0 ? -delta / 120 : (delta > 0 ? -1 : 1);
        if (delta == 0)
            return true;
        QScrollBar* bar = sideways ? HScroll1 : VScroll1;
        bar->setValue(bar->value() + notches);
        return true;
    }
    return Page::eventFilter(watched, event);
}

std::optional<int> AssemblerPage::TileUnder(QPoint at) const
{
    const TileModule::ViewOffsets& view = zoom_.Offsets;
    return TileModule::TileAt(Grid(), view.ViewColumn + at.x() / TileWidth,
                              view.ViewRow + at.y() / TileHeight);
}

void AssemblerPage::ZoomClicked(QPoint at)
{
    // Only a cell that holds a tile can be selected.
    if (const auto index = TileUnder(at))
        Select(*index);
    emit actionsChanged();
}

void AssemblerPage::MoveSelection(int step)
{
    if (!selected_) {
        if (!Grid().Empty())
            Select(0);
        return;
    }
    const int next = *selected_ + step;
    if (next >= 0 && next < Grid().TileCount())
        Select(next);
}

void AssemblerPage::Select(std::optional<int> index)
{
    if (index && (*index < 0 || *index >= Grid().TileCount()))
        index.reset();
    selected_ = index;
    // The view is drawn again only when keeping the selection in view moved it.
    const TileModule::ZoomPosition before = zoom_;
    if (selected_)
        zoom_.KeepInView(Grid(), *selected_);
    if (zoom_ != before)
        ShowZoom();
    else
        UpdateSelectionFrame();
}

void AssemblerPage::RemoveSelected()
{
    if (!selected_)
        return;
    const int index = *selected_;
    document_.Apply(
        "Remove Tile",
        [index](TileModule::AssemblerState& grid) {
            TileModule::RemoveTile(grid, index);
            return true;
        },
        index);
    GridChanged(index);
}

bool AssemblerPage::CurrentTileReadyForGrid()
{
    if (!selected_ || (currentTile_.BitCount == 0 && currentTile_.Pixels.empty()))
        return false;
    // The key-colour rule as Add applies it, on the grid that holds tiles.
    document_.ApplyKeyColour(currentTile_);
    pbxTilePreview->Refresh();
    if (currentTileGap_ || !TileModule::IsTile(currentTile_)) {
        TellRefusal(
            currentTileGap_.value_or(Refusal{Refusal::Kind::NotATile, TileModule::NotATileText}));
        return false;
    }
    return true;
}

void AssemblerPage::ReplaceSelected()
{
    if (!CurrentTileReadyForGrid())
        return;
    const int index = *selected_;
    document_.Apply(
        "Replace Tile",
        [&](TileModule::AssemblerState& grid) {
            TileModule::ReplaceTile(grid, index, currentTile_);
            return true;
        },
        index);
    GridChanged(index);
}

void AssemblerPage::MoveSelected(int step)
{
    if (!selected_)
        return;
    const int index = *selected_;
    if (!document_.Apply(
            step < 0 ? "Move Tile Earlier" : "Move Tile Later",
            [=](TileModule::AssemblerState& grid) {
                return TileModule::MoveTile(grid, index, step);
            },
            index + step, index)) // where the tile now is, and goes back to
        return;
    GridChanged(index + step);
}

void AssemblerPage::InsertAt(int index, const ImageData& tile, const char* label)
{
    std::optional<Refusal> refusal;
    if (!document_.Apply(
            label,
            [&](TileModule::AssemblerState& grid) {
                refusal = TileModule::InsertTile(grid, index, tile);
                return !refusal;
            },
            index)) {
        TellRefusal(*refusal);
        return;
    }
    GridChanged(index);
}

void AssemblerPage::InsertBeforeSelected()
{
    if (CurrentTileReadyForGrid())
        InsertAt(*selected_, currentTile_, "Insert Tile");
}

void AssemblerPage::DuplicateSelected()
{
    if (!selected_)
        return;
    // A copy: the insert moves the grid's tiles about.
    const ImageData copy = TileModule::TileOf(Grid(), *selected_);
    InsertAt(*selected_ + 1, copy, "Duplicate Tile");
}

std::optional<std::pair<int, int>> AssemblerPage::DragMove(QPoint from, QPoint to) const
{
    if (!Picture2->rect().contains(to))
        return std::nullopt;
    const auto source = TileUnder(from);
    if (!source)
        return std::nullopt;
    // A cell with no tile, free or past the grid, takes the tile to the end.
    const int target = TileUnder(to).value_or(Grid().TileCount() - 1);
    if (target == *source)
        return std::nullopt;
    return std::pair{*source, target};
}

void AssemblerPage::ShowLanding(QPoint from, QPoint to)
{
    const auto move = DragMove(from, to);
    if (!move) {
        Picture2->SetLandingMark({});
        return;
    }
    const int target = move->second;
    const int x = (target / Grid().Rows - zoom_.Offsets.ViewColumn) * TileWidth;
    const int y = (target % Grid().Rows - zoom_.Offsets.ViewRow) * TileHeight;
    Picture2->SetLandingMark(QRect(x, y, TileWidth, TileHeight).intersected(Picture2->rect()));
}

void AssemblerPage::ZoomDragged(QPoint from, QPoint to)
{
    const auto move = DragMove(from, to);
    if (!move)
        return;
    const auto [source, target] = *move;
    document_.Apply(
        "Move Tile",
        [&](TileModule::AssemblerState& grid) {
            return TileModule::MoveTileTo(grid, source, target);
        },
        target, source);
    GridChanged(target);
    emit actionsChanged();
}

void AssemblerPage::Undo()
{
    if (!document_.CanUndo())
        return;
    GridChanged(document_.Undo());
}

void AssemblerPage::Redo()
{
    if (!document_.CanRedo())
        return;
    GridChanged(document_.Redo());
}

void AssemblerPage::GridChanged(std::optional<int> place)
{
    savedColours_ = ImageData{};
    // The selection goes to the place the change touched, or the tile that now fills it.
    if (place)
        selected_ = place;
    if (selected_ && *selected_ >= Grid().TileCount())
        selected_ = Grid().Empty() ? std::nullopt : std::optional<int>(Grid().TileCount() - 1);
    // The bars' ranges are what adding the grid's tiles sets; the view stays where the user
    // works, moved only so far as to show the selection.
    zoom_.SetRanges(Grid());
    fileEntriesEnabled_ = !Grid().Empty();
    if (selected_)
        zoom_.KeepInView(Grid(), *selected_);
    ShowZoom();
}

void AssemblerPage::ShowGrid()
{
    if (Grid().Empty())
        zoom_.Reset(); // as Clear leaves them, the view's background kept from the history
    else
        zoom_.ShowLastTile(Grid());
    fileEntriesEnabled_ = !Grid().Empty();
}

void AssemblerPage::ShowZoom()
{
    // The bars take the position's settings; their own change handlers are not asked, as the
    // position has applied its rules already.
    for (auto [bar, setting] :
         {std::pair{HScroll1, zoom_.Horizontal}, {VScroll1, zoom_.Vertical}}) {
        const QSignalBlocker quiet(bar);
        bar->setMaximum(setting.Maximum);
        bar->setValue(setting.Value);
    }
    RedrawZoom();
    UpdateSelectionFrame();
}

void AssemblerPage::BarMoved()
{
    // Both bars are asked: only the one the user moved has a new value.
    const bool across = zoom_.ScrollHorizontal(Grid(), HScroll1->value());
    const bool down = zoom_.ScrollVertical(Grid(), VScroll1->value());
    if (zoom_.Horizontal.Value != HScroll1->value() || zoom_.Vertical.Value != VScroll1->value()) {
        // A bar put back to the view: the thumb goes back too.
        ShowZoom();
        return;
    }
    if (across || down)
        RedrawZoom();
    UpdateSelectionFrame();
}

void AssemblerPage::RedrawZoom()
{
    Picture2->SetBackColour(Grid().ZoomBackground.value_or(ButtonFaceColour()));
    if (!showSaved_) {
        // The offsets 0 to 3 each way at 3 x 3, the last beyond the picture.
        TileModule::UpdateViewPBX(Grid(), zoom_.Offsets, *Picture2, zoom_.ShownColumns,
                                  zoom_.ShownRows);
        return;
    }
    // The colours are composed once per change of the grid, not per redraw.
    if (savedColours_.Width == 0 && !Grid().Empty()) {
        TileModule::ComposeForView(Grid(), savedColours_, report_);
        lblSavedColours->setText(QString::fromStdString(TileModule::DescribeSavedColours(report_)));
        lblKeyColourValue->setText(QString::fromStdString(Hex(Grid().KeyColour)));
        QPalette swatch = lblKeyColour->palette();
        swatch.setColor(QPalette::Window, QColor(ToRgb(Grid().KeyColour)));
        lblKeyColour->setPalette(swatch);
    }
    if (Grid().Empty())
        lblSavedColours->setText("No tiles to save.");
    TileModule::DrawSavedColours(Grid(), zoom_.Offsets, savedColours_, *Picture2);
}

void AssemblerPage::UpdateSelectionFrame()
{
    if (!selected_) {
        Picture2->SetFrame({});
        return;
    }
    const int x = (*selected_ / Grid().Rows - zoom_.Offsets.ViewColumn) * TileWidth;
    const int y = (*selected_ % Grid().Rows - zoom_.Offsets.ViewRow) * TileHeight;
    Picture2->SetFrame(QRect(x, y, TileWidth, TileHeight).intersected(Picture2->rect()));
}

void AssemblerPage::ToggleSavedColours()
{
    showSaved_ = mnuShowSaved->isChecked();
    savedColours_ = ImageData{};
    for (QLabel* label : {lblKeyColour, lblKeyColourValue, lblSavedColours})
        label->setVisible(showSaved_);
    RedrawZoom();
}

void AssemblerPage::OpenIntoGrid(const ImageData& picture, const std::string& path)
{
    const TileModule::OpenedTileset opened = TileModule::OpenTileset(picture);
    if (opened.Refused) {
        Tell(path + " cannot be opened as a tileset: " + opened.Refused->Reason + ".",
             Platform::Icon::Exclamation);
        return;
    }
    if (!OfferToSave("Save the tiles of this tileset before another one takes their place?"))
        return;
    document_.Open(opened);
    selected_.reset();
    savedColours_ = ImageData{};
    emit tilesetOpened();
    // An opened tileset is seen from its first tile.
    ShowGrid();
    zoom_.SetHorizontal(Grid(), 0);
    zoom_.SetVertical(Grid(), 0);
    zoom_.Offsets = {};
    ShowZoom();
}

void AssemblerPage::OpenTilesetCommand()
{
    const std::string path = context_.Ui.AskOpenFileName(context_.File1.HostFolder());
    if (path.empty())
        return;
    ImageData picture;
    modFileBMP::ReadResult result{modFileBMP::ReadOutcome::NotOpened, std::nullopt};
    // A failure the dialog does not know is told with its description ("Access denied").
    Errors::RunGuardedStep(
        [&] {
            result = modFileBMP::ReadBitmap(path, picture, context_.Files, Platform::RunStraight);
        },
        Errors::ReportVariant::Description, context_.Ui);
    if (result.Outcome == modFileBMP::ReadOutcome::Refused) {
        Tell(path + " cannot be opened as a tileset: " + result.Refused->Reason + ".",
             Platform::Icon::Exclamation);
        return;
    }
    if (result.Read())
        OpenIntoGrid(picture, path);
}

void AssemblerPage::FilesDropped(QWidget* target, const std::vector<std::string>& paths)
{
    if (paths.empty())
        return;
    if (target == pbxTilePreview) {
        // The first file loads as a click on it in the list would.
        std::string why;
        if (!ReadAsListed(paths.front(), true, currentTile_, context_.Files, &why)) {
            Tell(NotTakenText(paths.front(), why,
                              paths.front() + " is not a 96 x 72 tile of 8 or 24 bits per pixel."),
                 Platform::Icon::Exclamation);
            return;
        }
        currentTileGap_.reset();
        currentTilePath_ = paths.front();
        ShowPicture(*pbxTilePreview, currentTile_);
        effectsEnabled_ = true;
        return;
    }
    // Onto the zoom view: each tile added in the order given, as "Add to tileset" adds it, the
    // current tile left as it is.
    AddFiles(paths);
}

void AssemblerPage::AddFiles(const std::vector<std::string>& paths, const std::string& previewed)
{
    std::vector<std::string> skipped;
    std::vector<ImageData> tiles;
    for (const std::string& path : paths) {
        ImageData tile;
        std::string why;
        if (!previewed.empty() && path == previewed && !currentTileGap_ &&
            TileModule::IsTile(currentTile_))
            tiles.push_back(currentTile_);
        else if (ReadAsListed(path, true, tile, context_.Files, &why))
            tiles.push_back(std::move(tile));
        else
            skipped.push_back(why.empty() ? path : path + " (it cannot be read: " + why + ")");
    }
    const std::size_t wanted = tiles.size();
    const std::size_t added = document_.AddAll(std::move(tiles));
    if (added < wanted)
        context_.Ui.ShowMessage(TileModule::GridFullText, TileModule::GridFullTitle,
                                Platform::Buttons::Ok, Platform::Icon::None);
    if (added > 0) {
        // As "Add to tileset" leaves them: the bars and the view on the last tile.
        savedColours_ = ImageData{};
        ShowGrid();
        ShowZoom();
    }
    if (!skipped.empty()) {
        std::string text = "These files are not 96 x 72 tiles of 8 or 24 bits and were not added:";
        for (const std::string& path : skipped)
            text += "\n" + path;
        Tell(text, Platform::Icon::Exclamation);
    }
}

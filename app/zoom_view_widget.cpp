#include "app/zoom_view_widget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QWheelEvent>

#include "app/page.h"
#include "app/twips.h"
#include "assembler/grid_edit.h"
#include "assembler/tileset_survey.h"
#include "assembler/zoom_view.h"

ZoomView::ZoomView(QWidget* parent, double twipsPerPixel, Commands::Workshop& workshop, Runner run)
    : QGroupBox("Tileset Zoom View", parent), workshop_(workshop), run_(std::move(run))
{
    setObjectName("frViewFrame");
    const auto twips = [twipsPerPixel](int left, int top, int width, int height) {
        return TwipsRect(left, top, width, height, twipsPerPixel);
    };
    setGeometry(twips(945, 570, 5175, 4815));
    zoomPicture_ = Named(new PictureBox(this), "Picture2");
    zoomPicture_->setGeometry(twips(240, 360, 4335, 3855));
    horizontal_ = Named(new QScrollBar(Qt::Horizontal, this), "HScroll1");
    horizontal_->setGeometry(twips(240, 4200, 4335, 375));
    vertical_ = Named(new QScrollBar(Qt::Vertical, this), "VScroll1");
    vertical_->setGeometry(twips(4560, 360, 375, 3855));
    for (QScrollBar* bar : {horizontal_, vertical_})
        bar->setSingleStep(1);
    // The zoom view takes the focus for the arrows that move the selection.
    zoomPicture_->setFocusPolicy(Qt::StrongFocus);
    zoomPicture_->setAccessibleName("Tileset zoom view");
    zoomPicture_->setAccessibleDescription(
        "The tileset's tiles; the arrow keys, Home and End choose one, Delete removes it");
    horizontal_->setAccessibleName("Zoom view column");
    vertical_->setAccessibleName("Zoom view row");
    zoomPicture_->installEventFilter(this);

    connect(zoomPicture_, &PictureBox::clicked, this,
            [this](QPoint at) { run_([&] { Clicked(at); }); });
    connect(zoomPicture_, &PictureBox::released, this, [this](QPoint from, QPoint to) {
        zoomPicture_->SetLandingMark({});
        run_([&] { Dragged(from, to); });
    });
    connect(zoomPicture_, &PictureBox::dragging, this, &ZoomView::ShowLanding);
    connect(zoomPicture_, &PictureBox::pointed, this, [this](QPoint at) {
        // Kept on the screen: a new magnification puts another pixel under it.
        mouseAt_ = at * zoomPicture_->Magnification();
        Repoint();
    });
    connect(zoomPicture_, &PictureBox::pointedAway, this, [this] {
        mouseAt_.reset();
        emit pointing({});
    });
    for (QScrollBar* bar : {horizontal_, vertical_})
        connect(bar, &QScrollBar::valueChanged, this, &ZoomView::BarMoved);

    // As the window loads: the picture of 3 x 3 cells, the bars beside it with no room to move.
    zoomPicture_->SetBackColour(ButtonFaceColour());
    SizeFor(Assembler::ZoomViewColumns, Assembler::ZoomViewRows);
    Show();
}

const Assembler::AssemblerState& ZoomView::Grid() const
{
    return workshop_.Grid();
}

QRect ZoomView::PictureArea() const
{
    return QRect(0, 0, zoomPicture_->Width(), zoomPicture_->Height());
}

QRect ZoomView::CellRect(int index) const
{
    const auto origin = zoom_.CellOrigin(Grid(), index);
    return QRect(origin.X, origin.Y, Image::TileWidth, Image::TileHeight)
        .intersected(PictureArea());
}

void ZoomView::SizeFor(int columns, int rows)
{
    const int times = magnification_;
    zoomPicture_->setFixedSize(columns * Image::TileWidth * times,
                               rows * Image::TileHeight * times);
    zoomPicture_->SetPictureSize(columns * Image::TileWidth, rows * Image::TileHeight);
    zoomPicture_->SetMagnification(times);
    // The bars along the picture's foot and right side.
    horizontal_->setGeometry(horizontal_->x(), zoomPicture_->y() + zoomPicture_->height(),
                             zoomPicture_->width(), horizontal_->height());
    vertical_->setGeometry(zoomPicture_->x() + zoomPicture_->width(), zoomPicture_->y(),
                           vertical_->width(), zoomPicture_->height());
    horizontal_->setPageStep(columns);
    vertical_->setPageStep(rows);
}

void ZoomView::SetRoom(QSize cells)
{
    room_ = cells;
    Fit();
}

void ZoomView::Fit()
{
    // As many whole cells as the room holds at the magnification, one at least.
    const int columns = std::max(room_.width() / magnification_, 1);
    const int rows = std::max(room_.height() / magnification_, 1);
    if (columns == zoom_.ShownColumns && rows == zoom_.ShownRows &&
        zoomPicture_->Magnification() == magnification_)
        return;
    SizeFor(columns, rows);
    zoom_.SetShown(Grid(), columns, rows);
    if (workshop_.Selected())
        zoom_.KeepInView(Grid(), *workshop_.Selected());
    Show();
}

void ZoomView::SetMagnification(int times)
{
    magnification_ = std::clamp(times, 1, 3);
    Fit();
    emit magnified(magnification_);
}

void ZoomView::ShowCells(bool shown)
{
    cellsShown_ = shown;
    UpdateCells();
}

std::optional<int> ZoomView::TileAtScreen(QPoint at) const
{
    return zoom_.TileAt(Grid(), at.x() / magnification_, at.y() / magnification_);
}

void ZoomView::UpdateCells()
{
    std::vector<QRect> cells;
    std::vector<QRect> free;
    if (cellsShown_)
        for (const auto& cell : zoom_.CellsInView(Grid())) {
            const QRect area(cell.At.X, cell.At.Y, Image::TileWidth, Image::TileHeight);
            cells.push_back(area);
            if (cell.Free)
                free.push_back(area);
        }
    zoomPicture_->SetCellGrid(std::move(cells), std::move(free));
}

void ZoomView::ShowGrid()
{
    if (Grid().Empty())
        zoom_.Reset(); // as Clear leaves them, the view's background kept from the history
    else
        zoom_.ShowLastTile(Grid());
}

void ZoomView::Show()
{
    // The bars take the position's settings; their own change handlers are not asked, as the
    // position has applied its rules already.
    for (auto [bar, setting] :
         {std::pair{horizontal_, zoom_.Horizontal}, {vertical_, zoom_.Vertical}}) {
        const QSignalBlocker quiet(bar);
        bar->setMaximum(setting.Maximum);
        bar->setValue(setting.Value);
    }
    Redraw();
    UpdateSelection();
}

void ZoomView::BarMoved()
{
    // Both bars are asked: only the one the user moved has a new value.
    const bool across = zoom_.ScrollHorizontal(Grid(), horizontal_->value());
    const bool down = zoom_.ScrollVertical(Grid(), vertical_->value());
    if (zoom_.Horizontal.Value != horizontal_->value() ||
        zoom_.Vertical.Value != vertical_->value()) {
        // A bar put back to the view: the thumb goes back too.
        Show();
        return;
    }
    if (across || down)
        Redraw();
    UpdateSelection();
}

void ZoomView::Redraw()
{
    UpdateCells();
    zoomPicture_->SetBackColour(Grid().ZoomBackground.value_or(ButtonFaceColour()));
    if (workshop_.ShowingSavedColours())
        // The colours are composed once per change of the grid, not per redraw.
        Assembler::DrawSavedColours(Grid(), zoom_.Offsets, workshop_.SavedColours(), *zoomPicture_);
    else
        // The offsets 0 to 3 each way at 3 x 3, the last beyond the picture.
        Assembler::UpdateViewPBX(Grid(), zoom_.Offsets, *zoomPicture_, zoom_.ShownColumns,
                                 zoom_.ShownRows);
    UpdateMarks();
    Repoint();
}

void ZoomView::UpdateSelection()
{
    std::vector<QRect> chosen;
    if (workshop_.Selection().size() > 1)
        for (const int index : workshop_.Selection())
            if (const QRect cell = CellRect(index); !cell.isEmpty())
                chosen.push_back(cell);
    zoomPicture_->SetChosenAreas(std::move(chosen));
    std::vector<QRect> newer, gone;
    for (const int index : workshop_.TilesWithNewerSources())
        if (const QRect cell = CellRect(index); !cell.isEmpty())
            (workshop_.SourceGone(Assembler::TileOf(Grid(), index).From.File) ? gone : newer)
                .push_back(cell);
    zoomPicture_->SetFlaggedAreas(std::move(newer), std::move(gone));
    const std::optional<int> selected = workshop_.Selected();
    zoomPicture_->SetFrame(selected ? CellRect(*selected) : QRect());
}

void ZoomView::UpdateMarks()
{
    if (!workshop_.MarkingChangedPixels() || Grid().Empty()) {
        zoomPicture_->SetMarks({});
        return;
    }
    const Image::ImageData& saved = workshop_.SavedColours();
    const QRect area = PictureArea();
    QImage marks(area.size(), QImage::Format_ARGB32);
    marks.fill(Qt::transparent);
    for (int dc = 0; dc * Image::TileWidth < area.width(); ++dc)
        for (int dr = 0; dr * Image::TileHeight < area.height(); ++dr) {
            const auto index = zoom_.TileAt(Grid(), dc * Image::TileWidth, dr * Image::TileHeight);
            if (!index)
                continue;
            const auto changed = Assembler::ChangedPixels(Grid(), saved, *index);
            const int width = std::min(Image::TileWidth, area.width() - dc * Image::TileWidth);
            for (int y = 0; y < Image::TileHeight && dr * Image::TileHeight + y < area.height();
                 ++y) {
                auto* row = reinterpret_cast<QRgb*>(marks.scanLine(dr * Image::TileHeight + y)) +
                            dc * Image::TileWidth;
                const std::uint8_t* from = &changed[std::size_t(y) * Image::TileWidth];
                for (int x = 0; x < width; ++x)
                    if (from[x])
                        row[x] = 0xFF000000u;
            }
        }
    zoomPicture_->SetMarks(marks);
}

void ZoomView::Repoint()
{
    if (!mouseAt_)
        return;
    const QPoint at = *mouseAt_ / zoomPicture_->Magnification();
    const auto index = zoom_.TileAt(Grid(), at.x(), at.y());
    if (!index || !PictureArea().contains(at)) {
        emit pointing({});
        return;
    }
    const Image::ImageData& tile = Assembler::TileOf(Grid(), *index);
    emit pointing(QString("tile %1 \u00b7 ").arg(*index + 1) +
                  PixelText(ToQImage(tile), at.x() % Image::TileWidth, at.y() % Image::TileHeight));
}

void ZoomView::Follow(const Commands::WorkshopNotice& notice)
{
    using What = Commands::WorkshopNotice::What;
    switch (notice.Change) {
    case What::CurrentTile:
    case What::Saved:
        return;
    case What::Selection: {
        // The view is drawn again only when keeping the selection in view moved it.
        const Commands::ZoomPosition before = zoom_;
        if (workshop_.Selected())
            zoom_.KeepInView(Grid(), *workshop_.Selected());
        if (zoom_ != before)
            Show();
        else
            UpdateSelection();
        return;
    }
    case What::View:
        Redraw();
        UpdateSelection(); // the marks of tiles whose source changed
        return;
    case What::Edited:
        // The bars' ranges are what adding the grid's tiles sets; the view stays where the user
        // works, moved only so far as to show the selection.
        zoom_.SetRanges(Grid());
        if (workshop_.Selected())
            zoom_.KeepInView(Grid(), *workshop_.Selected());
        break;
    case What::Added:
        // As adding leaves them: the bars and the view on the last tile.
        if (Grid().Empty())
            return;
        ShowGrid();
        break;
    case What::Opened:
        // An opened tileset is seen from its first tile.
        ShowGrid();
        zoom_.SetHorizontal(Grid(), 0);
        zoom_.SetVertical(Grid(), 0);
        zoom_.Offsets = {};
        break;
    case What::Cleared:
        zoom_.Reset();
        break;
    }
    Show();
}

bool ZoomView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == zoomPicture_ && event->type() == QEvent::KeyPress) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (Takes(key)) {
            run_([&] { KeyPressed(key); });
            return true;
        }
    }
    if (watched == zoomPicture_ && event->type() == QEvent::Wheel) {
        Wheel(*static_cast<QWheelEvent*>(event));
        return true;
    }
    return QGroupBox::eventFilter(watched, event);
}

namespace {

std::optional<Commands::ZoomPosition::Arrow> ArrowOf(const QKeyEvent& key)
{
    using Arrow = Commands::ZoomPosition::Arrow;
    switch (key.key()) {
    case Qt::Key_Up:
        return Arrow::Up;
    case Qt::Key_Down:
        return Arrow::Down;
    case Qt::Key_Left:
        return Arrow::Left;
    case Qt::Key_Right:
        return Arrow::Right;
    default:
        return std::nullopt;
    }
}

bool HomeOrEnd(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Home || key.key() == Qt::Key_End;
}

} // namespace

bool ZoomView::Takes(const QKeyEvent& key)
{
    // The arrows alone or with Shift; Home and End alone.
    return (ArrowOf(key) &&
            (key.modifiers() == Qt::NoModifier || key.modifiers() == Qt::ShiftModifier)) ||
           (HomeOrEnd(key) && key.modifiers() == Qt::NoModifier);
}

void ZoomView::KeyPressed(const QKeyEvent& key)
{
    if (HomeOrEnd(key)) {
        if (!Grid().Empty())
            workshop_.Select(key.key() == Qt::Key_Home ? 0 : Grid().TileCount() - 1);
        return;
    }
    // With Shift the selection reaches out that way.
    const int step = Commands::ZoomPosition::ArrowStep(*ArrowOf(key), Grid().Rows);
    workshop_.MoveSelection(step, key.modifiers() == Qt::ShiftModifier);
}

void ZoomView::Wheel(const QWheelEvent& wheel)
{
    const QPoint turn = wheel.angleDelta();
    if (wheel.modifiers() & Qt::ControlModifier) {
        // Ctrl and the wheel: a notch away magnifies, a notch back shows more.
        if (turn.y() != 0)
            SetMagnification(magnification_ + (turn.y() > 0 ? 1 : -1));
        return;
    }
    // The wheel scrolls the view through the bars, a tile a notch; with Shift, sideways.
    const bool sideways = turn.x() != 0 || (wheel.modifiers() & Qt::ShiftModifier);
    const int delta = turn.x() != 0 ? turn.x() : turn.y();
    if (delta == 0)
        return;
    // A fine wheel or a touchpad turns less than a notch at a time: a tile all the same.
    const int notches = delta / 120 != 0 ? -delta / 120 : (delta > 0 ? -1 : 1);
    QScrollBar* bar = sideways ? horizontal_ : vertical_;
    bar->setValue(bar->value() + notches);
}

void ZoomView::Clicked(QPoint at)
{
    // Only a cell that holds a tile can be selected. Shift reaches out to it, Ctrl adds it or
    // takes it out; a plain press on a tile of several selected keeps them for a drag, and
    // selects it alone only when let go without one.
    collapseTo_.reset();
    const auto index = zoom_.TileAt(Grid(), at.x(), at.y());
    if (!index)
        return;
    const Qt::KeyboardModifiers keys = QApplication::keyboardModifiers();
    if (keys & Qt::ShiftModifier)
        workshop_.ExtendSelectionTo(*index);
    else if (keys & Qt::ControlModifier)
        workshop_.ToggleInSelection(*index);
    else if (workshop_.Selection().size() > 1 && workshop_.Selection().contains(*index))
        collapseTo_ = index;
    else
        workshop_.Select(*index);
}

std::optional<std::pair<int, int>> ZoomView::DragMove(QPoint from, QPoint to) const
{
    return zoom_.DragMove(Grid(), {from.x(), from.y()}, {to.x(), to.y()}, zoomPicture_->Width(),
                          zoomPicture_->Height());
}

void ZoomView::ShowLanding(QPoint from, QPoint to)
{
    const auto move = DragMove(from, to);
    zoomPicture_->SetLandingMark(move ? CellRect(move->second) : QRect());
}

void ZoomView::Dragged(QPoint from, QPoint to)
{
    const std::optional<int> collapse = std::exchange(collapseTo_, std::nullopt);
    const auto move = DragMove(from, to);
    if (!move) {
        if (collapse)
            workshop_.Select(*collapse);
        return;
    }
    const auto [source, target] = *move;
    if (workshop_.Selection().size() > 1 && workshop_.Selection().contains(source))
        workshop_.MoveSelectionTo(Commands::ZoomPosition::SelectionLandsAt(source, target));
    else
        workshop_.MoveTileTo(source, target);
}

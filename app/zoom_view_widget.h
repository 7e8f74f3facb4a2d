#pragma once

#include <QGroupBox>
#include <QScrollBar>
#include <functional>
#include <optional>

#include "app/commands/workshop.h"
#include "app/commands/zoom_position.h"
#include "app/picture_box.h"

// The "Tileset Zoom View" frame: the zoom picture Picture2 over the workshop's grid with its two
// bars, its magnification, its cells and marks, and all its input. The arrows, Home and End, the
// clicks and drags choose and move tiles through the workshop; the wheel scrolls and, with Ctrl,
// magnifies. It follows the workshop's notices, and tells the page what lies under the mouse.
class ZoomView : public QGroupBox
{
    Q_OBJECT

public:
    // Every input runs through `run`, which tells the user of a failure nobody foresaw.
    using Runner = std::function<void(const std::function<void()>&)>;
    ZoomView(QWidget* parent, double twipsPerPixel, Commands::Workshop& workshop, Runner run);

    const Commands::ZoomPosition& Position() const { return zoom_; }
    PictureBox* Picture() const { return zoomPicture_; }
    // The pixels of the grid shown as blocks of 1, 2 or 3 screen pixels.
    int Magnification() const { return magnification_; }
    void SetMagnification(int times);
    // Lines where the cells end, the free ones hatched.
    void ShowCells(bool shown);
    // The view has room for `cells` at 1 x (3 x 3 at the window's first size): it shows as many
    // whole cells as fit at its magnification.
    void SetRoom(QSize cells);
    // The tile under `at` of the widget (screen pixels), where files dropped there go before.
    std::optional<int> TileAtScreen(QPoint at) const;

    // Redraws what the workshop's notice says has changed, the bars and the view as its rules
    // say.
    void Follow(const Commands::WorkshopNotice& notice);
    // Draws the view again: the tiles, or the colours a save would give them, and the marks.
    void Redraw();

signals:
    // What lies under the mouse in the view: the tile and the pixel, empty when it left.
    void pointing(const QString& text);
    // The magnification changed, by the keys or the wheel.
    void magnified(int times);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The picture and its bars for `columns` x `rows` cells at the magnification.
    void SizeFor(int columns, int rows);
    void Fit();
    const Assembler::AssemblerState& Grid() const;
    QRect PictureArea() const;
    // The cell of tile `index` in the picture's own pixels, clipped to it.
    QRect CellRect(int index) const;
    // The bars and the view as adding the grid's last tile leaves them, or as Clear leaves them.
    void ShowGrid();
    // Puts the position's bars on the scroll bars, draws the view and its frame.
    void Show();
    void BarMoved();
    void UpdateCells();
    void UpdateSelection();
    void UpdateMarks();
    // The status line's words for the mouse where it last was, the view having changed under it.
    void Repoint();
    // Whether the view takes `key`: the arrows (Shift reaching out), Home and End.
    static bool Takes(const QKeyEvent& key);
    void KeyPressed(const QKeyEvent& key);
    void Wheel(const QWheelEvent& wheel);
    void Clicked(QPoint at);
    void Dragged(QPoint from, QPoint to);
    // The tile a drag from `from` to `to` moves and the place it lands in, if it moves one.
    std::optional<std::pair<int, int>> DragMove(QPoint from, QPoint to) const;
    void ShowLanding(QPoint from, QPoint to);

    Commands::Workshop& workshop_;
    Runner run_;
    Commands::ZoomPosition zoom_;
    int magnification_ = 1;
    bool cellsShown_ = false;
    // The cells the view has room for at 1 x: 3 x 3 at the window's first size.
    QSize room_{Assembler::ZoomViewColumns, Assembler::ZoomViewRows};
    // A plain press on a tile of several selected: it alone is selected if no drag follows.
    std::optional<int> collapseTo_;
    std::optional<QPoint> mouseAt_; // on the widget, while the mouse is over it

    PictureBox* zoomPicture_; // Picture2, the grid's cells
    QScrollBar* horizontal_;  // HScroll1, the grid column shown leftmost
    QScrollBar* vertical_;    // VScroll1, the grid row shown at the foot
};

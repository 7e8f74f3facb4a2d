#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "assembler/assembler_state.h"
#include "assembler/zoom_view.h"

namespace Commands {

// A scroll bar's range (from 0) and value.
struct BarSetting
{
    int Maximum = 0;
    int Value = 0;

    friend bool operator==(const BarSetting&, const BarSetting&) = default;
};

// Where the zoom view stands over the grid: the cell it shows top-left and its two bars, with
// the rules by which the bars move the view. Plain numbers: the window puts them on its bars and
// draws the view from them. A bar's rule runs only when its value really changes, as a bar's
// change handler does.
class ZoomPosition
{
public:
    Assembler::ViewOffsets Offsets;
    BarSetting Horizontal; // HScroll1: the grid column shown leftmost
    BarSetting Vertical;   // VScroll1: from ShownRows - 1 up, the grid row shown at the bottom
    // How many cells the view shows each way: 3 x 3 in a window of its first size, more in a
    // larger one. The rules below are written for 3 x 3 and hold for any number.
    int ShownColumns = Assembler::ZoomViewColumns;
    int ShownRows = Assembler::ZoomViewRows;

    friend bool operator==(const ZoomPosition&, const ZoomPosition&) = default;

    // The horizontal bar set to `value` (kept within its range): grid column `value` is shown
    // leftmost when the grid has it. Returns whether the view was drawn anew.
    bool SetHorizontal(const Assembler::AssemblerState& grid, int value);

    // The vertical bar set to `value`: rows value - 2 to value are shown (0, 1 and 2 all show row
    // 0 on top) when column 0 holds at least `value` tiles. Returns whether the view was drawn
    // anew.
    bool SetVertical(const Assembler::AssemblerState& grid, int value);

    // The user moved a bar to `value`: its rule runs, and where the rule leaves the view as it
    // was (no such column, or rows), the bar goes back to the value the view shows, so that
    // the thumb never stands apart from the view. Returns whether the view was drawn anew.
    bool ScrollHorizontal(const Assembler::AssemblerState& grid, int value);
    bool ScrollVertical(const Assembler::AssemblerState& grid, int value);

    // What adding the grid's last tile leaves: the bars' maxima from the grid's counters, the
    // offsets on the last tile, then the vertical and the horizontal value, each bar's rule run
    // when its value changes.
    void ShowLastTile(const Assembler::AssemblerState& grid);

    // The view shows `columns` x `rows` cells from now on: the vertical bar takes the value that
    // shows the rows it showed from the top (its rule run), the horizontal one stays.
    void SetShown(const Assembler::AssemblerState& grid, int columns, int rows);

    // What clearing leaves: both bars at 0 with no room to move; the offsets stay.
    void Reset();

    // The bars' maxima from the grid's counters, as adding its last tile sets them (as Clear
    // sets them for an empty grid); a value past its new maximum comes down with it, the bar's
    // rule run for it. The view stays where it is otherwise.
    void SetRanges(const Assembler::AssemblerState& grid);

    // Moves the bars, by their rules, just so far that tile `index` of the grid is in view.
    void KeepInView(const Assembler::AssemblerState& grid, int index);

    // Whether the view shows the 3 x 3 cells of a window of its first size, where the rules above
    // hold as they stand. A larger view shows the whole grid from its first cell when it fits,
    // and otherwise as many of its cells as fit, never empty rows or columns past its end while
    // cells of it are out of sight: ShowLastTile, KeepInView and SetShown fit it so.
    bool FirstSize() const
    {
        return ShownColumns == Assembler::ZoomViewColumns && ShownRows == Assembler::ZoomViewRows;
    }

    // The view's cells and pixels as the grid's: the grid's cell under point `x`, `y` of the view's
    // picture (in its own pixels), and the tile it holds, if any.
    struct Cell
    {
        int Column = 0;
        int Row = 0;
    };
    Cell CellAt(int x, int y) const;
    std::optional<int> TileAt(const Assembler::AssemblerState& grid, int x, int y) const;
    // The top-left pixel of tile `index`'s cell in the view's picture (outside it when the cell
    // is out of view).
    struct Point
    {
        int X = 0;
        int Y = 0;
    };
    Point CellOrigin(const Assembler::AssemblerState& grid, int index) const;

    // A tile dragged from `from` to `to` in a view picture of `width` x `height` pixels: the tile
    // it moves and the place it lands in, if it moves one. A cell with no tile, free or past the
    // grid, takes it to the end; its own cell, or a place off the picture, moves none.
    std::optional<std::pair<int, int>> DragMove(const Assembler::AssemblerState& grid, Point from,
                                                Point to, int width, int height) const;
    // Where tiles selected together go when dragged from tile `source` to tile `target`: before
    // the tile dropped on, or after it when they come from before it, as one tile dragged would.
    static int SelectionLandsAt(int source, int target)
    {
        return target > source ? target + 1 : target;
    }

    // A cell in view that the grid may hold, at `X`, `Y` of the picture; free when a save writes it
    // blank and Add fills it first: after the last tile, in the columns the tileset has.
    struct ViewCell
    {
        Point At;
        bool Free = false;
    };
    std::vector<ViewCell> CellsInView(const Assembler::AssemblerState& grid) const;

    // The step in the grid's order an arrow key takes the selection: up and down one tile, left
    // and right a column of `rows`.
    enum class Arrow { Up, Down, Left, Right };
    static int ArrowStep(Arrow arrow, int rows);

private:
    // A larger view fitted to the grid, tile `focus` (when given) in sight.
    void Fit(const Assembler::AssemblerState& grid, std::optional<int> focus);
    // The bars' change handlers, for the value each bar now has.
    bool HorizontalRule(const Assembler::AssemblerState& grid);
    bool VerticalRule(const Assembler::AssemblerState& grid);
};

} // namespace Commands

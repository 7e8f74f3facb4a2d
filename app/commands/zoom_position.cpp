/*
 * Turns scroll bar values into the grid cell shown top-left, and pixels of the view into grid
 * tiles and back. A setter clamps its value to the bar's Maximum, stores it and runs the bar's
 * rule, which moves Offsets or refuses. So after a change of the grid SetRanges has to run before
 * a setter can reach new cells, as ShowLastTile does. Tiles are numbered down the columns, index =
 * column * Rows + row, and the code that divides by Rows needs it above zero. A view of another
 * size than the first is settled by Fit at the end.
 */
#include "app/commands/zoom_position.h"

#include <algorithm>

#include "assembler/grid_edit.h"

namespace Commands {

bool ZoomPosition::HorizontalRule(const Assembler::AssemblerState& grid)
{
    if (grid.LastColumn < 0 || Horizontal.Value > grid.LastColumn)
        return false;
    Offsets.ViewColumn = Horizontal.Value;
    return true;
}

bool ZoomPosition::VerticalRule(const Assembler::AssemblerState& grid)
{
    // Column 0 is the measure, whichever columns are in view. A refusal leaves Offsets alone but
    // not the bar, whose new value is already stored.
    if (grid.LastColumn < 0 || Vertical.Value > int(grid.TileGrid[0].Tiles.size()))
        return false;
    Offsets.ViewRow = std::max(Vertical.Value - (ShownRows - 1), 0);
    return true;
}

bool ZoomPosition::SetHorizontal(const Assembler::AssemblerState& grid, int value)
{
    value = std::clamp(value, 0, Horizontal.Maximum);
    if (value == Horizontal.Value)
        return false;
    // Stored before the rule runs and kept even if it refuses. False therefore means either no
    // change or a refusal; the Scroll methods tell the two apart by the value they noted before.
    Horizontal.Value = value;
    return HorizontalRule(grid);
}

bool ZoomPosition::SetVertical(const Assembler::AssemblerState& grid, int value)
{
    value = std::clamp(value, 0, Vertical.Maximum);
    if (value == Vertical.Value)
        return false;
    Vertical.Value = value;
    return VerticalRule(grid);
}

bool ZoomPosition::ScrollHorizontal(const Assembler::AssemblerState& grid, int value)
{
    const int before = Horizontal.Value;
    if (SetHorizontal(grid, value))
        return true;
    if (Horizontal.Value != before)
        Horizontal.Value = std::min(Offsets.ViewColumn, Horizontal.Maximum);
    return false;
}

bool ZoomPosition::ScrollVertical(const Assembler::AssemblerState& grid, int value)
{
    const int before = Vertical.Value;
    if (SetVertical(grid, value))
        return true;
    // The value that shows rows ViewRow to ViewRow + 2 is ViewRow + 2 (0 to 2 for row 0).
    const int below = ShownRows - 1;
    // With ViewRow 0 several values show the same rows, so the earlier one is kept, up to `below`.
    // With ViewRow 4 and three rows shown the bar goes back to 6.
    if (Vertical.Value != before)
        Vertical.Value =
            std::min(Offsets.ViewRow == 0 ? std::min(before, below) : Offsets.ViewRow + below,
                     Vertical.Maximum);
    return false;
}

void ZoomPosition::SetRanges(const Assembler::AssemblerState& grid)
{
    if (grid.Empty()) {
        Reset();
        return;
    }
    // A lower maximum takes the value with it, and the bar's rule runs for the value it reaches.
    Horizontal.Maximum = grid.LastColumn;
    if (Horizontal.Value > Horizontal.Maximum) {
        Horizontal.Value = Horizontal.Maximum;
        HorizontalRule(grid);
    }
    // A single column may be partly filled, so its own count is the limit; with more columns it is
    // the full column height.
    Vertical.Maximum = grid.LastColumn == 0 ? grid.RowsInLastColumn : grid.Rows;
    if (Vertical.Value > Vertical.Maximum) {
        Vertical.Value = Vertical.Maximum;
        VerticalRule(grid);
    }
}

void ZoomPosition::ShowLastTile(const Assembler::AssemblerState& grid)
{
    const int lastColumn = grid.LastColumn;
    const int rows = grid.RowsInLastColumn;
    // The maxima come first, or the setters below would clamp to the old range and miss a newly
    // added column or row.
    SetRanges(grid);
    // These offsets stand when a bar already has its value, since its rule then doesn't run. When
    // the value changes, the rule sets them again.
    Offsets.ViewRow = std::max(rows - ShownRows, 0);
    Offsets.ViewColumn = std::max(lastColumn - (ShownColumns - 1), 0);
    SetVertical(grid, rows);
    SetHorizontal(grid, lastColumn);
    if (!FirstSize())
        Fit(grid, grid.TileCount() - 1);
}

void ZoomPosition::SetShown(const Assembler::AssemblerState& grid, int columns, int rows)
{
    ShownColumns = columns;
    ShownRows = rows;
    if (grid.Empty())
        return;
    // Set directly, not through SetVertical, because the rule must run even if the value stays the
    // same. At value 8 of 8, going from 3 rows to 6 keeps the value, yet ViewRow has to go from 6
    // to 3.
    Vertical.Value = std::min(Offsets.ViewRow + rows - 1, Vertical.Maximum);
    VerticalRule(grid);
    if (!FirstSize())
        Fit(grid, std::nullopt);
}

void ZoomPosition::Reset()
{
    Horizontal = {};
    Vertical = {};
}

void ZoomPosition::KeepInView(const Assembler::AssemblerState& grid, int index)
{
    const int column = index / grid.Rows;
    const int row = index % grid.Rows;
    // A tile off to the left becomes the leftmost column, one off to the right the rightmost:
    // column 5 with three shown gives value 3.
    if (column < Offsets.ViewColumn)
        SetHorizontal(grid, column);
    else if (column > Offsets.ViewColumn + ShownColumns - 1)
        SetHorizontal(grid, column - (ShownColumns - 1));
    // The vertical value v shows the rows v - 2 to v.
    const int firstColumnRows = int(grid.TileGrid[0].Tiles.size());
    // The cap at column 0's count keeps VerticalRule from refusing the value.
    if (row < Offsets.ViewRow)
        SetVertical(grid, std::min(row + ShownRows - 1, firstColumnRows));
    else if (row > Offsets.ViewRow + ShownRows - 1)
        SetVertical(grid, row);
    if (!FirstSize())
        Fit(grid, index);
}

void ZoomPosition::Fit(const Assembler::AssemblerState& grid, std::optional<int> focus)
{
    if (grid.Empty())
        return;
    const int columns = grid.LastColumn + 1;
    const int rows = grid.LastColumn > 0 ? grid.Rows : grid.RowsInLastColumn;
    // The first cell shown along one way: within the grid's end, the focus in sight.
    const auto first = [](int at, int shown, int cells, std::optional<int> focusAt) {
        // Moves `at` no further than the focus needs. With 5 of 12 cells shown from 3 and the
        // focus on 11, `at` becomes 7.
        if (focusAt)
            at = std::clamp(at, *focusAt - (shown - 1), *focusAt);
        return std::clamp(at, 0, std::max(cells - shown, 0));
    };
    const int left = first(Offsets.ViewColumn, ShownColumns, columns,
                           focus ? std::optional(*focus / grid.Rows) : std::nullopt);
    const int top = first(Offsets.ViewRow, ShownRows, rows,
                          focus ? std::optional(*focus % grid.Rows) : std::nullopt);
    // The bars take the values that show these cells, their rules run for them.
    Horizontal.Value = std::min(left, Horizontal.Maximum);
    HorizontalRule(grid);
    Vertical.Value = std::min(top + ShownRows - 1, Vertical.Maximum);
    VerticalRule(grid);
    // Set last, so the view starts at `top` even when the bar's maximum or a refused rule led to
    // another row.
    Offsets.ViewRow = top;
}

ZoomPosition::Cell ZoomPosition::CellAt(int x, int y) const
{
    // Floor, so a point left of or above the picture is no cell of the view's first column.
    const auto down = [](int value, int size) { return value >= 0 ? value / size : -1; };
    // In a scrolled view -1 can still name a real column or row of the grid: with ViewColumn 2, x
    // = -1 gives column 1. DragMove checks the picture's edges itself for the drop point.
    return {Offsets.ViewColumn + down(x, Image::TileWidth),
            Offsets.ViewRow + down(y, Image::TileHeight)};
}

std::optional<int> ZoomPosition::TileAt(const Assembler::AssemblerState& grid, int x, int y) const
{
    const Cell cell = CellAt(x, y);
    return Assembler::TileAt(grid, cell.Column, cell.Row);
}

ZoomPosition::Point ZoomPosition::CellOrigin(const Assembler::AssemblerState& grid, int index) const
{
    return {(index / grid.Rows - Offsets.ViewColumn) * Image::TileWidth,
            (index % grid.Rows - Offsets.ViewRow) * Image::TileHeight};
}

std::optional<std::pair<int, int>> ZoomPosition::DragMove(const Assembler::AssemblerState& grid,
                                                          Point from, Point to, int width,
                                                          int height) const
{
    if (to.X < 0 || to.Y < 0 || to.X >= width || to.Y >= height)
        return std::nullopt;
    const auto source = TileAt(grid, from.X, from.Y);
    if (!source)
        return std::nullopt;
    // The source exists, so the count is at least 1. Of 7 tiles, tile 2 dropped on a free cell
    // gives {2, 6}, while tile 6 dropped there is already last and moves nothing.
    const int target = TileAt(grid, to.X, to.Y).value_or(grid.TileCount() - 1);
    if (target == *source)
        return std::nullopt;
    return std::pair{*source, target};
}

std::vector<ZoomPosition::ViewCell>
ZoomPosition::CellsInView(const Assembler::AssemblerState& grid) const
{
    std::vector<ViewCell> cells;
    for (int c = 0; c < ShownColumns; ++c)
        for (int r = 0; r < ShownRows; ++r) {
            const Cell cell = CellAt(c * Image::TileWidth, r * Image::TileHeight);
            if (cell.Column >= Assembler::GridColumns || cell.Row >= grid.Rows)
                continue;
            cells.push_back({{c * Image::TileWidth, r * Image::TileHeight},
                             cell.Column * grid.Rows + cell.Row >= grid.TileCount() &&
                                 cell.Column < grid.SavedColumns()});
        }
    return cells;
}

int ZoomPosition::ArrowStep(Arrow arrow, int rows)
{
    switch (arrow) {
    case Arrow::Up:
        return -1;
    case Arrow::Down:
        return 1;
    case Arrow::Left:
        return -rows;
    case Arrow::Right:
        return rows;
    }
    return 0;
}

} // namespace Commands

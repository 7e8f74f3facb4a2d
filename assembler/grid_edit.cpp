/*
 * Edits a grid whose tiles are addressed by one running number, down each column in turn. Changes
 * that shift tiles flatten the grid into a list, edit the list and let SetTiles rebuild the
 * columns and counters, while replacing and swapping work in place. OpenTileset produces such a
 * list from a picture, together with the shape and colours that go with it. GridHistory keeps a
 * list of snapshots and a cursor, at_: Record stores the grid after a change, and Undo and Redo
 * move the cursor and write that snapshot back. Reset has to come before Undo or Redo, which read
 * the current snapshot even when there is no step to take.
 */
#include "assembler/grid_edit.h"

#include <algorithm>
#include <array>

#include "assembler/tile_grid.h"
#include "image/colour.h"
#include "image/tile_image.h"

namespace Assembler {

namespace {

bool InGrid(const AssemblerState& state, int index)
{
    return index >= 0 && index < state.TileCount();
}

// Tile `index`, of a grid to change or only to read.
template<typename State> auto& TileIn(State& state, int index)
{
    // The quotient is the column and the remainder the row: with 12 rows, tile 30 lies in column
    // 2, row 6. Nothing is checked here, so the index must already be known to lie in the grid.
    return state.TileGrid[std::size_t(index / state.Rows)].Tiles[std::size_t(index % state.Rows)];
}

} // namespace

const Image::ImageData& TileOf(const AssemblerState& state, int index)
{
    return TileIn(state, index);
}

std::vector<Image::ImageData> TilesOf(const AssemblerState& state)
{
    std::vector<Image::ImageData> tiles;
    if (state.Empty())
        return tiles;
    for (int c = 0; c <= state.LastColumn; ++c)
        for (const Image::ImageData& tile : state.TileGrid[std::size_t(c)].Tiles)
            tiles.push_back(tile);
    return tiles;
}

// Rebuilds the columns from nothing, so references to tiles of the old grid do not survive the
// call. Rows must already hold the wanted shape and be above zero, as the tiles are dealt out by
// it.
void SetTiles(AssemblerState& state, std::vector<Image::ImageData> tiles)
{
    if (tiles.empty()) {
        // As emptying the grid leaves it: one column holding one empty tile.
        state.TileGrid.assign(1, TileColumn{});
        state.TileGrid[0].Tiles.assign(1, Image::ImageData{});
        state.LastColumn = -1;
        state.RowsInLastColumn = -1;
        return;
    }
    const int rows = state.Rows;
    // A list longer than the capacity is cut to fit.
    const int count = std::min<int>(int(tiles.size()), state.Capacity());
    // Counting from count - 1 keeps a full column from opening an empty one after it: with 12
    // rows, 24 tiles give LastColumn 1 with 12 tiles in it, and 25 give LastColumn 2 with 1.
    state.LastColumn = (count - 1) / rows;
    state.RowsInLastColumn = std::int16_t(count - rows * state.LastColumn);
    state.TileGrid.assign(std::size_t(state.LastColumn + 1), TileColumn{});
    for (int n = 0; n < count; ++n)
        state.TileGrid[std::size_t(n / rows)].Tiles.push_back(std::move(tiles[std::size_t(n)]));
}

std::optional<int> TileAt(const AssemblerState& state, int column, int row)
{
    // The Empty test is needed because an emptied grid still holds one blank tile in cell (0, 0),
    // which would otherwise count as tile 0. The last test catches the cells below the end of a
    // column that is not full.
    if (state.Empty() || column < 0 || row < 0 || row >= state.Rows ||
        column >= int(state.TileGrid.size()) ||
        row >= int(state.TileGrid[std::size_t(column)].Tiles.size()))
        return std::nullopt;
    return column * state.Rows + row;
}

// An index outside the grid changes nothing. Removing the only tile hands SetTiles an empty list,
// which puts the blank placeholder back.
void RemoveTile(AssemblerState& state, int index)
{
    if (!InGrid(state, index))
        return;
    std::vector<Image::ImageData> tiles = TilesOf(state);
    tiles.erase(tiles.begin() + index);
    SetTiles(state, std::move(tiles));
}

void ReplaceTile(AssemblerState& state, int index, const Image::ImageData& tile)
{
    if (!InGrid(state, index))
        return;
    Image::CopyImage(tile, TileIn(state, index));
}

bool MoveTile(AssemblerState& state, int index, int step)
{
    // Any step but 0 works, not just a neighbour's: the two tiles trade places and those between
    // them stay, unlike in MoveTileTo.
    const int other = index + step;
    if (!InGrid(state, index) || !InGrid(state, other) || step == 0)
        return false;
    std::swap(TileIn(state, index), TileIn(state, other));
    return true;
}

Platform::Result<void> InsertTile(AssemblerState& state, int index, const Image::ImageData& tile)
{
    if (state.Empty() && index == 0)
        return AddTile(state, tile);
    // Tested before the place, so a full grid answers GridFull even when the index is wrong too.
    if (state.TileCount() >= state.Capacity())
        return Platform::Failure{Platform::Failure::Kind::GridFull, GridFullText};
    if (index < 0 || index > state.TileCount())
        return Platform::Failure{Platform::Failure::Kind::NotATile,
                                 "there is no such place in the tileset"};
    // The work is done on a copy and the grid stays untouched until SetTiles, so `tile` may be one
    // of the grid's own tiles.
    std::vector<Image::ImageData> tiles = TilesOf(state);
    tiles.insert(tiles.begin() + index, Image::ImageData{});
    Image::CopyImage(tile, tiles[std::size_t(index)]);
    SetTiles(state, std::move(tiles));
    return {};
}

bool MoveTileTo(AssemblerState& state, int from, int to)
{
    if (!InGrid(state, from) || !InGrid(state, to) || from == to)
        return false;
    std::vector<Image::ImageData> tiles = TilesOf(state);
    // Going forward, the tile leaves the front of the rotated range and lands at its end; going
    // back, the reverse. From A B C D, moving 0 to 2 gives B C A D, and moving 2 to 0 gives C A B
    // D.
    if (from < to)
        std::rotate(tiles.begin() + from, tiles.begin() + from + 1, tiles.begin() + to + 1);
    else
        std::rotate(tiles.begin() + to, tiles.begin() + from, tiles.begin() + from + 1);
    SetTiles(state, std::move(tiles));
    return true;
}

namespace {

Platform::Failure NotOpenable(std::string reason)
{
    return {Platform::Failure::Kind::NotOpenable, std::move(reason)};
}

} // namespace

Platform::Result<void> OpensAsTileset(std::int64_t width, std::int64_t height, int bitCount)
{
    if (bitCount != 8)
        return NotOpenable("it has " + std::to_string(bitCount) +
                           " bits per pixel; a tileset has 8");
    // Zero and negative multiples leave no remainder either, hence the separate sign tests. 192 x
    // 144 passes as 2 columns of 2 tiles, while 200 x 144 is refused for the 8 pixels left over.
    if (width <= 0 || height <= 0 || width % Image::TileWidth != 0 ||
        height % Image::TileHeight != 0) {
        return NotOpenable("its sides (" + std::to_string(width) + " x " + std::to_string(height) +
                           ") are not whole tiles of 96 x 72");
    }
    const std::int64_t columns = width / Image::TileWidth;
    const std::int64_t rows = height / Image::TileHeight;
    if (columns > GridColumns || rows > GridRows) {
        // The limits are spelled out in the text, so it has to change along with GridColumns and
        // GridRows.
        return NotOpenable("it has " + std::to_string(columns) + " columns of " +
                           std::to_string(rows) + " tiles; a tileset holds 11 columns of 12");
    }
    return {};
}

Platform::Result<OpenedTileset> OpenTileset(const Image::ImageData& tileset)
{
    OpenedTileset opened;
    TRY(OpensAsTileset(tileset.Width, tileset.Height, tileset.BitCount));
    const int columns = tileset.Width / Image::TileWidth;
    const int rows = tileset.Height / Image::TileHeight;
    // A full palette lets any pixel byte index it, and the blank table below, without a check. The
    // exact pixel count, with sides already found to be above zero, ensures that there is a first
    // pixel to read.
    if (tileset.Palette.size() != Image::PaletteEntries ||
        tileset.Pixels.size() != std::size_t(tileset.Width) * std::size_t(tileset.Height)) {
        return NotOpenable("the picture is incomplete");
    }
    // Column by column; the free cells after the last one that is not blank are dropped again.
    // Blank by the fill's colour, not one index: the save fills a free cell with the corner's
    // index as the first tile has it, while the corner itself may take a lower entry of the
    // same colour.
    const Image::Colour fill = Image::Colour::FromQuad(tileset.Palette[tileset.Pixels[0]]);
    std::array<bool, Image::PaletteEntries> blank{};
    for (std::size_t i = 0; i < blank.size(); ++i)
        blank[i] = Image::Colour::FromQuad(tileset.Palette[i]) == fill;
    // How many tiles to keep: one past the last cell that is not blank, and at least the first
    // cell, even in a picture of one colour. If cell 9 of 24 is the last one drawn, this ends at
    // 10 and cells 10 to 23 are dropped.
    std::size_t tiles = 1;
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            Image::ImageData tile;
            tile.Width = Image::TileWidth;
            tile.Height = Image::TileHeight;
            tile.BitCount = 8;
            tile.Palette = tileset.Palette;
            tile.Pixels.resize(std::size_t(Image::TileWidth) * Image::TileHeight);
            tile.OwnIndices = true;
            // Equals the tile's place in opened.Tiles, since the loops go down each column in
            // turn.
            tile.From.BaseCell = c * rows + r;
            Image::CutTile(tileset, c, r, tile);
            // Has to come before the push: until then the list's size is this cell's own number,
            // and the pixels have not been moved away.
            if (std::any_of(tile.Pixels.begin(), tile.Pixels.end(),
                            [&blank](std::uint8_t index) { return !blank[index]; }))
                tiles = opened.Tiles.size() + 1;
            opened.Tiles.push_back(std::move(tile));
        }
    }
    // Read before the resize below discards the free cells; with none, FreeCellIndex stays empty.
    if (tiles < opened.Tiles.size())
        opened.FreeCellIndex = opened.Tiles[tiles].Pixels[0];
    opened.Tiles.resize(tiles);
    opened.Rows = std::int16_t(rows);
    opened.Columns = columns;
    opened.Palette = tileset.Palette;
    opened.KeyColour = Image::PixelColour(tileset, 0);
    return opened;
}

// Compares with the state at the cursor by content and shares what is equal. The label, the
// places, the chosen tiles and the Id are left for the caller to fill in.
GridHistory::Snapshot GridHistory::Take(const AssemblerState& state) const
{
    Snapshot snapshot;
    snapshot.Rows = state.Rows;
    snapshot.Columns = state.Columns;
    // The opened palette is shared with the state before while it stays the same.
    if (!state.OpenedPalette.empty())
        snapshot.OpenedPalette =
            !states_.empty() && states_[at_].OpenedPalette &&
                    *states_[at_].OpenedPalette == state.OpenedPalette
                ? states_[at_].OpenedPalette
                : std::make_shared<const std::vector<Image::PaletteEntry>>(state.OpenedPalette);
    snapshot.OpenedFill = state.OpenedFill;
    snapshot.ChosenPalette = state.ChosenPalette;
    snapshot.ChosenPaletteName = state.ChosenPaletteName;
    snapshot.ChosenPaletteFile = state.ChosenPaletteFile;
    snapshot.KeyColour = state.KeyColour;
    snapshot.ZoomBackground = state.ZoomBackground;
    const std::vector<std::shared_ptr<const Image::ImageData>> none;
    const auto& previous = states_.empty() ? none : states_[at_].Tiles;
    const std::vector<Image::ImageData> tiles = TilesOf(state);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // A change touches few tiles: the same tile is found at its old place or one beside it.
        std::shared_ptr<const Image::ImageData> shared;
        // After a removal a tile is found at i + 1, after an insertion at i - 1. For i = 0 the
        // latter wraps to the largest size_t, which the size test rejects. A tile that moved
        // farther is stored anew.
        for (std::size_t j : {i, i + 1, i - 1})
            // Shared only with its origin: a recipe makes the tile it names.
            if (!shared && j < previous.size() && *previous[j] == tiles[i] &&
                previous[j]->From == tiles[i].From)
                shared = previous[j];
        snapshot.Tiles.push_back(shared ? shared
                                        : std::make_shared<const Image::ImageData>(tiles[i]));
    }
    return snapshot;
}

void GridHistory::Restore(AssemblerState& state) const
{
    const Snapshot& snapshot = states_[at_];
    std::vector<Image::ImageData> tiles;
    for (const auto& tile : snapshot.Tiles)
        tiles.push_back(*tile);
    // Has to precede SetTiles, which would otherwise deal the tiles into columns of the old
    // height.
    state.Rows = snapshot.Rows;
    SetTiles(state, std::move(tiles));
    state.Columns = snapshot.Columns;
    // A null pointer stands for an empty opened palette, as Take leaves it.
    state.OpenedPalette =
        snapshot.OpenedPalette ? *snapshot.OpenedPalette : std::vector<Image::PaletteEntry>{};
    state.OpenedFill = snapshot.OpenedFill;
    state.ChosenPalette = snapshot.ChosenPalette;
    state.ChosenPaletteName = snapshot.ChosenPaletteName;
    state.ChosenPaletteFile = snapshot.ChosenPaletteFile;
    state.KeyColour = snapshot.KeyColour;
    state.ZoomBackground = snapshot.ZoomBackground;
}

void GridHistory::Reset(const AssemblerState& state)
{
    states_.clear();
    at_ = 0;
    states_.push_back(Take(state));
    // The counter is not set back, so an id handed out before the reset matches no later state.
    states_.back().Id = ++lastId_;
    saved_ = 0;
}

bool GridHistory::Reaches(std::uint64_t id) const
{
    // States past the cursor are undone and do not count. The second bound covers an empty list,
    // where at_ is 0.
    for (std::size_t i = 0; i <= at_ && i < states_.size(); ++i)
        if (states_[i].Id == id)
            return true;
    return false;
}

void GridHistory::Record(const AssemblerState& state, std::string label, std::optional<int> place,
                         std::optional<int> placeBefore, std::set<int> chosen,
                         std::set<int> chosenBefore)
{
    Snapshot snapshot = Take(state);
    snapshot.Label = std::move(label);
    snapshot.Place = place;
    snapshot.PlaceBefore = placeBefore ? placeBefore : place;
    snapshot.Chosen = std::move(chosen);
    snapshot.ChosenBefore = std::move(chosenBefore);
    snapshot.Id = ++lastId_;
    // Drops the undone states: with five states and at_ at 2, three remain, the new one becomes
    // number 3 and nothing is left to redo.
    states_.resize(at_ + 1);
    // Left in place, the old number could come to name a new state, and AtSaved would be true for
    // a grid that was not saved.
    if (saved_ && *saved_ > at_)
        saved_.reset(); // the saved state was undone and is now beyond reach
    states_.push_back(std::move(snapshot));
    at_ = states_.size() - 1;
}

std::optional<int> GridHistory::Undo(AssemblerState& state)
{
    std::optional<int> place;
    chosenByLastStep_.clear();
    if (CanUndo()) {
        // A step is described in the state it led to, so Undo reads the state it is leaving and
        // only then moves the cursor back.
        chosenByLastStep_ = states_[at_].ChosenBefore;
        place = states_[at_--].PlaceBefore;
    }
    // Runs even when there was no step to take back, so changes to the grid that were not recorded
    // are overwritten.
    Restore(state);
    return place;
}

std::optional<int> GridHistory::Redo(AssemblerState& state)
{
    std::optional<int> place;
    chosenByLastStep_.clear();
    if (CanRedo()) {
        // The cursor moves first here, as the step made again is described in the state it arrives
        // at.
        place = states_[++at_].Place;
        chosenByLastStep_ = states_[at_].Chosen;
    }
    Restore(state);
    return place;
}

} // namespace Assembler

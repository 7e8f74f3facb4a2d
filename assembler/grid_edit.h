#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "assembler/assembler_state.h"
#include "platform/result.h"

// Changing a grid that holds tiles: removing, replacing and moving one, opening a tileset into
// it, and the history that undoes and redoes those changes. Tiles are counted in the grid's own
// order, down each column of Rows and then the next column: tile n lies in cell (n / Rows,
// n % Rows).
namespace Assembler {

// The tiles of the grid in its order.
std::vector<Image::ImageData> TilesOf(const AssemblerState& state);

// Tile `index` of the grid, which must hold it.
const Image::ImageData& TileOf(const AssemblerState& state, int index);

// The index of the tile in cell (`column`, `row`), or nothing when the cell holds no tile.
std::optional<int> TileAt(const AssemblerState& state, int column, int row);

// Refills the grid with `tiles` in order, as adding them one by one would: the same columns of
// Rows and counters (an empty list empties the grid). Rows, KeyColour and the zoom background
// are not touched. Requires at most Capacity() tiles.
void SetTiles(AssemblerState& state, std::vector<Image::ImageData> tiles);

// Removes tile `index`; the tiles after it move up one place, so every column stays packed.
// Removing the first makes the next one the first, whose palette is then the tileset's;
// KeyColour stays.
void RemoveTile(AssemblerState& state, int index);

// Puts a copy of `tile` (already through the key-colour rule) in the place of tile `index`.
void ReplaceTile(AssemblerState& state, int index, const Image::ImageData& tile);

// Trades tile `index` with its neighbour `step` places on (-1 earlier, +1 later); nothing when
// that neighbour does not exist. Returns whether the tiles moved.
bool MoveTile(AssemblerState& state, int index, int step);

// Puts a copy of `tile` (already through the key-colour rule) in place `index` (0 to TileCount()),
// the tiles from there on moving one place on; refuses a full grid (GridFull) and a place
// outside the grid, leaving the grid as it was.
Platform::Result<void> InsertTile(AssemblerState& state, int index, const Image::ImageData& tile);

// Takes tile `from` out and puts it in place `to`, the tiles between shifting one place towards
// `from`, as moving it step by step would. Returns whether the tiles moved.
bool MoveTileTo(AssemblerState& state, int from, int to);

// The tiles of an 8-bit tileset, to start a grid from, its shape and key colour.
struct OpenedTileset
{
    std::vector<Image::ImageData> Tiles; // each on the tileset's palette
    std::int32_t KeyColour = 0;          // the tileset's top-left colour
    std::int16_t Rows = GridRows;        // its tiles per column
    std::int32_t Columns = 0;            // its columns, free cells included
    std::vector<Image::PaletteEntry>
        Palette{}; // its palette, which its tiles keep their indices on
    std::optional<std::uint8_t> FreeCellIndex = {}; // what its free cells hold, when it has any
};

// Cuts `tileset` into its tiles, column by column, with its rows per column: it must be 8-bit and
// whole 96 x 72 tiles, at most 11 columns of at most 12 rows. The cells after the last one that
// is not blank (every pixel the top-left pixel's index, what a save writes into a cell with no
// tile) are free cells, not tiles; a blank cell before that is a tile, and the first cell always
// is. A grid of that shape saves as the same picture again. Fails as NotOpenable, with why.
Platform::Result<OpenedTileset> OpenTileset(const Image::ImageData& tileset);

// Whether a picture of these sides and bit count opens as a tileset, as OpenTileset rules: what
// a header already tells, before the picture is read.
Platform::Result<void> OpensAsTileset(std::int64_t width, std::int64_t height, int bitCount);

// The grid as it was after each change, with the change's label: tiles shared between the
// states they belong to, so a long history costs the tiles that changed, not a copy of the grid
// per step.
class GridHistory
{
public:
    // Forgets every state and starts from `state`, which counts as saved.
    void Reset(const AssemblerState& state);

    // `state` after the change `label`, which touched tile `place` of the grid (nothing for a
    // change of the whole grid) and, taken back, leaves the touched tile at `placeBefore` (the
    // same place when not given: a tile moved goes back where it came from); the states undone
    // before it can no longer be redone.
    // A step of several tiles names them too: `chosen` after it, `chosenBefore` as they were
    // chosen before it, which undoing it chooses again.
    void Record(const AssemblerState& state, std::string label,
                std::optional<int> place = std::nullopt,
                std::optional<int> placeBefore = std::nullopt, std::set<int> chosen = {},
                std::set<int> chosenBefore = {});

    bool CanUndo() const { return at_ > 0; }
    bool CanRedo() const { return at_ + 1 < states_.size(); }
    // The change Undo takes back and the one Redo makes again; empty when there is none.
    std::string UndoLabel() const { return CanUndo() ? states_[at_].Label : std::string(); }
    std::string RedoLabel() const { return CanRedo() ? states_[at_ + 1].Label : std::string(); }

    // Puts the grid, its shape, its key colour, its chosen palette and the zoom view's background
    // back as they were one
    // change earlier or later; returns the place of the tile the change taken back or made again
    // touched, where that tile now is.
    std::optional<int> Undo(AssemblerState& state);
    std::optional<int> Redo(AssemblerState& state);
    // The tiles the last Undo or Redo leaves chosen: those of a step of several tiles, as they
    // were before it (undone) or after it (made again); empty after a step of one tile.
    const std::set<int>& ChosenByLastStep() const { return chosenByLastStep_; }

    // The state reached now is the one on disk (saved) or chosen empty (cleared).
    void MarkSaved() { saved_ = at_; }
    // Whether the grid is as it was when last saved or cleared.
    bool AtSaved() const { return saved_ == at_; }
    // The state reached now, named once for all; and whether the state `id` is it or one it was
    // reached through (not undone since).
    std::uint64_t StateId() const { return states_.empty() ? 0 : states_[at_].Id; }
    bool Reaches(std::uint64_t id) const;

private:
    struct Snapshot
    {
        std::vector<std::shared_ptr<const Image::ImageData>> Tiles;
        std::int16_t Rows = GridRows;
        std::int32_t Columns = 0;
        std::shared_ptr<const std::vector<Image::PaletteEntry>> OpenedPalette;
        std::optional<std::uint8_t> OpenedFill;
        std::vector<Image::PaletteEntry>
            ChosenPalette; // empty but for the steps after one was chosen
        std::string ChosenPaletteName;
        std::string ChosenPaletteFile;
        std::int32_t KeyColour = 0;
        std::optional<std::int32_t> ZoomBackground;
        std::string Label;              // the change that led here
        std::optional<int> Place;       // the tile it touched
        std::optional<int> PlaceBefore; // where that tile was before it
        std::set<int> Chosen;           // the tiles it names, after it and before it
        std::set<int> ChosenBefore;
        std::uint64_t Id = 0; // one of its own, never given again
    };

    Snapshot Take(const AssemblerState& state) const;
    void Restore(AssemblerState& state) const;

    std::vector<Snapshot> states_;
    std::set<int> chosenByLastStep_;
    std::size_t at_ = 0;
    std::uint64_t lastId_ = 0;
    std::optional<std::size_t> saved_;
};

} // namespace Assembler

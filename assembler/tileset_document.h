#pragma once

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "assembler/assembler_state.h"
#include "assembler/grid_edit.h"
#include "assembler/tile_grid.h"

namespace Assembler {

// The tileset being assembled: the grid with its key colour and the zoom view's background,
// every change to it a labelled step of its history, and which step is the one on disk. It
// knows no view: the windows and quorvant-tool read it and draw or write what they need.
class TilesetDocument
{
public:
    TilesetDocument();

    const AssemblerState& Grid() const { return grid_; }

    // Runs `edit` on the grid; when it reports a change, records the grid as the step `label`,
    // the words after "Undo" in the Edit menu, which touched tile `place` (nothing for a change
    // of the whole grid) and leaves it at `placeBefore` when undone (a tile moved goes back).
    // Returns whether the grid changed.
    // A step of several tiles names them: `chosen` after it, `chosenBefore` before it.
    bool Apply(const std::string& label, const std::function<bool(AssemblerState&)>& edit,
               std::optional<int> place = std::nullopt,
               std::optional<int> placeBefore = std::nullopt, std::set<int> chosen = {},
               std::set<int> chosenBefore = {});

    // The key-colour rule on `image` against this tileset (changes `image`, and on an empty grid
    // the key colour).
    void ApplyKeyColour(Image::ImageData& image);

    // "Add to tileset": the key-colour rule on `tile`, changed in place as the Assembler's
    // current tile is, then the tile after the last one, or why not (AddTile's refusals). Either
    // way the tileset counts as changed afterwards.
    Platform::Result<void> Add(Image::ImageData& tile);

    // Adds each of `tiles` in order as Add does, as one step: the way both the window (files
    // dropped) and quorvant-tool add several. Stops at a full grid; returns how many were added.
    std::size_t AddAll(std::vector<Image::ImageData> tiles);
    // Puts `tiles` in order before tile `index` (0 to TileCount()), each through the key-colour
    // rule, as one step "Insert Tiles"; stops at a full grid. Returns how many went in.
    std::size_t InsertAll(int index, std::vector<Image::ImageData> tiles);

    // Empties the grid as a step that can be undone; the zoom view's background is its own
    // again, and the empty grid counts as saved.
    void Clear();

    // Starts the grid afresh from an opened tileset's tiles; the grid is the file on disk.
    void Open(const OpenedTileset& opened);
    // Starts the grid afresh as `grid` (a recipe made it); the grid is the file on disk.
    void OpenGrid(const AssemblerState& grid);
    // The grid's base tileset was written over with the grid: each of its tiles is now the cell
    // of its place there.
    void Rebase();

    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    // The step Undo takes back and the one Redo makes again ("Remove Tile"); empty when none.
    std::string UndoLabel() const { return history_.UndoLabel(); }
    std::string RedoLabel() const { return history_.RedoLabel(); }
    // Take a step back or forward; each returns the place of the tile that step touched.
    std::optional<int> Undo();
    std::optional<int> Redo();
    // The tiles the last Undo or Redo chose again: a step of several tiles brings back all of them.
    const std::set<int>& ChosenByLastStep() const { return history_.ChosenByLastStep(); }

    // The state of the grid now, named once for all, and whether the state `id` is it or one it
    // was reached through (not undone since).
    std::uint64_t StateId() const { return history_.StateId(); }
    bool Reaches(std::uint64_t id) const { return history_.Reaches(id); }
    // Whether the tileset holds changes that were neither saved nor cleared.
    bool IsModified() const { return touched_ || !history_.AtSaved(); }
    // The grid as it is now is what the disk holds.
    void MarkSaved();
    // A command meant to change the grid found nothing to change (Add with no file listed): the
    // tileset counts as changed until it is next saved, cleared or moved through its history.
    void MarkModified() { touched_ = true; }

private:
    AssemblerState grid_;
    GridHistory history_;
    bool touched_ = false;
};

} // namespace Assembler

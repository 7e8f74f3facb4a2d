/*
 * Keeps a tile grid together with its undo history. Edits go through Apply, which runs a function
 * on the grid and records the outcome as one step if the function returns true; Undo and Redo then
 * work on that same grid. Clear, Open and OpenGrid are recorded steps too, followed by MarkSaved
 * so that the new contents do not count as unsaved.
 */
#include "assembler/tileset_document.h"

namespace Assembler {

TilesetDocument::TilesetDocument()
{
    // Gives the history the starting grid, the state before the first recorded step.
    history_.Reset(grid_);
}

bool TilesetDocument::Apply(const std::string& label,
                            const std::function<bool(AssemblerState&)>& edit,
                            std::optional<int> place, std::optional<int> placeBefore,
                            std::set<int> chosen, std::set<int> chosenBefore)
{
    // False means that nothing is recorded and touched_ stays as it was, so an edit that gives up
    // should return it.
    if (!edit(grid_))
        return false;
    history_.Record(grid_, label, place, placeBefore, std::move(chosen), std::move(chosenBefore));
    touched_ = true;
    return true;
}

void TilesetDocument::ApplyKeyColour(Image::ImageData& image)
{
    // The namespace is needed: the plain name would find this member again. On an empty grid
    // KeyColour changes outside Apply, without a step of its own.
    Assembler::ApplyKeyColour(grid_, image);
}

Platform::Result<void> TilesetDocument::Add(Image::ImageData& tile)
{
    // Must come before AddTile, while an empty grid can still take its key from this tile. The
    // caller's own image is changed, not a copy.
    ApplyKeyColour(tile);
    Platform::Result<void> added;
    Apply(
        "Add Tile",
        [&](AssemblerState& grid) {
            added = AddTile(grid, tile);
            return added.Ok();
        },
        grid_.TileCount()); // the new tile's place
    MarkModified();
    return added;
}

std::size_t TilesetDocument::AddAll(std::vector<Image::ImageData> tiles)
{
    std::size_t added = 0;
    Apply(
        tiles.size() == 1 ? "Add Tile" : "Add Tiles",
        [&](AssemblerState& grid) {
            // Each tile gets the rule just before it is added, so on an empty grid the first sets
            // the key and the rest are matched to it. With room for two of five, two stay and one
            // undo removes both.
            for (Image::ImageData& tile : tiles) {
                Assembler::ApplyKeyColour(grid, tile);
                if (!AddTile(grid, tile))
                    break;
                ++added;
            }
            return added > 0;
        },
        grid_.TileCount()); // the first new tile's place
    return added;
}

std::size_t TilesetDocument::InsertAll(int index, std::vector<Image::ImageData> tiles)
{
    std::size_t inserted = 0;
    Apply(
        tiles.size() == 1 ? "Insert Tile" : "Insert Tiles",
        [&](AssemblerState& grid) {
            for (Image::ImageData& tile : tiles) {
                Assembler::ApplyKeyColour(grid, tile);
                // Counting up keeps the order: three tiles inserted at 4 land at 4, 5 and 6.
                if (!InsertTile(grid, index + int(inserted), tile))
                    break;
                ++inserted;
            }
            return inserted > 0;
        },
        index);
    return inserted;
}

void TilesetDocument::Clear()
{
    Apply("Clear Tileset", [](AssemblerState& grid) {
        EmptyTileGrid(grid);
        // EmptyTileGrid keeps the zoom background, so a cleared tileset has to drop it here.
        grid.ZoomBackground.reset();
        return true;
    });
    // Has to follow Apply, which sets touched_.
    MarkSaved();
}

void TilesetDocument::Open(const OpenedTileset& opened)
{
    Apply("Open Tileset", [&](AssemblerState& grid) {
        // Set before SetTiles, so that the tiles are laid out in columns of the opened height.
        grid.Rows = opened.Rows;
        SetTiles(grid, opened.Tiles);
        grid.Columns = opened.Columns;
        grid.OpenedPalette = opened.Palette;
        grid.OpenedFill = opened.FreeCellIndex;
        grid.ChosenPalette.clear();
        grid.ChosenPaletteName.clear();
        grid.ChosenPaletteFile.clear();
        grid.KeyColour = opened.KeyColour;
        // As the first tile added sets it: the colour of its top-left pixel.
        grid.ZoomBackground = opened.KeyColour;
        return true;
    });
    MarkSaved();
}

void TilesetDocument::OpenGrid(const AssemblerState& grid)
{
    Apply("Open Recipe", [&](AssemblerState& state) {
        state = grid;
        return true;
    });
    MarkSaved();
}

// Renumbers the base tiles by where they stand now: with 12 rows, column 2, row 3 becomes cell 27.
// Tiles from files are left alone, and no history step is made.
void TilesetDocument::Rebase()
{
    for (std::size_t c = 0; c < grid_.TileGrid.size(); ++c)
        for (std::size_t r = 0; r < grid_.TileGrid[c].Tiles.size(); ++r)
            if (Image::Origin& from = grid_.TileGrid[c].Tiles[r].From; from.BaseCell >= 0)
                from.BaseCell = int(c) * grid_.Rows + int(r);
}

std::optional<int> TilesetDocument::Undo()
{
    // Cleared here, in Redo and in MarkSaved; the next recorded edit sets it again.
    touched_ = false;
    return history_.Undo(grid_);
}

std::optional<int> TilesetDocument::Redo()
{
    touched_ = false;
    return history_.Redo(grid_);
}

void TilesetDocument::MarkSaved()
{
    history_.MarkSaved();
    touched_ = false;
}

} // namespace Assembler

#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "assembler/composition.h"
#include "assembler/tileset_document.h"
#include "assembler/tileset_survey.h"
#include "platform/result.h"

namespace Commands {

// The Assembler's commands that change the grid, the selection or the current tile, by id.
enum class CommandId {
    Undo,
    Redo,
    Remove,
    Replace,
    MoveEarlier,
    MoveLater,
    Insert,
    Duplicate,
    ShowSavedColours,
    MarkChangedPixels,
    ColoursReport,
    FindDuplicates,
    UsePalette,
    UseFirstTilesPalette,
    Flip,
    Mirror,
    Negative,
    RefreshChanged,
};

class Workshop;

// What a command came to: the grid place it touched (the window keeps it in view). A command
// that is refused fails with why, for the window's box.
struct CommandResult
{
    std::optional<int> Place;
    // What the window is to show or ask for the command: a report window, or the palette file.
    enum class Window { None, Colours, Duplicates, PaletteFile, ChangedSources };
    Window Opens = Window::None;
};

// One row of the table: the command's entry in the menus (its text, keys and place are the menu
// table's row of that name), the rule that enables it and its action.
struct WorkshopCommand
{
    CommandId Id;
    const char* Name; // the menu entry's object name, a row of MenuEntries()
    std::function<bool(const Workshop&)> Enabled;
    std::function<Platform::Result<CommandResult>(Workshop&)> Run;
};

// What changed, sent once after every command and every other change of the workshop.
struct WorkshopNotice
{
    enum class What {
        Edited,      // a command changed the grid: keep Place (the selection) in view
        Added,       // tiles were added: the view goes to the last tile
        Opened,      // a tileset was opened into the grid: the view goes to its first tile
        Cleared,     // the grid was emptied
        Selection,   // only the selection moved
        CurrentTile, // the previewed tile changed
        View,        // what the view shows of the grid (the saved colours) changed
        Saved,       // the grid as it is now is on disk
    };
    What Change;
    std::optional<int> Place;
};

// The Assembler's workshop, without a window: the tileset document, the selection, the current
// tile and the colours a save gives, with the table of the commands on them. Every change goes
// through it and ends with one notice to the listener.
class Workshop
{
public:
    using Listener = std::function<void(const WorkshopNotice&)>;

    // The table, in menu order.
    static const std::vector<WorkshopCommand>& Table();
    // The row of `id`; std::out_of_range for an id the table lacks.
    static const WorkshopCommand& Command(CommandId id);

    void SetListener(Listener listener) { listener_ = std::move(listener); }

    const Assembler::TilesetDocument& Document() const { return document_; }
    const Assembler::AssemblerState& Grid() const { return document_.Grid(); }
    std::optional<int> Selected() const { return selected_; }
    const Image::ImageData& CurrentTile() const { return currentTile_; }
    const std::string& CurrentTilePath() const { return currentTilePath_; }
    // Whether the Tile Effects entries are on: a tile was chosen on this tab since the last
    // folder click or Clear.
    bool EffectsOn() const { return effectsOn_; }
    bool ShowingSavedColours() const { return showSaved_; }
    // Whether the zoom view marks the pixels a save gives another colour.
    bool MarkingChangedPixels() const { return markChanged_; }
    // The check a checkable command shows.
    bool Checked(CommandId id) const;
    // Whether a tile was read into the current tile (Add and its like do nothing otherwise).
    bool TileLoaded() const { return !(currentTile_.BitCount == 0 && currentTile_.Pixels.empty()); }
    // Why the current tile may not go into the grid, when it was read with a gap.
    const std::optional<Platform::Failure>& CurrentTileGap() const { return currentTileGap_; }

    bool Enabled(CommandId id) const { return Command(id).Enabled(*this); }
    // The menu text as it stands now: Undo and Redo name the step they take.
    std::string MenuText(CommandId id) const;
    // Runs the command when it is enabled; one notice follows a command that changes the
    // workshop (a command that opens a window or asks for a file says so in its result).
    Platform::Result<CommandResult> Run(CommandId id);

    // The current tile: a file read (`gap`, when some of it could not be read, keeps it out of
    // the grid), or none.
    void LoadCurrentTile(Image::ImageData tile, std::string path,
                         std::optional<Platform::Failure> gap = {});
    void ForgetCurrentTile();
    // The Tile Effects entries follow the tab: on the Assembler's while a tile is loaded.
    void SetEffectsOn(bool on);

    // The selection: a tile of the grid, or none; nothing past either end. It is the current
    // tile of a selection of several, which Remove, the moves, Duplicate and a drag take whole.
    void Select(std::optional<int> index);
    // Shift: every tile from the last one selected alone to `index`.
    void ExtendSelectionTo(int index);
    // Ctrl: `index` added to the selection, or taken out of it when it is there with others.
    void ToggleInSelection(int index);
    // Moves the selection `step` places in the grid's order; with none, selects the first tile.
    // `extend` (Shift) reaches out from the last one selected alone instead.
    void MoveSelection(int step, bool extend = false);
    // Every selected tile, in the grid's order; holds Selected() when there is one.
    const std::set<int>& Selection() const { return selection_; }
    // The selected tiles taken to place `to` (the place of the first of them afterwards), in
    // their order, the others closing up; one step. Returns where they went.
    CommandResult MoveSelectionTo(int to);

    // "Add to tileset": the current tile, through the key-colour rule, after the last tile.
    Platform::Result<void> AddCurrentTile();
    // Adds `tiles` in order as one step, each as Add adds it; returns how many went in.
    std::size_t AddTiles(std::vector<Image::ImageData> tiles);
    // Puts `tiles` in order before tile `index` as one step, the first of them selected; returns
    // how many went in.
    std::size_t InsertTiles(int index, std::vector<Image::ImageData> tiles);
    // The tile at `from` taken to place `to`, the ones between shifting; undone, it goes back.
    CommandResult MoveTileTo(int from, int to);
    // Empties the grid as a step that can be undone; the current tile goes too.
    void Clear();
    // Starts the grid afresh from an opened tileset, read from `path`.
    void Open(const Assembler::OpenedTileset& opened, std::string path = {});
    // The grid as it is now is the one on disk, at `path` when it was written there.
    void MarkSaved(std::string path = {});
    // Starts the grid afresh as `grid`, made by the recipe at `recipePath` that makes
    // `tilesetPath`, its base cells those of `basePath`.
    void OpenRecipe(const Assembler::AssemblerState& grid, std::string tilesetPath,
                    std::string recipePath, std::string basePath);
    // The grid's recipe, which every save keeps up to date: empty until one is saved or opened.
    const std::string& RecipePath() const { return recipePath_; }
    void KeepRecipeIn(std::string path) { recipePath_ = std::move(path); }
    // The tileset whose cells the grid's opened tiles are: the one opened, or written over since;
    // empty when the grid is not that tileset's any more.
    std::string BasePath() const { return FileIsCurrent() ? basePath_ : std::string(); }

    // The tiles of the tileset as it was opened, by their colours, in the rip's numbers: what a
    // renumbering starts from. Empty for a grid that was not opened from a tileset.
    const std::vector<Assembler::TilePixels>& NumberedAsOpened() const
    {
        static const std::vector<Assembler::TilePixels> none;
        return FileIsCurrent() ? asOpened_ : none;
    }

    // Every file the grid's tiles were read from.
    std::set<std::string> SourceFiles() const;
    // The file `path` that tiles were read from changed on disk, or went away (`gone`): those
    // tiles are marked until they are read again.
    void SourceChanged(const std::string& path, bool gone);
    // The tiles whose source changed or went away since they were read, in order.
    std::vector<int> TilesWithNewerSources() const;
    // Whether the source `path` went away.
    bool SourceGone(const std::string& path) const;
    // How many tiles have a source that changed and is there to read again, and how many one
    // that is gone.
    int NewerSourceCount() const;
    int GoneSourceCount() const;
    // Puts each tile of `fresh` (its place and the tile read again from its source) in its
    // place as one step, "Refresh Changed Tiles"; their sources count as read.
    void RefreshTiles(const std::vector<std::pair<int, Image::ImageData>>& fresh);
    // The file the grid was last opened from or saved to; empty for a new tileset.
    const std::string& TilesetPath() const { return tilesetPath_; }
    // Whether that file is this grid's: an Undo past the step that opened or first saved it
    // leaves a grid the file never held, which Save must not write over it unasked.
    bool FileIsCurrent() const { return !tilesetPath_.empty() && document_.Reaches(fileState_); }
    // A command meant to change the grid found nothing to change.
    void MarkModified() { document_.MarkModified(); }

    // The grid composed as a save writes it and what that does to its colours: composed once per
    // change of the grid, while the saved colours are shown.
    const Image::ImageData& SavedColours();
    const Assembler::ComposeReport& SavedColoursReport();
    // What a save does to each tile, the most changed first (composed once per change).
    const std::vector<Assembler::TileChange>& ChangesByTile();
    // The tiles that repeat an earlier one, as it is or turned.
    std::vector<Assembler::Duplicate> Duplicates() const;

    // The save composes onto `palette` (its colours, up to 256), named `name`, instead of the
    // first tile's: a step that can be undone.
    // `file` is where it was read, for a recipe; empty when from none.
    void UsePalette(const std::vector<Image::PaletteEntry>& colours, std::string name,
                    std::string file = {});
    // The name of the palette chosen, empty while the first tile's is used.
    const std::string& PaletteName() const { return Grid().ChosenPaletteName; }
    // Several tiles selected at once, `current` among them the current one.
    void SelectTiles(const std::set<int>& tiles, int current);

private:
    // The end of every change: the saved colours composed anew when next asked, the selection
    // where the grid change touched, one notice.
    // `chosen`, when given, becomes the selection (`place` its current tile).
    void Changed(WorkshopNotice::What what, std::optional<int> place = std::nullopt,
                 const std::set<int>* chosen = nullptr);
    // Why the loaded current tile may not go into the grid, if it may not. Applies the key-colour
    // rule to it first, as Add does.
    Platform::Result<void> CurrentTileReady();
    // The table's actions.
    CommandResult Undo();
    CommandResult Redo();
    CommandResult RemoveSelected();
    Platform::Result<CommandResult> ReplaceSelected();
    CommandResult MoveEarlier();
    CommandResult MoveLater();
    Platform::Result<CommandResult> InsertCurrentTile();
    Platform::Result<CommandResult> DuplicateSelected();
    CommandResult ToggleSavedColours();
    CommandResult ToggleChangedPixels();
    CommandResult UseFirstTilesPalette();
    CommandResult Flip();
    CommandResult Mirror();
    CommandResult Negative();

    Platform::Result<CommandResult> InsertAt(int index, const Image::ImageData& tile,
                                             const char* label);
    // Runs `effect` on the current tile, noting `step` in its origin.
    CommandResult Effect(const char* step, const std::function<void(Image::ImageData&)>& effect);
    CommandResult Move(int step);
    // Undo or Redo: the selection on the place the step touched.
    CommandResult HistoryStep(std::optional<int> (Assembler::TilesetDocument::*step)());

    Assembler::TilesetDocument document_;
    std::optional<int> selected_;
    std::set<int> selection_; // holds selected_ and the others chosen with it
    int anchor_ = 0;          // where Shift reaches from: the tile last selected alone
    Image::ImageData currentTile_;
    std::string currentTilePath_; // the file the current tile was read from
    std::string tilesetPath_;     // the file the grid was opened from or saved to
    std::string basePath_;        // the tileset the opened tiles are cells of
    std::string recipePath_;      // the recipe every save keeps up to date
    std::uint64_t fileState_ = 0; // the grid\'s state when its file became the tileset\'s
    std::map<std::string, bool> changedSources_;  // changed since read: whether it is gone
    std::vector<Assembler::TilePixels> asOpened_; // the opened tileset's tiles, for renumbering
    std::optional<Platform::Failure>
        currentTileGap_; // the current tile was read with a step passed over
    bool effectsOn_ = false;
    bool showSaved_ = false;
    bool markChanged_ = false;
    std::optional<std::vector<Assembler::TileChange>>
        changes_;                   // by tile, once asked after a change
    Image::ImageData savedColours_; // the grid composed, once asked while showSaved_
    Assembler::ComposeReport report_;
    Listener listener_;
};

} // namespace Commands

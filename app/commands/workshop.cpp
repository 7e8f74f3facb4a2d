/*
 * Carries out the editing commands on a tileset document and keeps what surrounds it: the
 * selection, the previewed tile, the file paths, the changed sources and the composed picture. A
 * command enters through Run, which looks up its row in Table and does nothing when the row's test
 * fails. An edit is handed to document_.Apply with a label, a function that alters the grid, and
 * the places to select after the step and after its undo. Changed has to follow, since it drops
 * what was worked out from the old grid, mends the selection and tells the listener.
 */
#include "app/commands/workshop.h"

#include <algorithm>
#include <stdexcept>

#include "app/commands/menu_table.h"
#include "assembler/grid_edit.h"
#include "assembler/tile_grid.h"
#include "image/image_effects.h"
#include "image/palette_file.h"

namespace Commands {

namespace {

bool HasSelection(const Workshop& workshop)
{
    return workshop.Selected().has_value();
}

// A move needs room on its side: the selection, as a block, is not at that end of the grid.
bool NotFirst(const Workshop& workshop)
{
    // Changed keeps the current tile inside the selection, so a current tile means a non-empty
    // set. The set is ordered, which makes begin() its lowest place and rbegin() its highest.
    return HasSelection(workshop) && *workshop.Selection().begin() > 0;
}

bool NotLast(const Workshop& workshop)
{
    return HasSelection(workshop) &&
           *workshop.Selection().rbegin() < workshop.Grid().TileCount() - 1;
}

// Replace and Insert put the previewed tile in: there must be one.
bool SelectionAndTile(const Workshop& workshop)
{
    return HasSelection(workshop) && workshop.TileLoaded();
}

} // namespace

const std::vector<WorkshopCommand>& Workshop::Table()
{
    using W = Workshop;
    const auto canUndo = [](const W& w) { return w.document_.CanUndo(); };
    const auto canRedo = [](const W& w) { return w.document_.CanRedo(); };
    const auto always = [](const W&) { return true; };
    const auto effectsOn = [](const W& w) { return w.effectsOn_; };
    const auto holdsTiles = [](const W& w) { return !w.Grid().Empty(); };
    const auto paletteChosen = [](const W& w) { return !w.Grid().ChosenPalette.empty(); };
    const auto sourcesNewer = [](const W& w) { return w.NewerSourceCount() > 0; };
    using Window = CommandResult::Window;
    // These rows alter nothing in the workshop: the action only hands back which window the caller
    // is to open.
    const auto opens = [](Window window) {
        return [window](W&) { return CommandResult{{}, window}; };
    };
    // One row a command; its entry's text and keys are the menu table's.
    // clang-format off
    static const std::vector<WorkshopCommand> table = {
        // id                              entry                   enabled           action
        {CommandId::Undo,                 "mnuUndo",              canUndo,          &W::Undo},
        {CommandId::Redo,                 "mnuRedo",              canRedo,          &W::Redo},
        {CommandId::Remove,               "mnuRemove",            HasSelection,     &W::RemoveSelected},
        {CommandId::Replace,              "mnuReplace",           SelectionAndTile, &W::ReplaceSelected},
        {CommandId::MoveEarlier,          "mnuMoveEarlier",       NotFirst,         &W::MoveEarlier},
        {CommandId::MoveLater,            "mnuMoveLater",         NotLast,          &W::MoveLater},
        {CommandId::Insert,               "mnuInsert",            SelectionAndTile, &W::InsertCurrentTile},
        {CommandId::Duplicate,            "mnuDuplicate",         HasSelection,     &W::DuplicateSelected},
        {CommandId::ShowSavedColours,     "mnuShowSaved",         always,           &W::ToggleSavedColours},
        {CommandId::MarkChangedPixels,    "mnuMarkChanged",       always,           &W::ToggleChangedPixels},
        {CommandId::ColoursReport,        "mnuColours",           holdsTiles,       opens(Window::Colours)},
        {CommandId::FindDuplicates,       "mnuDuplicates",        holdsTiles,       opens(Window::Duplicates)},
        {CommandId::UsePalette,           "mnuUsePalette",        always,           opens(Window::PaletteFile)},
        {CommandId::UseFirstTilesPalette, "mnuFirstTilesPalette", paletteChosen,    &W::UseFirstTilesPalette},
        {CommandId::Flip,                 "mnuFlip",              effectsOn,        &W::Flip},
        {CommandId::Mirror,               "mnuMirror",            effectsOn,        &W::Mirror},
        {CommandId::Negative,             "mnuNegative",          effectsOn,        &W::Negative},
        {CommandId::RefreshChanged,       "mnuRefreshChanged",    sourcesNewer,     opens(Window::ChangedSources)},
    };
    // clang-format on
    return table;
}

CommandResult Workshop::Undo()
{
    return HistoryStep(&Assembler::TilesetDocument::Undo);
}

CommandResult Workshop::Redo()
{
    return HistoryStep(&Assembler::TilesetDocument::Redo);
}

namespace {

// The tiles at `chosen` (in order) taken out of `tiles` and put back before the tile that was
// at `to` (or at the end); returns where the first of them lands.
int MoveTogether(std::vector<Image::ImageData>& tiles, const std::set<int>& chosen, int to)
{
    std::vector<Image::ImageData> moving;
    std::vector<Image::ImageData> staying;
    int before = 0; // the staying tiles ahead of the place
    // `to` counts places in the old order, so only staying tiles ahead of it are counted. With A B
    // C D E, {1, 3} chosen and `to` 4, the tiles A, C and E stay, `before` becomes 2, and the
    // result is A C B D E.
    for (int i = 0; i < int(tiles.size()); ++i) {
        if (chosen.contains(i)) {
            moving.push_back(std::move(tiles[std::size_t(i)]));
        } else {
            if (i < to)
                ++before;
            staying.push_back(std::move(tiles[std::size_t(i)]));
        }
    }
    staying.insert(staying.begin() + before, std::make_move_iterator(moving.begin()),
                   std::make_move_iterator(moving.end()));
    tiles = std::move(staying);
    return before;
}

std::set<int> Places(int first, std::size_t count)
{
    std::set<int> places;
    for (std::size_t i = 0; i < count; ++i)
        places.insert(first + int(i));
    return places;
}

// `places` each `step` places on.
std::set<int> Moved(const std::set<int>& places, int step)
{
    std::set<int> moved;
    for (const int i : places)
        moved.insert(i + step);
    return moved;
}

} // namespace

CommandResult Workshop::RemoveSelected()
{
    if (selection_.size() > 1) {
        const std::set<int> gone = selection_;
        const int first = *gone.begin();
        document_.Apply(
            "Remove Tiles",
            [&gone](Assembler::AssemblerState& grid) {
                std::vector<Image::ImageData> tiles;
                const std::vector<Image::ImageData> all = Assembler::TilesOf(grid);
                for (int i = 0; i < int(all.size()); ++i)
                    if (!gone.contains(i))
                        tiles.push_back(all[std::size_t(i)]);
                Assembler::SetTiles(grid, std::move(tiles));
                // The one place given for after the step is where the first removed tile was; an
                // undo selects the whole removed set again.
                return true;
            },
            first, std::nullopt, {}, gone);
        Changed(WorkshopNotice::What::Edited, first);
        return {first, {}};
    }
    // No test of selected_ here: the command's row is enabled only while there is a selection.
    const int index = *selected_;
    document_.Apply(
        "Remove Tile",
        [index](Assembler::AssemblerState& grid) {
            Assembler::RemoveTile(grid, index);
            return true;
        },
        index);
    Changed(WorkshopNotice::What::Edited, index);
    return {index, {}};
}

Platform::Result<CommandResult> Workshop::ReplaceSelected()
{
    if (!TileLoaded())
        return CommandResult{};
    // Checked before Apply, so a tile that is refused leaves the grid as it was.
    TRY(CurrentTileReady());
    const int index = *selected_;
    document_.Apply(
        "Replace Tile",
        [this, index](Assembler::AssemblerState& grid) {
            Assembler::ReplaceTile(grid, index, currentTile_);
            return true;
        },
        index);
    Changed(WorkshopNotice::What::Edited, index);
    return CommandResult{index};
}

CommandResult Workshop::MoveEarlier()
{
    return Move(-1);
}

CommandResult Workshop::MoveLater()
{
    return Move(+1);
}

Platform::Result<CommandResult> Workshop::InsertCurrentTile()
{
    if (!TileLoaded())
        return CommandResult{};
    TRY(CurrentTileReady());
    return InsertAt(*selected_, currentTile_, "Insert Tile");
}

Platform::Result<CommandResult> Workshop::DuplicateSelected()
{
    if (selection_.size() > 1) {
        // Copies of all of them, in order, after the last.
        const std::set<int> copied = selection_;
        // Room is checked for the whole block before anything changes, so either all the copies go
        // in or none.
        if (Grid().TileCount() + int(copied.size()) > Grid().Capacity())
            return Platform::Failure{Platform::Failure::Kind::GridFull, Assembler::GridFullText};
        // With tiles 1 and 3 selected, `after` is 4: the copies land at 4 and 5, which become the
        // selection, and an undo selects 1 and 3 again.
        const int after = *copied.rbegin() + 1;
        document_.Apply(
            "Duplicate Tiles",
            [&](Assembler::AssemblerState& grid) {
                std::vector<Image::ImageData> tiles = Assembler::TilesOf(grid);
                std::vector<Image::ImageData> copies;
                for (const int i : copied)
                    copies.push_back(tiles[std::size_t(i)]);
                tiles.insert(tiles.begin() + after, copies.begin(), copies.end());
                Assembler::SetTiles(grid, std::move(tiles));
                return true;
            },
            after, *selected_, Places(after, copied.size()), copied);
        const std::set<int> chosen = Places(after, copied.size());
        Changed(WorkshopNotice::What::Edited, after, &chosen);
        return CommandResult{after};
    }
    // A copy: the insert moves the grid's tiles about.
    const Image::ImageData copy = Assembler::TileOf(Grid(), *selected_);
    return InsertAt(*selected_ + 1, copy, "Duplicate Tile");
}

CommandResult Workshop::ToggleSavedColours()
{
    showSaved_ = !showSaved_;
    Changed(WorkshopNotice::What::View);
    return {};
}

CommandResult Workshop::ToggleChangedPixels()
{
    markChanged_ = !markChanged_;
    Changed(WorkshopNotice::What::View);
    return {};
}

CommandResult Workshop::UseFirstTilesPalette()
{
    document_.Apply("Use First Tile's Palette", [](Assembler::AssemblerState& grid) {
        grid.ChosenPalette.clear();
        grid.ChosenPaletteName.clear();
        grid.ChosenPaletteFile.clear();
        return true;
    });
    // Told as View and not as Edited because no tile moves: the selection of several lasts, while
    // the composed picture and the list of changes are still dropped.
    Changed(WorkshopNotice::What::View);
    return {};
}

void Workshop::UsePalette(const std::vector<Image::PaletteEntry>& colours, std::string name,
                          std::string file)
{
    const std::vector<Image::PaletteEntry> palette = Image::FullPalette(colours);
    document_.Apply("Use Palette", [&](Assembler::AssemblerState& grid) {
        grid.ChosenPalette = palette;
        grid.ChosenPaletteName = name;
        grid.ChosenPaletteFile = file;
        return true;
    });
    Changed(WorkshopNotice::What::View);
}

bool Workshop::Checked(CommandId id) const
{
    switch (id) {
    case CommandId::ShowSavedColours:
        return showSaved_;
    case CommandId::MarkChangedPixels:
        return markChanged_;
    case CommandId::UseFirstTilesPalette:
        return Grid().ChosenPalette.empty();
    default:
        return false;
    }
}

// Worked out on the first call and kept until Changed drops it. The reference points into
// changes_, so it must not be held across an edit.
const std::vector<Assembler::TileChange>& Workshop::ChangesByTile()
{
    if (!changes_)
        changes_ = Assembler::ChangesByTile(Grid(), SavedColours());
    return *changes_;
}

std::vector<Assembler::Duplicate> Workshop::Duplicates() const
{
    return Assembler::FindDuplicates(Assembler::TilesOfGrid(Grid()), Grid().KeyColour);
}

// Places outside the grid are dropped first. In a grid of 10 tiles, {2, 5, 99} with current 5
// selects 2 and 5; with current 7, which is not among them, only the lowest, 2, is selected.
void Workshop::SelectTiles(const std::set<int>& tiles, int current)
{
    std::set<int> chosen;
    for (const int i : tiles)
        if (i >= 0 && i < Grid().TileCount())
            chosen.insert(i);
    if (!chosen.contains(current))
        return Select(chosen.empty() ? std::nullopt : std::optional<int>(*chosen.begin()));
    // Both are set before Changed, which puts the current tile into the selection and then tells
    // the listener. The anchor is where a later ExtendSelectionTo starts from.
    selected_ = current;
    anchor_ = current;
    Changed(WorkshopNotice::What::Selection, selected_, &chosen);
}

CommandResult Workshop::Flip()
{
    return Effect("flip", Image::FlipVertical);
}

CommandResult Workshop::Mirror()
{
    return Effect("mirror", Image::MirrorImage);
}

CommandResult Workshop::Negative()
{
    // The key-colour rule is applied again to the inverted pixels. Effect allows for the rule
    // adding a step of its own to the tile's origin.
    return Effect("negative", [this](Image::ImageData& tile) {
        Image::NegativeImage(tile);
        document_.ApplyKeyColour(tile);
    });
}

const WorkshopCommand& Workshop::Command(CommandId id)
{
    const auto& table = Table();
    const auto row = std::find_if(table.begin(), table.end(), [id](const WorkshopCommand& command) {
        return command.Id == id;
    });
    // Thrown for an id that has no row, so a new CommandId needs one in Table before it is used
    // here, in MenuText or in Run.
    if (row == table.end())
        throw std::out_of_range("the workshop has no command " + std::to_string(int(id)));
    return *row;
}

std::string Workshop::MenuText(CommandId id) const
{
    const std::string text = EntryNamed(Command(id).Name).Text;
    const std::string label = id == CommandId::Undo   ? document_.UndoLabel()
                              : id == CommandId::Redo ? document_.RedoLabel()
                                                      : std::string();
    return label.empty() ? text : text + " " + label;
}

Platform::Result<CommandResult> Workshop::Run(CommandId id)
{
    const WorkshopCommand& row = Command(id);
    // Tested again at the moment of running, whatever a menu showed before. The actions that read
    // *selected_ or the ends of selection_ without a test depend on this, so calling them directly
    // needs the same condition.
    if (!row.Enabled(*this))
        return CommandResult{};
    return row.Run(*this);
}

// The order matters: stale results go first, then the current tile is settled, then the selection
// around it, and the listener is called last so that it sees a finished state. The grid must
// already hold the change, because the places are checked against its present number of tiles.
void Workshop::Changed(WorkshopNotice::What what, std::optional<int> place,
                       const std::set<int>* chosen)
{
    using What = WorkshopNotice::What;
    // These three leave the grid's look alone, so the composed picture stays good. Every other
    // kind, View included, makes the next call of SavedColours compose afresh.
    if (what != What::Selection && what != What::CurrentTile && what != What::Saved) {
        savedColours_ = Image::ImageData{};
        changes_.reset();
    }

    if (what == What::Opened || what == What::Cleared) {
        selected_.reset();
        changedSources_.clear(); // the tiles were read just now, or are gone
    }
    // The selection goes to the place the change touched, or the tile that now fills it.
    if (what == What::Edited && place)
        selected_ = place;
    // Removing tiles 3 and 4 of five asks for place 3 when only 0 to 2 are left, so the current
    // tile becomes 2. An empty grid has none.
    if (selected_ && *selected_ >= Grid().TileCount())
        selected_ = Grid().Empty() ? std::nullopt : std::optional<int>(Grid().TileCount() - 1);
    // The selection of several lasts through selection moves and what does not touch the grid;
    // an edit leaves the tiles it names, or the one it touched.
    if (chosen)
        selection_ = *chosen;
    else if (what != What::Selection && what != What::CurrentTile && what != What::View &&
             what != What::Saved)
        selection_.clear();
    // From here on the selection holds only places in the grid, holds the current tile, and is
    // empty exactly when there is no current tile. The commands and their enabling tests build on
    // this.
    std::erase_if(selection_, [this](int i) { return i >= Grid().TileCount(); });
    if (selected_)
        selection_.insert(*selected_);
    else
        selection_.clear();
    if (listener_)
        listener_({what, place});
}

void Workshop::LoadCurrentTile(Image::ImageData tile, std::string path,
                               std::optional<Platform::Failure> gap)
{
    currentTile_ = std::move(tile);
    currentTilePath_ = std::move(path);
    // The gap is kept beside the tile, so the tile can be previewed while adding, inserting and
    // replacing give this failure instead.
    currentTileGap_ = std::move(gap);
    effectsOn_ = true;
    Changed(WorkshopNotice::What::CurrentTile);
}

void Workshop::ForgetCurrentTile()
{
    // The tile goes with its picture: "Add to tileset" must not add a tile the user cannot see.
    currentTile_ = Image::ImageData{};
    currentTilePath_.clear();
    currentTileGap_.reset();
    effectsOn_ = false;
    Changed(WorkshopNotice::What::CurrentTile);
}

void Workshop::SetEffectsOn(bool on)
{
    // Sets the flag only; the listener is not told, unlike when a tile is loaded or forgotten.
    effectsOn_ = on;
}

void Workshop::Select(std::optional<int> index)
{
    // A place outside the grid counts as no selection, not as an error.
    if (index && (*index < 0 || *index >= Grid().TileCount()))
        index.reset();
    selected_ = index;
    // Cleared by hand, because Changed keeps the old set for a Selection notice; it then adds the
    // new current tile.
    selection_.clear();
    if (index)
        anchor_ = *index;
    Changed(WorkshopNotice::What::Selection, selected_);
}

void Workshop::ExtendSelectionTo(int index)
{
    if (index < 0 || index >= Grid().TileCount())
        return;
    // Edits do not move the anchor, so after a removal it may lie past the end and is brought back
    // to the last tile.
    const int from = std::min(anchor_, Grid().TileCount() - 1);
    const std::set<int> chosen =
        Places(std::min(from, index), std::size_t(std::abs(index - from)) + 1);
    // The anchor stays put, so later extensions turn around it: from anchor 5, going to 2 selects
    // 2 to 5, and going on to 7 selects 5 to 7.
    selected_ = index;
    Changed(WorkshopNotice::What::Selection, selected_, &chosen);
}

void Workshop::ToggleInSelection(int index)
{
    if (index < 0 || index >= Grid().TileCount())
        return;
    std::set<int> chosen = selection_;
    // The last selected tile cannot be toggled off: with only one chosen, the other branch puts it
    // in again and nothing changes.
    if (chosen.contains(index) && chosen.size() > 1) {
        chosen.erase(index);
        // Taking out the current tile passes its role to the lowest one left: {2, 5} with 5
        // current becomes {2} with 2 current.
        if (selected_ == index)
            selected_ = *chosen.begin();
    } else {
        chosen.insert(index);
        selected_ = index;
    }
    // Has a value on both branches: the second sets it, and the first runs only with several tiles
    // selected, which implies a current one.
    anchor_ = *selected_;
    Changed(WorkshopNotice::What::Selection, selected_, &chosen);
}

void Workshop::MoveSelection(int step, bool extend)
{
    // With nothing selected, a step in either direction selects the first tile.
    if (!selected_) {
        if (!Grid().Empty())
            Select(0);
        return;
    }
    const int next = *selected_ + step;
    // The selection stops at both ends of the grid and does not wrap round.
    if (next < 0 || next >= Grid().TileCount())
        return;
    if (extend)
        ExtendSelectionTo(next);
    else
        Select(next);
}

Platform::Result<void> Workshop::AddCurrentTile()
{
    // A tile read with gaps is shown, but never added.
    Platform::Result<void> added =
        currentTileGap_ ? Platform::Result<void>(*currentTileGap_) : document_.Add(currentTile_);
    document_.MarkModified();
    Changed(WorkshopNotice::What::Added);
    return added;
}

std::size_t Workshop::AddTiles(std::vector<Image::ImageData> tiles)
{
    const std::size_t added = document_.AddAll(std::move(tiles));
    // With none taken in, the grid is unchanged, so the composed picture is kept and the listener
    // is not called. InsertTiles follows the same rule.
    if (added > 0)
        Changed(WorkshopNotice::What::Added);
    return added;
}

std::size_t Workshop::InsertTiles(int index, std::vector<Image::ImageData> tiles)
{
    const std::size_t inserted = document_.InsertAll(index, std::move(tiles));
    if (inserted > 0)
        Changed(WorkshopNotice::What::Edited, index);
    return inserted;
}

CommandResult Workshop::MoveTileTo(int from, int to)
{
    // False means that the tile was not moved; the selection then stays as it is and an empty
    // result goes back.
    if (!document_.Apply(
            "Move Tile",
            [from, to](Assembler::AssemblerState& grid) {
                return Assembler::MoveTileTo(grid, from, to);
            },
            to, from))
        return {};
    Changed(WorkshopNotice::What::Edited, to);
    return {to, {}};
}

void Workshop::Clear()
{
    currentTile_ = Image::ImageData{}; // the preview shows no tile, so there is none to add
    currentTilePath_.clear();
    currentTileGap_.reset();
    effectsOn_ = false;
    tilesetPath_.clear();
    basePath_.clear();
    recipePath_.clear();
    asOpened_.clear();
    // Clearing is a change that can be undone; the empty grid counts as saved.
    document_.Clear();
    // One notice after all the resets, so the listener does not see the old paths beside an empty
    // grid. It also drops the selection and the changed sources.
    Changed(WorkshopNotice::What::Cleared);
}

void Workshop::Open(const Assembler::OpenedTileset& opened, std::string path)
{
    tilesetPath_ = std::move(path);
    basePath_ = tilesetPath_;
    recipePath_.clear();
    asOpened_.clear();
    // The pixels of each tile are kept as they were in the file, apart from the document, where
    // edits replace and move tiles.
    for (const Image::ImageData& tile : opened.Tiles)
        asOpened_.push_back(Assembler::CellPixels(tile, 0, 0));
    document_.Open(opened);
    // Read after the document has opened the tiles, so that it names the state that matches the
    // file.
    fileState_ = document_.StateId();
    Changed(WorkshopNotice::What::Opened);
}

std::set<std::string> Workshop::SourceFiles() const
{
    std::set<std::string> files;
    for (int i = 0; i < Grid().TileCount(); ++i)
        if (const std::string& file = Assembler::TileOf(Grid(), i).From.File; !file.empty())
            files.insert(file);
    return files;
}

void Workshop::SourceChanged(const std::string& path, bool gone)
{
    // A file that no tile in the grid came from is ignored.
    if (!SourceFiles().contains(path))
        return;
    // The latest report replaces the one before, so a file that went away and came back counts as
    // newer, not as gone.
    changedSources_[path] = gone;
    Changed(WorkshopNotice::What::View);
}

// Holds the tiles whose source is gone too; the two counts below part them. Five tiles listed
// here, two of them from a file that is gone, make 3 newer and 2 gone. Tiles are counted, not
// files.
std::vector<int> Workshop::TilesWithNewerSources() const
{
    std::vector<int> tiles;
    if (!changedSources_.empty())
        for (int i = 0; i < Grid().TileCount(); ++i)
            if (changedSources_.contains(Assembler::TileOf(Grid(), i).From.File))
                tiles.push_back(i);
    return tiles;
}

bool Workshop::SourceGone(const std::string& path) const
{
    const auto found = changedSources_.find(path);
    return found != changedSources_.end() && found->second;
}

int Workshop::NewerSourceCount() const
{
    int count = 0;
    for (const int tile : TilesWithNewerSources())
        count += !SourceGone(Assembler::TileOf(Grid(), tile).From.File);
    return count;
}

int Workshop::GoneSourceCount() const
{
    return int(TilesWithNewerSources().size()) - NewerSourceCount();
}

void Workshop::RefreshTiles(const std::vector<std::pair<int, Image::ImageData>>& fresh)
{
    // front() is used below, so an empty list has to leave here.
    if (fresh.empty())
        return;
    std::set<int> places;
    for (const auto& [place, tile] : fresh)
        places.insert(place);
    document_.Apply(
        "Refresh Changed Tiles",
        [&](Assembler::AssemblerState& grid) {
            // The tiles are written straight into their cells: with 10 rows, place 23 is tile 3 of
            // column 2. Each place must therefore be one the grid already has.
            for (const auto& [place, tile] : fresh)
                grid.TileGrid[std::size_t(place / grid.Rows)]
                    .Tiles[std::size_t(place % grid.Rows)] = tile;
            return true;
        },
        fresh.front().first, fresh.front().first, places, places);
    // The mark belongs to the file and not to the tile, so `fresh` should bring every tile read
    // from that file: one left out would no longer count as newer. It is erased before Changed so
    // that the listener finds the new counts.
    for (const auto& [place, tile] : fresh)
        changedSources_.erase(tile.From.File);
    Changed(WorkshopNotice::What::Edited, fresh.front().first);
}

void Workshop::OpenRecipe(const Assembler::AssemblerState& grid, std::string tilesetPath,
                          std::string recipePath, std::string basePath)
{
    tilesetPath_ = std::move(tilesetPath);
    recipePath_ = std::move(recipePath);
    basePath_ = std::move(basePath);
    // No pixels are noted for a recipe, so those of a tileset opened earlier must not remain.
    asOpened_.clear();
    document_.OpenGrid(grid);
    fileState_ = document_.StateId();
    Changed(WorkshopNotice::What::Opened);
}

void Workshop::MarkSaved(std::string path)
{
    // Without a path only the saved mark is set and the paths stay. Saving a grid that is current
    // with its file under another name changes tilesetPath_ but leaves basePath_, as the opened
    // tiles still belong to that picture.
    if (!path.empty()) {
        if (!FileIsCurrent()) {
            // A grid its file never held starts afresh with the file it is saved to.
            basePath_.clear();
            recipePath_.clear();
            asOpened_.clear();
            fileState_ = document_.StateId();
        } else if (path == basePath_) {
            // The tileset the opened tiles were cut from now holds them where they stand.
            document_.Rebase();
        }
        // Moved from only now, because the comparison with basePath_ above still needs it.
        tilesetPath_ = std::move(path);
    }
    document_.MarkSaved();
    Changed(WorkshopNotice::What::Saved);
}

const Image::ImageData& Workshop::SavedColours()
{
    // A width of 0 marks the picture as not composed; Changed brings it back to that. Composing
    // waits until someone asks, so a run of edits costs nothing here.
    if (savedColours_.Width == 0 && !Grid().Empty())
        Assembler::ComposeForView(Grid(), savedColours_, report_);
    return savedColours_;
}

const Assembler::ComposeReport& Workshop::SavedColoursReport()
{
    // Called for its effect: composing the picture is what fills report_, so a report read without
    // it could belong to an older grid.
    SavedColours();
    return report_;
}

Platform::Result<void> Workshop::CurrentTileReady()
{
    // The key-colour rule as Add applies it, on the grid that holds tiles.
    document_.ApplyKeyColour(currentTile_);
    // A gap is looked for before the shape, so a tile that has both faults is refused with the
    // reason its reading gave.
    if (currentTileGap_)
        return *currentTileGap_;
    if (!Assembler::IsTile(currentTile_))
        return Platform::Failure{Platform::Failure::Kind::NotATile, Assembler::NotATileText};
    return {};
}

Platform::Result<CommandResult> Workshop::InsertAt(int index, const Image::ImageData& tile,
                                                   const char* label)
{
    // Declared outside the function given to Apply so that the reason for a refusal outlives it:
    // Apply itself says only yes or no.
    Platform::Result<void> inserted;
    if (!document_.Apply(
            label,
            [&](Assembler::AssemblerState& grid) {
                inserted = Assembler::InsertTile(grid, index, tile);
                return inserted.Ok();
            },
            index))
        return inserted.ReleaseError();
    Changed(WorkshopNotice::What::Edited, index);
    return CommandResult{index};
}

CommandResult Workshop::HistoryStep(std::optional<int> (Assembler::TilesetDocument::*step)())
{
    // One body serves Undo and Redo; which of them runs is the member pointer's choice.
    // ChosenByLastStep has to be read after it, as it speaks of the step just made.
    const std::optional<int> place = (document_.*step)();
    // A step of several tiles chooses all of them again.
    const std::set<int> chosen = document_.ChosenByLastStep();
    // Without a chosen set Changed falls back to `place` alone. An empty set passed instead would
    // also end there, but only through the current tile being added.
    Changed(WorkshopNotice::What::Edited, place, chosen.empty() ? nullptr : &chosen);
    return {place, {}};
}

CommandResult Workshop::MoveSelectionTo(int to)
{
    if (selection_.empty())
        return {};
    const std::set<int> moving = selection_;
    // Where the block lands is known before the move: the tiles that stay ahead of `to`.
    const int first =
        to - int(std::count_if(moving.begin(), moving.end(), [to](int i) { return i < to; }));
    // `to` is a place in the old order. For tiles 1 and 3 moved to 4, both lie ahead of it, so the
    // block starts at 2 and fills 2 and 3, as MoveTogether arranges them.
    const std::set<int> chosen = Places(first, moving.size());
    if (!document_.Apply(
            moving.size() == 1 ? "Move Tile" : "Move Tiles",
            [&](Assembler::AssemblerState& grid) {
                std::vector<Image::ImageData> tiles = Assembler::TilesOf(grid);
                // Both halves are needed. Tiles 2 and 3 moved to 4 land at 2 again and are
                // adjacent, so nothing changes; tiles 1 and 3 moved to 1 also land where they
                // began, but are gathered, which is a real step. MoveTogether has worked on a
                // copy, so giving false leaves the grid alone.
                if (MoveTogether(tiles, moving, to) == *moving.begin() &&
                    int(moving.size()) == *moving.rbegin() - *moving.begin() + 1)
                    return false; // already there, side by side
                Assembler::SetTiles(grid, std::move(tiles));
                return true;
            },
            first, *moving.begin(), moving.size() > 1 ? chosen : std::set<int>{},
            moving.size() > 1 ? moving : std::set<int>{}))
        return {};
    Changed(WorkshopNotice::What::Edited, first, &chosen);
    return {first, {}};
}

CommandResult Workshop::Move(int step)
{
    if (selection_.size() > 1) {
        // The selected tiles each one place on, as a block; none past either end.
        const std::set<int> moving = selection_;
        // One tile at the edge holds the whole block back, so the gaps between selected tiles are
        // kept. It also keeps the swaps below inside the list.
        if ((step < 0 && *moving.begin() == 0) ||
            (step > 0 && *moving.rbegin() == Grid().TileCount() - 1))
            return {};
        document_.Apply(
            step < 0 ? "Move Tiles Earlier" : "Move Tiles Later",
            [&](Assembler::AssemblerState& grid) {
                std::vector<Image::ImageData> tiles = Assembler::TilesOf(grid);
                // The swaps start at the end the block moves towards. Moving B and C of A B C D
                // later swaps C with D first, then B with D, giving A D B C; the other way round B
                // would be carried along twice and C would fall back.
                if (step < 0)
                    for (const int i : moving)
                        std::swap(tiles[std::size_t(i - 1)], tiles[std::size_t(i)]);
                else
                    for (auto i = moving.rbegin(); i != moving.rend(); ++i)
                        std::swap(tiles[std::size_t(*i)], tiles[std::size_t(*i + 1)]);
                Assembler::SetTiles(grid, std::move(tiles));
                return true;
            },
            *selected_ + step, *selected_, Moved(moving, step), moving);
        const std::set<int> chosen = Moved(moving, step);
        Changed(WorkshopNotice::What::Edited, *selected_ + step, &chosen);
        // Changed has already put selected_ on the new place, so `step` must not be added again.
        return {*selected_, {}};
    }
    const int index = *selected_;
    if (!document_.Apply(
            step < 0 ? "Move Tile Earlier" : "Move Tile Later",
            [=](Assembler::AssemblerState& grid) { return Assembler::MoveTile(grid, index, step); },
            index + step,
            index)) // where the tile now is, and goes back to
        return {};
    Changed(WorkshopNotice::What::Edited, index + step);
    return {index + step, {}};
}

CommandResult Workshop::Effect(const char* step,
                               const std::function<void(Image::ImageData&)>& effect)
{
    // Noted before the effect runs, which may add steps itself. If the origin lists one step and
    // the effect adds another, the name goes in at position 1, between the two.
    const std::size_t before = currentTile_.From.Steps.size();
    effect(currentTile_);
    // The tile's origin says what was done to it, for a recipe to do it again: the effect before
    // any key colour its rule brought.
    if (currentTile_.BitCount != 0) {
        auto& steps = currentTile_.From.Steps;
        steps.insert(steps.begin() + std::ptrdiff_t(before), step);
    }
    // The previewed tile is not part of the grid, so this notice leaves the composed picture and
    // the selection as they are.
    Changed(WorkshopNotice::What::CurrentTile);
    return {};
}

} // namespace Commands

#include "app/commands/workshop.h"

#include <algorithm>

#include "assembler/grid_edit.h"
#include "assembler/tile_grid.h"
#include "image/image_effects.h"

namespace TileModule {

namespace {

bool HasSelection(const Workshop& workshop)
{
    return workshop.Selected().has_value();
}

} // namespace

const std::vector<WorkshopCommand>& Workshop::Commands()
{
    using W = Workshop;
    const auto canUndo = [](const W& w) { return w.document_.CanUndo(); };
    const auto canRedo = [](const W& w) { return w.document_.CanRedo(); };
    const auto always = [](const W&) { return true; };
    const auto effectsOn = [](const W& w) { return w.effectsOn_; };
    // One row a command, kept in columns.
    // clang-format off
    static const std::vector<WorkshopCommand> table = {
        // id                          name              menu  group text                           keys                         check  keys shown  enabled       action
        {CommandId::Undo,             "mnuUndo",        "Edit", 0, "&Undo",                       {"Ctrl+Z"},                  false, true,  canUndo,      &W::Undo},
        {CommandId::Redo,             "mnuRedo",        "Edit", 0, "&Redo",                       {"Ctrl+Shift+Z", "Ctrl+Y"},  false, true,  canRedo,      &W::Redo},
        {CommandId::Remove,           "mnuRemove",      "Edit", 1, "&Remove Tile",                {"Del"},                     false, true,  HasSelection, &W::RemoveSelected},
        {CommandId::Replace,          "mnuReplace",     "Edit", 1, "Re&place with Current Tile",  {"Ctrl+R"},                  false, true,  HasSelection, &W::ReplaceSelected},
        {CommandId::MoveEarlier,      "mnuMoveEarlier", "Edit", 1, "Move &Earlier",               {"Ctrl+Up"},                 false, true,  HasSelection, &W::MoveEarlier},
        {CommandId::MoveLater,        "mnuMoveLater",   "Edit", 1, "Move &Later",                 {"Ctrl+Down"},               false, true,  HasSelection, &W::MoveLater},
        {CommandId::Insert,           "mnuInsert",      "Edit", 1, "&Insert Current Tile",        {"Ins"},                     false, true,  HasSelection, &W::InsertCurrentTile},
        {CommandId::Duplicate,        "mnuDuplicate",   "Edit", 1, "&Duplicate Tile",             {"Ctrl+D"},                  false, true,  HasSelection, &W::DuplicateSelected},
        {CommandId::ShowSavedColours, "mnuShowSaved",   "Edit", 2, "Show &Saved Colours",         {"Ctrl+P"},                  true,  true,  always,       &W::ToggleSavedColours},
        // The Tile Effects entries have always shown no keys: theirs work beside them.
        {CommandId::Flip,             "mnuFlip",        "Tile", 0, "Flip Tile",                   {"Ctrl+F"},                  false, false, effectsOn,    &W::Flip},
        {CommandId::Mirror,           "mnuMirror",      "Tile", 0, "Mirror Image",                {"Ctrl+M"},                  false, false, effectsOn,    &W::Mirror},
        {CommandId::Negative,         "mnuNegative",    "Tile", 0, "Negative",                    {"Ctrl+I"},                  false, false, effectsOn,    &W::Negative},
    };
    // clang-format on
    return table;
}

CommandResult Workshop::Undo()
{
    return HistoryStep(&TilesetDocument::Undo);
}

CommandResult Workshop::Redo()
{
    return HistoryStep(&TilesetDocument::Redo);
}

CommandResult Workshop::RemoveSelected()
{
    const int index = *selected_;
    document_.Apply(
        "Remove Tile",
        [index](AssemblerState& grid) {
            RemoveTile(grid, index);
            return true;
        },
        index);
    Changed(WorkshopNotice::What::Edited, index);
    return {index, {}};
}

CommandResult Workshop::ReplaceSelected()
{
    if (!TileLoaded())
        return {};
    if (auto refused = CurrentTileReady())
        return {{}, refused};
    const int index = *selected_;
    document_.Apply(
        "Replace Tile",
        [this, index](AssemblerState& grid) {
            ReplaceTile(grid, index, currentTile_);
            return true;
        },
        index);
    Changed(WorkshopNotice::What::Edited, index);
    return {index, {}};
}

CommandResult Workshop::MoveEarlier()
{
    return Move(-1);
}

CommandResult Workshop::MoveLater()
{
    return Move(+1);
}

CommandResult Workshop::InsertCurrentTile()
{
    if (!TileLoaded())
        return {};
    if (auto refused = CurrentTileReady())
        return {{}, refused};
    return InsertAt(*selected_, currentTile_, "Insert Tile");
}

CommandResult Workshop::DuplicateSelected()
{
    // A copy: the insert moves the grid's tiles about.
    const ImageData copy = TileOf(Grid(), *selected_);
    return InsertAt(*selected_ + 1, copy, "Duplicate Tile");
}

CommandResult Workshop::ToggleSavedColours()
{
    showSaved_ = !showSaved_;
    Changed(WorkshopNotice::What::View);
    return {};
}

CommandResult Workshop::Flip()
{
    return Effect(modImageEffects::FlipVertical);
}

CommandResult Workshop::Mirror()
{
    return Effect(modImageEffects::MirrorImage);
}

CommandResult Workshop::Negative()
{
    return Effect([this](ImageData& tile) {
        modImageEffects::NegativeImage(tile);
        document_.ApplyKeyColour(tile);
    });
}

const WorkshopCommand& Workshop::Command(CommandId id)
{
    const auto& table = Commands();
    return *std::find_if(table.begin(), table.end(),
                         [id](const WorkshopCommand& row) { return row.Id == id; });
}

std::string Workshop::MenuText(CommandId id) const
{
    const std::string text = Command(id).Text;
    const std::string label = id == CommandId::Undo   ? document_.UndoLabel()
                              : id == CommandId::Redo ? document_.RedoLabel()
                                                      : std::string();
    return label.empty() ? text : text + " " + label;
}

CommandResult Workshop::Run(CommandId id)
{
    const WorkshopCommand& row = Command(id);
    if (!row.Enabled(*this))
        return {};
    return row.Run(*this);
}

void Workshop::Changed(WorkshopNotice::What what, std::optional<int> place)
{
    using What = WorkshopNotice::What;
    if (what != What::Selection && what != What::CurrentTile && what != What::Saved)
        savedColours_ = ImageData{};
    if (what == What::Opened || what == What::Cleared)
        selected_.reset();
    // The selection goes to the place the change touched, or the tile that now fills it.
    if (what == What::Edited && place)
        selected_ = place;
    if (selected_ && *selected_ >= Grid().TileCount())
        selected_ = Grid().Empty() ? std::nullopt : std::optional<int>(Grid().TileCount() - 1);
    if (listener_)
        listener_({what, place});
}

void Workshop::LoadCurrentTile(ImageData tile, std::string path, std::optional<Refusal> gap)
{
    currentTile_ = std::move(tile);
    currentTilePath_ = std::move(path);
    currentTileGap_ = std::move(gap);
    effectsOn_ = true;
    Changed(WorkshopNotice::What::CurrentTile);
}

void Workshop::ForgetCurrentTile()
{
    // The tile goes with its picture: "Add to tileset" must not add a tile the user cannot see.
    currentTile_ = ImageData{};
    currentTilePath_.clear();
    currentTileGap_.reset();
    effectsOn_ = false;
    Changed(WorkshopNotice::What::CurrentTile);
}

void Workshop::SetEffectsOn(bool on)
{
    effectsOn_ = on;
}

void Workshop::Select(std::optional<int> index)
{
    if (index && (*index < 0 || *index >= Grid().TileCount()))
        index.reset();
    selected_ = index;
    Changed(WorkshopNotice::What::Selection, selected_);
}

void Workshop::MoveSelection(int step)
{
    if (!selected_) {
        if (!Grid().Empty())
            Select(0);
        return;
    }
    const int next = *selected_ + step;
    if (next >= 0 && next < Grid().TileCount())
        Select(next);
}

std::optional<Refusal> Workshop::AddCurrentTile()
{
    // A tile read with gaps is shown, but never added.
    std::optional<Refusal> refusal =
        currentTileGap_ ? currentTileGap_ : document_.Add(currentTile_);
    document_.MarkModified();
    Changed(WorkshopNotice::What::Added);
    return refusal;
}

std::size_t Workshop::AddTiles(std::vector<ImageData> tiles)
{
    const std::size_t added = document_.AddAll(std::move(tiles));
    if (added > 0)
        Changed(WorkshopNotice::What::Added);
    return added;
}

std::size_t Workshop::InsertTiles(int index, std::vector<ImageData> tiles)
{
    const std::size_t inserted = document_.InsertAll(index, std::move(tiles));
    if (inserted > 0)
        Changed(WorkshopNotice::What::Edited, index);
    return inserted;
}

CommandResult Workshop::MoveTileTo(int from, int to)
{
    if (!document_.Apply(
            "Move Tile",
            [from, to](AssemblerState& grid) { return TileModule::MoveTileTo(grid, from, to); }, to,
            from))
        return {};
    Changed(WorkshopNotice::What::Edited, to);
    return {to, {}};
}

void Workshop::Clear()
{
    currentTile_ = ImageData{}; // the preview shows no tile, so there is none to add
    currentTilePath_.clear();
    currentTileGap_.reset();
    effectsOn_ = false;
    tilesetPath_.clear();
    // Clearing is a change that can be undone; the empty grid counts as saved.
    document_.Clear();
    Changed(WorkshopNotice::What::Cleared);
}

void Workshop::Open(const OpenedTileset& opened, std::string path)
{
    tilesetPath_ = std::move(path);
    document_.Open(opened);
    Changed(WorkshopNotice::What::Opened);
}

void Workshop::MarkSaved(std::string path)
{
    if (!path.empty())
        tilesetPath_ = std::move(path);
    document_.MarkSaved();
    Changed(WorkshopNotice::What::Saved);
}

const ImageData& Workshop::SavedColours()
{
    if (savedColours_.Width == 0 && !Grid().Empty())
        ComposeForView(Grid(), savedColours_, report_);
    return savedColours_;
}

const ComposeReport& Workshop::SavedColoursReport()
{
    SavedColours();
    return report_;
}

std::optional<Refusal> Workshop::CurrentTileReady()
{
    // The key-colour rule as Add applies it, on the grid that holds tiles.
    document_.ApplyKeyColour(currentTile_);
    if (currentTileGap_)
        return currentTileGap_;
    if (!IsTile(currentTile_))
        return Refusal{Refusal::Kind::NotATile, NotATileText};
    return std::nullopt;
}

CommandResult Workshop::InsertAt(int index, const ImageData& tile, const char* label)
{
    std::optional<Refusal> refusal;
    if (!document_.Apply(
            label,
            [&](AssemblerState& grid) {
                refusal = InsertTile(grid, index, tile);
                return !refusal;
            },
            index))
        return {{}, refusal};
    Changed(WorkshopNotice::What::Edited, index);
    return {index, {}};
}

CommandResult Workshop::HistoryStep(std::optional<int> (TilesetDocument::*step)())
{
    const std::optional<int> place = (document_.*step)();
    Changed(WorkshopNotice::What::Edited, place);
    return {place, {}};
}

CommandResult Workshop::Move(int step)
{
    const int index = *selected_;
    if (!document_.Apply(
            step < 0 ? "Move Tile Earlier" : "Move Tile Later",
            [=](AssemblerState& grid) { return MoveTile(grid, index, step); }, index + step,
            index)) // where the tile now is, and goes back to
        return {};
    Changed(WorkshopNotice::What::Edited, index + step);
    return {index + step, {}};
}

CommandResult Workshop::Effect(const std::function<void(ImageData&)>& effect)
{
    effect(currentTile_);
    Changed(WorkshopNotice::What::CurrentTile);
    return {};
}

} // namespace TileModule

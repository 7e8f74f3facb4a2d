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
    static const std::vector<WorkshopCommand> table = {
        {CommandId::Undo,
         "mnuUndo",
         "Edit",
         0,
         "&Undo",
         {"Ctrl+Z"},
         false,
         true,
         [](const W& w) { return w.document_.CanUndo(); },
         [](W& w) {
             const auto place = w.document_.Undo();
             w.Changed(WorkshopNotice::What::Edited, place);
             return CommandResult{place, {}};
         }},
        {CommandId::Redo,
         "mnuRedo",
         "Edit",
         0,
         "&Redo",
         {"Ctrl+Shift+Z", "Ctrl+Y"},
         false,
         true,
         [](const W& w) { return w.document_.CanRedo(); },
         [](W& w) {
             const auto place = w.document_.Redo();
             w.Changed(WorkshopNotice::What::Edited, place);
             return CommandResult{place, {}};
         }},
        {CommandId::Remove,
         "mnuRemove",
         "Edit",
         1,
         "&Remove Tile",
         {"Del"},
         false,
         true,
         HasSelection,
         [](W& w) {
             const int index = *w.selected_;
             w.document_.Apply(
                 "Remove Tile",
                 [index](AssemblerState& grid) {
                     RemoveTile(grid, index);
                     return true;
                 },
                 index);
             w.Changed(WorkshopNotice::What::Edited, index);
             return CommandResult{index, {}};
         }},
        {CommandId::Replace,
         "mnuReplace",
         "Edit",
         1,
         "Re&place with Current Tile",
         {"Ctrl+R"},
         false,
         true,
         HasSelection,
         [](W& w) {
             if (!w.TileLoaded())
                 return CommandResult{};
             if (auto refused = w.CurrentTileReady())
                 return CommandResult{{}, refused};
             const int index = *w.selected_;
             w.document_.Apply(
                 "Replace Tile",
                 [&w, index](AssemblerState& grid) {
                     ReplaceTile(grid, index, w.currentTile_);
                     return true;
                 },
                 index);
             w.Changed(WorkshopNotice::What::Edited, index);
             return CommandResult{index, {}};
         }},
        {CommandId::MoveEarlier,
         "mnuMoveEarlier",
         "Edit",
         1,
         "Move &Earlier",
         {"Ctrl+Up"},
         false,
         true,
         HasSelection,
         [](W& w) { return w.Move(-1); }},
        {CommandId::MoveLater,
         "mnuMoveLater",
         "Edit",
         1,
         "Move &Later",
         {"Ctrl+Down"},
         false,
         true,
         HasSelection,
         [](W& w) { return w.Move(+1); }},
        {CommandId::Insert,
         "mnuInsert",
         "Edit",
         1,
         "&Insert Current Tile",
         {"Ins"},
         false,
         true,
         HasSelection,
         [](W& w) {
             if (!w.TileLoaded())
                 return CommandResult{};
             if (auto refused = w.CurrentTileReady())
                 return CommandResult{{}, refused};
             return w.InsertAt(*w.selected_, w.currentTile_, "Insert Tile");
         }},
        {CommandId::Duplicate,
         "mnuDuplicate",
         "Edit",
         1,
         "&Duplicate Tile",
         {"Ctrl+D"},
         false,
         true,
         HasSelection,
         [](W& w) {
             // A copy: the insert moves the grid's tiles about.
             const ImageData copy = TileOf(w.Grid(), *w.selected_);
             return w.InsertAt(*w.selected_ + 1, copy, "Duplicate Tile");
         }},
        {CommandId::ShowSavedColours,
         "mnuShowSaved",
         "Edit",
         2,
         "Show &Saved Colours",
         {"Ctrl+P"},
         true,
         true,
         [](const W&) { return true; },
         [](W& w) {
             w.showSaved_ = !w.showSaved_;
             w.Changed(WorkshopNotice::What::View);
             return CommandResult{};
         }},
        {CommandId::Flip,
         "mnuFlip",
         "Tile",
         0,
         "Flip Tile",
         {"Ctrl+F"},
         false,
         false,
         [](const W& w) { return w.effectsOn_; },
         [](W& w) { return w.Effect(modImageEffects::FlipVertical); }},
        {CommandId::Mirror,
         "mnuMirror",
         "Tile",
         0,
         "Mirror Image",
         {"Ctrl+M"},
         false,
         false,
         [](const W& w) { return w.effectsOn_; },
         [](W& w) { return w.Effect(modImageEffects::MirrorImage); }},
        {CommandId::Negative,
         "mnuNegative",
         "Tile",
         0,
         "Negative",
         {"Ctrl+I"},
         false,
         false,
         [](const W& w) { return w.effectsOn_; },
         [](W& w) {
             return w.Effect([&w](ImageData& tile) {
                 modImageEffects::NegativeImage(tile);
                 w.document_.ApplyKeyColour(tile);
             });
         }},
    };
    return table;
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
    if (what != What::Selection && what != What::CurrentTile)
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
    // Clearing is a change that can be undone; the empty grid counts as saved.
    document_.Clear();
    Changed(WorkshopNotice::What::Cleared);
}

void Workshop::Open(const OpenedTileset& opened)
{
    document_.Open(opened);
    Changed(WorkshopNotice::What::Opened);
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

/*
 * Fills three side windows from the workshop's state: a report on colours, a report on duplicate
 * tiles, and a preview of one tile among its neighbours. Each Show method builds its window's
 * content afresh and brings the window up only when asked. Follow reuses them with false after a
 * change, so a refresh does not pull a window to the front. Clicks on report lines travel back
 * through the runner as selections in the workshop.
 */
#include "app/workshop_windows.h"

#include "app/commands/sentences.h"
#include "app/docks.h"
#include "app/picture_box.h"
#include "app/window_numbers.h"
#include "assembler/grid_edit.h"
#include "assembler/tile_grid.h"
#include "browser/host_text.h"

namespace {

std::vector<ReportWindow::Line> Lines(const Commands::Report& report)
{
    std::vector<ReportWindow::Line> lines;
    for (const Commands::ReportLine& line : report.Lines)
        lines.push_back({QString::fromStdString(line.Text), line.Tiles, line.Heading});
    return lines;
}

} // namespace

WorkshopWindows::WorkshopWindows(QWidget* window, Commands::Workshop& workshop, Runner run)
    : QObject(window), window_(window), workshop_(workshop), run_(std::move(run))
{
    // Made hidden with the window, so that its kept state can place and open them.
    colours_ = new ReportWindow(window_, "Colours", "frmColours", [this] { ShowColours(false); });
    // Only the first of the line's tiles is selected; front() needs the list to hold at least one.
    connect(colours_, &ReportWindow::tilesChosen, this,
            [this](std::vector<int> tiles) { run_([&] { workshop_.Select(tiles.front()); }); });
    duplicates_ = new ReportWindow(window_, "Duplicate Tiles", "frmDuplicates",
                                   [this] { ShowDuplicates(false); });
    // Here the whole line is selected. The inner lambda holds the list by reference, so the runner
    // must call it before returning.
    connect(duplicates_, &ReportWindow::tilesChosen, this, [this](std::vector<int> tiles) {
        run_([&] { workshop_.SelectTiles({tiles.begin(), tiles.end()}, tiles.front()); });
    });
    tiling_ = new TilingWindow(window_, "frmTilingAssembler", [this] { ShowTiling(false); });
}

void WorkshopWindows::ShowColours(bool bringUp)
{
    const Assembler::AssemblerState& grid = workshop_.Grid();
    const std::string palette =
        workshop_.PaletteName().empty()
            ? "the first tile's palette"
            : "the palette of " + Browser::TextOfHostPath(workshop_.PaletteName()).toStdString();
    const Commands::Report report =
        Commands::ColoursReport(grid, workshop_.SavedColours(), workshop_.SavedColoursReport(),
                                workshop_.ChangesByTile(), palette, WindowNumber);
    colours_->Show(QString::fromStdString(report.Summary), Lines(report));
    if (bringUp)
        ShowDocked(colours_);
}

void WorkshopWindows::ShowDuplicates(bool bringUp)
{
    const Commands::Report report = Commands::DuplicatesReport(workshop_.Duplicates());
    duplicates_->Show(QString::fromStdString(report.Summary), Lines(report));
    if (bringUp)
        ShowDocked(duplicates_);
}

void WorkshopWindows::ShowTiling(bool bringUp)
{
    const Assembler::AssemblerState& grid = workshop_.Grid();
    // The selected tile, or the first.
    const std::optional<int> shown = workshop_.Selected() ? workshop_.Selected()
                                     : grid.Empty()       ? std::nullopt
                                                          : std::optional<int>(0);
    // The tile itself sits at index 4. A neighbour that does not exist leaves its image null, and
    // with no tile to show all nine stay null.
    std::array<QImage, 9> around;
    QString about = "No tile in the tileset.";
    if (shown) {
        const auto cells =
            Commands::Neighbours(*shown, Assembler::GridColumns, grid.Rows, grid.TileCount());
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (cells[i])
                around[i] = ToQImage(Assembler::TileOf(grid, *cells[i]));
        about = QString::fromStdString(Commands::TilePlace(*shown, grid.Rows));
    }
    tiling_->Show(around[4], around, about);
    if (bringUp)
        ShowDocked(tiling_);
}

void WorkshopWindows::Follow(const Commands::WorkshopNotice& notice)
{
    using What = Commands::WorkshopNotice::What;
    // Done before the return below: a Selection notice can change the tile previewed, though it
    // leaves both reports as they are.
    if (tiling_->isVisible() && notice.Change != What::CurrentTile && notice.Change != What::Saved)
        ShowTiling(false);
    if (notice.Change == What::Selection || notice.Change == What::CurrentTile ||
        notice.Change == What::Saved)
        return;
    if (colours_->isVisible())
        ShowColours(false);
    // A View notice gets this far but refills only the colours and the preview; Edited refills all
    // three if they are open.
    if (duplicates_->isVisible() && notice.Change != What::View)
        ShowDuplicates(false);
}

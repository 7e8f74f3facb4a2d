#pragma once

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <map>
#include <memory>
#include <optional>

#include "app/commands/workshop.h"
#include "app/commands/zoom_position.h"
#include "app/frm_status.h"
#include "app/page.h"
#include "app/picture_box.h"
#include "app/report_window.h"
#include "app/tiling_window.h"
#include "assembler/composition.h"
#include "assembler/tileset_document.h"

// The "Tileset Assembler" tab: the current tile with its preview and effects, the tileset being
// assembled (a TilesetDocument) in the zoom view with its bars, Add, Save and Clear, and the
// workshop: a selected tile, remove, replace, move, undo and redo, opening a tileset into the
// grid, tiles dropped on the view, the colours a save gives.
class AssemblerPage : public Page
{
    Q_OBJECT

public:
    explicit AssemblerPage(const PageContext& context);
    ~AssemblerPage() override;

    const TileModule::Workshop& Workshop() const { return workshop_; }
    const TileModule::TilesetDocument& Document() const { return workshop_.Document(); }
    const TileModule::AssemblerState& Grid() const { return workshop_.Grid(); }
    const TileModule::ViewOffsets& Zoom() const { return zoom_.Offsets; }
    const ImageData& CurrentTile() const { return workshop_.CurrentTile(); }

    // Asks `question` when the tileset holds tiles not on disk, before another tileset takes
    // their place or the program ends: Yes saves them, No lets them go, Cancel (Escape, the box's
    // close box) keeps everything as it is. Returns whether the caller may go on: not after
    // Cancel, nor after a Yes whose save was cancelled or failed.
    bool OfferToSave(const std::string& question);
    // Starts the grid afresh from the tileset `picture` read from `path`, on this tab.
    void OpenIntoGrid(const ImageData& picture, const std::string& path);
    // Reads the tileset at `path` and opens it into the grid, as "Open Tileset..." does with the
    // file chosen.
    void OpenTilesetFile(const std::string& path);

    QGroupBox* Frame() const override { return frame_; }
    bool Lists(const TileModule::BitmapHeaderInfo& header) const override;
    void FileChosen(const std::string& path) override;
    std::vector<QWidget*> DropTargets() const override;
    void FilesDropped(QWidget* target, const std::vector<std::string>& paths) override;
    // On the zoom view: inserted before the tile under `at`, or added after the last.
    void FilesDroppedAt(QWidget* target, const std::vector<std::string>& paths, QPoint at) override;
    void FrameResized(QSize extra) override;
    void NodeClicked() override;
    // Enter on a file of the list adds the previewed tile, as "Add to tileset" does.
    void FileEntered() override { AddToTileset(); }
    std::vector<QMenu*> Menus() const override;
    void TabSelected(Tab shown) override;
    void UpdateActions() override;
    QString StatusText() const override;
    void Recall(const Settings& settings) override;
    void Remember(Settings& settings) const override;
    // The zoom view's pixels shown as blocks of 1, 2 or 3 screen pixels.
    int Magnification() const { return magnification_; }
    // The windows of Edit's "Colours...", "Find Duplicate Tiles" and View's "Preview Tiling",
    // once made.
    ReportWindow* ColoursWindow() const { return coloursWindow_; }
    ReportWindow* DuplicatesWindow() const { return duplicatesWindow_; }
    TilingWindow* Tiling() const { return tiling_; }

signals:
    // The grid was opened from the tileset at `path`, or saved to it.
    void tilesetFiled(const std::string& path);
    // The grid was opened from a tileset: its tab should be shown.
    void tilesetOpened();
    // Clear Tileset ran: the Ripper's rip is off until it has a tileset again.
    void gridCleared();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    void Connect();

    // The commands, each in its order of steps.
    void AddToTileset();
    void ClearTileset();
    // Returns whether the disk now holds the grid (or there was no grid to save).
    bool SaveTileset();
    // Writes the palette the saved tileset has, its first tile's, to a file the user names.
    void SavePalette();
    // Adds the tiles of `paths` in order as one step, each as "Add to tileset" adds it; the
    // file `previewed` goes in as the previewed tile, its effects kept. Files that are no tiles
    // are named in one box and the others added.
    // With `before`, they go in before that tile instead of after the last.
    void AddFiles(const std::vector<std::string>& paths, const std::string& previewed = {},
                  std::optional<int> before = std::nullopt);
    // A tile dragged in the zoom view from one cell to another moves there; dropped on a cell
    // with no tile, to the end.
    void ZoomDragged(QPoint from, QPoint to);
    // The tile a drag from `from` to `to` moves and the place it lands in, if it moves one.
    std::optional<std::pair<int, int>> DragMove(QPoint from, QPoint to) const;
    // Marks the cell a drag so far would put its tile in.
    void ShowLanding(QPoint from, QPoint to);
    // The zoom view's picture and bars for `columns` x `rows` cells at the magnification.
    void SizeZoomView(int columns, int rows);
    // The cells the view's room holds at the magnification, shown.
    void FitZoomView();
    void SetMagnification(int times);
    // The lines and free cells over the view, when asked for.
    void UpdateCellGrid();
    // The zoom view's picture in its own pixels, whatever its magnification.
    QRect PictureArea() const;
    void OpenTilesetCommand();
    // Runs a command of the workshop's table; what it refuses is told in the one box of refusals.
    void RunCommand(TileModule::CommandId id);
    // The report windows and the tiling preview, made when first asked for and filled afresh
    // after every change while open.
    // Each fills its window; `bringUp` shows it and brings it to the front.
    void ShowColoursReport(bool bringUp = true);
    void ShowDuplicates(bool bringUp = true);
    void ShowTiling(bool bringUp = true);
    void UpdateWindows(const TileModule::WorkshopNotice& notice);
    // "Use Palette...": the palette file or picture the user chooses.
    void ChoosePalette();
    // The changed pixels of the cells in view, blinking, while they are asked for.
    void UpdateMarks();
    // Redraws what the workshop's notice says has changed.
    void WorkshopChanged(const TileModule::WorkshopNotice& notice);

    void ZoomClicked(QPoint at);
    // The status line's words for the mouse over the zoom view and the preview.
    void ZoomPointed(QPoint at);
    void PreviewPointed(QPoint at);
    // The tile in the zoom view's cell under `at`, if the cell holds one.
    std::optional<int> TileUnder(QPoint at) const;

    // The bars and the view as adding the grid's last tile leaves them, or as Clear leaves them.
    void ShowGrid();
    // Puts the zoom position's bars on the scroll bars, draws the view and its frame.
    void ShowZoom();
    // Draws the zoom view: the tiles, or the colours a save would give them.
    void RedrawZoom();
    void UpdateSelectionFrame();
    // A user's move of a bar: the view follows by the bar's rule.
    void BarMoved();

    TileModule::Workshop workshop_;
    TileModule::ZoomPosition zoom_;
    bool fileEntriesEnabled_ = false; // File's Clear Tileset and Save Tileset
    bool onOwnTab_ = true;            // "Open Tileset..." shows on this tab only
    int magnification_ = 1;
    // A plain press on a tile of several selected: it alone is selected if no drag follows.
    std::optional<int> collapseTo_;
    // The cells the view has room for at 1 x: 3 x 3 at the window's first size.
    QSize room_{TileModule::ZoomViewColumns, TileModule::ZoomViewRows};

    QGroupBox* frame_;          // FrFrame(1), "Assembler"
    QGroupBox* frViewFrame;     // "Tileset Zoom View"
    PictureBox* Picture2;       // the zoom view, 3 x 3 tiles of the grid
    QScrollBar* HScroll1;       // the zoom view's grid column
    QScrollBar* VScroll1;       // the zoom view's grid row
    QPushButton* cmdAdd;        // "Add to tileset"
    QGroupBox* frPreview;       // "Preview Tile"
    PictureBox* pbxTilePreview; // the current tile
    QPushButton* cmdSave;       // "Save tileset"
    QPushButton* cmdDone;       // the Assembler's "Exit"
    QLabel* lblSavedColours;    // how many pixels a save changes, and by how much at most
    // Where a larger window moves them from: the view's frame, its vertical bar and the
    // controls under it, as built.
    QRect viewFrameBuilt_;
    int verticalBarBuiltLeft_ = 0;
    std::vector<std::pair<QWidget*, QRect>> belowViewBuilt_;
    QLabel* lblKeyColour;      // a swatch of the key colour
    QLabel* lblKeyColourValue; // the key colour's value, under its swatch
    QAction* mnuOpen;          // File > "Open Tileset..."
    QAction* mnuSetClear;
    QAction* mnuSave;
    QAction* mnuSavePalette; // File > "Save Palette As...", on this tab only
    QAction* mnuZoom1;       // View: the zoom view at 1, 2 or 3 x, and its cells
    QAction* mnuZoom2;
    QAction* mnuZoom3;
    QAction* mnuCellGrid;
    QAction* mnuTiling; // View > "Preview Tiling"
    ReportWindow* coloursWindow_ = nullptr;
    ReportWindow* duplicatesWindow_ = nullptr;
    TilingWindow* tiling_ = nullptr;
    std::map<TileModule::CommandId, QAction*> entries_;  // the Edit and Tile entries, by command
    std::map<TileModule::CommandId, QAction*> keysOnly_; // the keys an entry does not show
};

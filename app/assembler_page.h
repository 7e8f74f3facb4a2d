#pragma once

#include <QLabel>
#include <QPushButton>
#include <map>
#include <memory>
#include <optional>

#include "app/commands/assembler_files.h"
#include "app/commands/save_command.h"
#include "app/commands/workshop.h"
#include "app/fitted_label.h"
#include "app/frm_status.h"
#include "app/page.h"
#include "app/picture_box.h"
#include "app/source_watch.h"
#include "app/workshop_windows.h"
#include "app/zoom_view_widget.h"

// The "Tileset Assembler" tab: a view of the workshop. The current tile with its preview and
// effects, the zoom view over the grid, Add, Save and Clear, the workshop's entries from its
// table, the report windows and the tiling preview; each redrawn on the workshop's notice.
class AssemblerPage : public Page
{
    Q_OBJECT

public:
    explicit AssemblerPage(const PageContext& context);
    ~AssemblerPage() override;

    const Commands::Workshop& Workshop() const { return workshop_; }
    const Assembler::TilesetDocument& Document() const { return workshop_.Document(); }
    const Assembler::AssemblerState& Grid() const { return workshop_.Grid(); }
    const Assembler::ViewOffsets& Zoom() const { return zoomView_->Position().Offsets; }
    const Image::ImageData& CurrentTile() const { return workshop_.CurrentTile(); }
    // The zoom view's pixels shown as blocks of 1, 2 or 3 screen pixels.
    int Magnification() const { return zoomView_->Magnification(); }

    // Asks `question` when the tileset holds tiles not on disk (AssemblerFiles::OfferToSave).
    bool OfferToSave(const std::string& question) { return files_.OfferToSave(question); }
    // Starts the grid afresh from the tileset `picture` read from `path`, on this tab.
    void OpenIntoGrid(const Image::ImageData& picture, const std::string& path);
    // Reads the tileset at `path` and opens it into the grid, as "Open Tileset..." does.
    void OpenTilesetFile(const std::string& path);

    QGroupBox* Frame() const override { return frame_; }
    bool Lists(const Image::BitmapHeaderInfo& header) const override;
    void FileChosen(const std::string& path) override { files_.LoadTile(path); }
    std::vector<QWidget*> DropTargets() const override;
    void FilesDropped(QWidget* target, const std::vector<std::string>& paths) override;
    // On the zoom view: inserted before the tile under `at`, or added after the last.
    void FilesDroppedAt(QWidget* target, const std::vector<std::string>& paths, QPoint at) override;
    void FrameResized(QSize extra) override;
    void NodeClicked() override { workshop_.ForgetCurrentTile(); }
    // Enter on a file of the list adds the previewed tile, as "Add to tileset" does.
    void FileEntered() override { AddToTileset(); }
    std::vector<QMenu*> Menus() const override;
    void TabSelected(Tab shown) override;
    void UpdateActions() override;
    QString StatusText() const override;
    void Recall(const Settings& settings) override;
    void Remember(Settings& settings) const override;

signals:
    // The grid was opened from the tileset at `path`, or saved to it.
    void tilesetFiled(const std::string& path);
    // The grid was opened from a tileset: its tab should be shown.
    void tilesetOpened();
    // Clear Tileset ran: the Ripper's rip is off until it has a tileset again.
    void gridCleared();

private:
    void BuildControls();
    void Connect();
    // The entries this page owns, by name, and what each runs.
    void ConnectEntries();

    void AddToTileset();
    // Saves as `to` says; returns whether the disk now holds the grid (or there was no grid to
    // save).
    bool SaveTileset(const Commands::SaveTo& to = {});
    // Runs a command of the workshop's table; what it refuses is told in the one box of refusals.
    void RunCommand(Commands::CommandId id);
    // Redraws what the workshop's notice says has changed.
    void WorkshopChanged(const Commands::WorkshopNotice& notice);
    // The key colour and the Show Saved Colours line, shown while the saved colours are.
    void UpdateSavedColours();

    Commands::Workshop workshop_;
    Commands::AssemblerFiles files_;
    SourceWatch sources_;             // the files the tiles were read from, followed on disk
    bool fileEntriesEnabled_ = false; // File's Clear Tileset and Save Tileset
    bool onOwnTab_ = true;            // "Open Tileset..." shows on this tab only
    std::string savedColoursLine_;    // the Show Saved Colours line, the status line's too

    QGroupBox* frame_;               // FrFrame(1), "Assembler"
    ZoomView* zoomView_;             // frViewFrame, "Tileset Zoom View", with Picture2 and its bars
    QPushButton* addButton_;         // cmdAdd, "Add to tileset"
    QGroupBox* previewFrame_;        // frPreview, "Preview Tile"
    PictureBox* tilePreview_;        // pbxTilePreview, the current tile
    QPushButton* saveButton_;        // cmdSave, "Save tileset"
    QPushButton* exitButton_;        // cmdDone, the Assembler's "Exit"
    FittedLabel* savedColoursLabel_; // lblSavedColours, what a save does to the colours
    QLabel* keySwatch_;              // lblKeyColour, a swatch of the key colour
    QLabel* keyValueLabel_;          // lblKeyColourValue, the key colour's value, under its swatch
    // Where a larger window moves them from: the view's frame and the controls under it.
    QRect viewFrameBuilt_;
    std::vector<std::pair<QWidget*, QRect>> belowViewBuilt_;
    // The entries of this page that are not the workshop's.
    QAction* openEntry_;                              // mnuOpen
    QAction* clearEntry_;                             // mnuSetClear
    QAction* saveEntry_;                              // mnuSave
    QAction* saveInPlaceEntry_;                       // mnuSaveInPlace
    QAction* saveAsEntry_;                            // mnuSaveAs
    QAction* savePaletteEntry_;                       // mnuSavePalette
    QAction* saveRecipeEntry_;                        // mnuSaveRecipe
    QAction* saveRenumberingEntry_;                   // mnuSaveRenumbering
    QAction* cellsEntry_;                             // mnuCellGrid
    std::vector<QAction*> zoomEntries_;               // View: the zoom view at 1, 2 or 3 x
    std::vector<QAction*> viewEntries_;               // every View entry of this tab
    WorkshopWindows* windows_;                        // Colours, Duplicate Tiles, Preview Tiling
    std::map<Commands::CommandId, QAction*> entries_; // the Edit and Tile entries, by command
};

#pragma once

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "app/frm_status.h"
#include "app/picture_box.h"
#include "app/tabs.h"
#include "assembler/assembler_state.h"
#include "assembler/composition.h"
#include "assembler/grid_edit.h"
#include "browser/drive_tree.h"
#include "browser/file_list.h"
#include "image/bmp_file.h"
#include "platform/drives.h"
#include "platform/file_system.h"
#include "platform/user_interface.h"

// The main window: the three tabs with their frames, the Files frame, the menus and the commands
// of the Assembler and the Ripper. Every control carries its name as its object name, so tests
// find it and drive the window as a user does; the window's state is read through the const
// accessors and changed only by the controls.
class Form1 : public QMainWindow
{
    Q_OBJECT

public:
    // `files`, `drives`, `ui` must outlive the window. Sizes given in twips become screen pixels
    // at `twipsPerPixel`.
    Form1(Platform::FileSystem& files, Platform::Drives& drives, Platform::UserInterface& ui,
          double twipsPerPixel);
    ~Form1() override;

    const ImageData& CurrentTile() const { return currentTile_; }
    const ImageData& RipSource() const { return ripSource_; }
    bool TilesetDirty() const { return tilesetDirty_; }
    const TileModule::AssemblerState& Assembler() const { return assembler_; }
    // The hidden file list File1 and its folder.
    const FileList& File1() const { return *file1_; }
    // The selected tab, read from the tab strip whenever it is asked.
    Tab SelectedTab() const { return Tab(tsTabStrip->currentIndex() + 1); }

signals:
    // The Help entries; the start-up windows answer them.
    void aboutRequested();
    void notesRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    int Px(int twips) const;
    QRect Twips(int left, int top, int width, int height) const;
    void BuildControls();
    void BuildMenus();
    void Connect();
    void Load();
    void RunTabSelection();
    void SetMenusForTab(Tab tab);
    void EnableEffects(bool enabled);

    // The commands, each in its order of steps (form1_commands.cpp).
    void AddToTileset();
    void ClearTileset();
    void FlipTile();
    void MirrorTile();
    void NegativeTile();
    void ApplyEffect(const std::function<void(ImageData&)>& effect);
    void SaveTilesetCommand();
    void RipTilesetCommand();
    // Offers to save unsaved tiles, then ends the program at once.
    void ExitProgram();

    // The file list and the viewer (form1_files.cpp).
    void FileClick();
    // Shows the refusal box of a file the reader does not read.
    void ShowReadRefusal(const modFileBMP::ReadResult& result, const std::string& path);
    void FitViewerImage(const std::string& path);
    // Clears the tile preview when a tree node is clicked on the Assembler tab.
    void NodeClicked();

    // The tileset workshop (form1_workshop.cpp): a selected tile, changes to the grid beside
    // Add and Clear, their history, opening a tileset, dropped files, the saved colours.
    void BuildWorkshop();
    void ZoomClicked(QPoint at);
    // Moves the selection by `step` tiles of the grid's order; nothing past either end.
    void MoveSelection(int step);
    void Select(std::optional<int> index);
    void RemoveSelected();
    void ReplaceSelected();
    void MoveSelected(int step);
    void Undo();
    void Redo();
    void OpenTilesetCommand();
    void EditInAssembler();
    // Offers to save unsaved tiles before they are replaced; false when there were none or the
    // user does not want them kept.
    void OfferToSaveFirst();
    // Starts the grid afresh from the tileset `picture` read from `path`.
    void OpenIntoGrid(const ImageData& picture, const std::string& path);
    void ToggleSavedColours();
    // After a change to the grid: the history (unless the change came from it), the selection
    // still on a tile, the bars and menus as adding the tiles in order would leave them when
    // their number changed, the view, and the selection kept in it when asked.
    void GridChanged(bool recorded, bool countChanged, bool keepInView);
    // The bars, the view and the menus for the grid as it now is (AddToTileset's last steps).
    void ShowGrid();
    // Bars, view offsets and menu entries on the grid's last tile, as an added tile leaves them.
    void ScrollToLastTile();
    // Redraws the zoom view: the tiles, or the colours a save would give them; then the frame.
    void RedrawZoom();
    void UpdateSelectionFrame();
    void KeepSelectionInView();
    void DropFiles(QWidget* target, const QList<QUrl>& urls);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs a command from a control: a failure nobody foresaw is reported, never thrown into the
    // window system.
    void Guarded(void (Form1::*command)());
    bool Busy() const { return !isEnabled(); }

    Platform::FileSystem& files_;
    Platform::UserInterface& ui_;
    double twipsPerPixel_;
    TileModule::AssemblerState assembler_;
    ImageData currentTile_;
    ImageData ripSource_;
    std::string ripSourceFile_; // the file ripSource_ was read from, which a rip never replaces
    bool tilesetDirty_ = false;
    std::optional<int> selected_;      // the selected tile, in the grid's order
    TileModule::GridHistory history_;  // every change to the grid, for undo and redo
    bool showSaved_ = false;           // the zoom view shows the colours a save gives
    ImageData savedColours_;           // the grid composed, while showSaved_
    TileModule::ComposeReport report_; // what the save does to the colours, while showSaved_

    QTabBar* tsTabStrip;
    QGroupBox* FrFrame[4];      // 0: "Files"; 1 to 3: the frame of each tab
    QPushButton* cmdTreeReset;  // "Reset Directory Tree"
    QTreeWidget* DirTree;       // the drive and folder tree
    QListWidget* lstFiles;      // the visible file list
    QGroupBox* frViewFrame;     // "Tileset Zoom View"
    PictureBox* Picture2;       // the zoom view, 3 x 3 tiles of the grid
    QScrollBar* HScroll1;       // the zoom view's grid column
    QScrollBar* VScroll1;       // the zoom view's grid row
    QPushButton* cmdAdd;        // "Add to tileset"
    QGroupBox* frPreview;       // "Preview Tile"
    PictureBox* pbxTilePreview; // the current tile
    QPushButton* cmdSave;       // "Save tileset"
    QPushButton* cmdDone;       // the Assembler's "Exit"
    QProgressBar* pbProgress;   // the rip's progress, shown while it runs
    PictureBox* pbxSetPreview;  // the rip source
    QPushButton* cmdRip;        // "Rip that sucker to pieces!", in quotation marks
    QPushButton* cmdDoneRip;    // the Ripper's "Exit"
    QLabel* imgViewer;          // the viewer's picture, stretched to its size
    QMenu* mnuFile;
    QAction* mnuSetClear;
    QAction* mnuSave;
    QAction* mnuExit;
    QMenu* mnuTile;
    QAction* mnuFlip;
    QAction* mnuMirror;
    QAction* mnuNegative;
    QMenu* mnuTileset;
    QAction* mnuRip;
    QMenu* mnuEdit; // the workshop's commands, on the Assembler tab
    QAction* mnuUndo;
    QAction* mnuRedo;
    QAction* mnuRemove;
    QAction* mnuReplace;
    QAction* mnuMoveEarlier;
    QAction* mnuMoveLater;
    QAction* mnuShowSaved;           // "Show saved colours", a check entry
    QAction* mnuOpen;                // File > "Open tileset...", on the Assembler tab
    QAction* mnuEditInAssembler;     // Tileset > "Edit in Assembler"
    QPushButton* cmdEditInAssembler; // the Ripper's "Edit in Assembler"
    QLabel* lblSavedColours;         // how many pixels a save changes, and by how much at most
    QLabel* lblKeyColour;            // a swatch of the key colour
    QLabel* lblKeyColourValue;       // the key colour's value, under its swatch
    QMenu* mnuHelp;
    QAction* mnuAbout;
    QAction* mnuNotes;

    std::unique_ptr<FrmStatus> frmStatus; // the "Processing" window of a save
    std::unique_ptr<ProgressBarDisplay> ripBar_;
    std::unique_ptr<FileList> file1_;
    std::unique_ptr<DriveTree> tree_;
};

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
#include "assembler/assembler_state.h"
#include "browser/drive_tree.h"
#include "platform/drives.h"
#include "platform/file_system.h"
#include "platform/user_interface.h"

// The main window: the three tabs with their frames, the Files frame, the menus and the commands
// of the Assembler and the Ripper. Controls carry their names so that the program reads as its
// design does; tests drive them directly.
class Form1 : public QMainWindow
{
    Q_OBJECT

public:
    // `files`, `drives`, `ui` must outlive the window. Sizes given in twips become screen pixels
    // at `twipsPerPixel`.
    Form1(Platform::FileSystem& files, Platform::Drives& drives, Platform::UserInterface& ui,
          double twipsPerPixel);
    ~Form1() override;

    // The window's state.
    ImageData CurrentTile;
    ImageData RipSource;
    std::string RipSourceFile; // the file RipSource was read from, which a rip never replaces
    bool TilesetDirty = false;
    TileModule::AssemblerState& Assembler() { return assembler_; }
    // The hidden file list `File1`: its folder (a program path, empty until a folder is listed),
    // where that folder lies on this machine, and the "*.bmp" names in it.
    std::string CurrentFolder;
    std::string CurrentHostFolder;
    std::vector<std::string> File1Names;
    // Sets File1's folder; throws Platform::FileError, keeping the old folder, when it cannot
    // be read.
    void SetFile1Folder(const std::string& folder, const std::string& hostFolder);

    // The selected tab: 1 Assembler, 2 Ripper, 3 Viewer.
    int SelectedTab() const { return tsTabStrip->currentIndex() + 1; }
    // Selects tab `tab` as a click on it does (also when it is selected already).
    void SelectTab(int tab);

    void SetMenusForTab(int tab);
    void EnableEffects(bool enabled);
    void AddToTileset();
    void ClearTileset();
    void FlipTile();
    void MirrorTile();
    void NegativeTile();
    void SaveTilesetCommand();
    void RipTilesetCommand();
    // Offers to save unsaved tiles, then ends the program at once.
    void ExitProgram();
    // Fills the file list for the selected folder and tab.
    void PopulateList1();
    // Loads the selected file for the selected tab.
    void FileClick();
    // Shows the picture at `path` in the viewer, scaled to fit.
    void FitViewerImage(const std::string& path);
    DriveTree& Tree() { return *tree_; }

    // Controls, by their names.
    QTabBar* tsTabStrip;
    QGroupBox* FrFrame[4];
    QPushButton* cmdTreeReset;
    QTreeWidget* DirTree;
    QListWidget* lstFiles;
    QGroupBox* frViewFrame;
    PictureBox* Picture2;
    QScrollBar* HScroll1;
    QScrollBar* VScroll1;
    QPushButton* cmdAdd;
    QGroupBox* frPreview;
    PictureBox* pbxTilePreview;
    QPushButton* cmdSave;
    QPushButton* cmdDone;
    QProgressBar* pbProgress;
    PictureBox* pbxSetPreview;
    QPushButton* cmdRip;
    QPushButton* cmdDoneRip;
    QLabel* imgViewer;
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
    QMenu* mnuHelp;
    QAction* mnuAbout;
    QAction* mnuNotes;
    FrmStatus* frmStatus;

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
    void ApplyEffect(const std::function<void(ImageData&)>& effect);
    // Runs a command from a control: a failure nobody foresaw is reported, never thrown into the
    // window system.
    void Guarded(void (Form1::*command)());
    bool Busy() const { return !isEnabled(); }

    Platform::FileSystem& files_;
    Platform::UserInterface& ui_;
    double twipsPerPixel_;
    TileModule::AssemblerState assembler_;
    std::unique_ptr<ProgressBarDisplay> ripBar_;
    std::unique_ptr<DriveTree> tree_;
    bool selecting_ = false;
};

#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTreeWidget>
#include <array>
#include <memory>

#include "app/assembler_page.h"
#include "app/fitted_label.h"
#include "app/menu_bar.h"
#include "app/ripper_page.h"
#include "app/tabs.h"
#include "app/viewer_page.h"
#include "browser/drive_tree.h"
#include "browser/file_list.h"
#include "platform/drives.h"
#include "platform/file_system.h"
#include "platform/user_interface.h"

// The main window, a host for the three tabs' pages: the tab strip, the Files frame (the tree
// and the file list), the menu bar with Exit and Help, the exit offer, and the routing of what
// the shared controls bring (a file chosen, a tree node clicked, files dropped) to the page shown.
// Every control carries its name as its object name, so tests find it and drive the window as a
// user does.
class Settings;

class Form1 : public QMainWindow
{
    Q_OBJECT

public:
    // `files`, `drives`, `ui` (and `settings`, when given) must outlive the window. Sizes given
    // in twips become screen pixels at `twipsPerPixel`. With `settings`, the window takes up
    // what they keep and keeps what the user leaves it with; without, nothing is kept.
    Form1(Platform::FileSystem& files, Platform::Drives& drives, Platform::UserInterface& ui,
          double twipsPerPixel, Settings* settings = nullptr);
    ~Form1() override;

    const AssemblerPage& Assembler() const { return *assembler_; }
    const RipperPage& Ripper() const { return *ripper_; }
    const ViewerPage& Viewer() const { return *viewer_; }
    // The hidden file list File1 and its folder.
    const Browser::FileList& File1() const { return *file1_; }
    Browser::FileList& File1() { return *file1_; }
    // The selected tab, read from the tab strip whenever it is asked.
    Tab SelectedTab() const { return Tab(tabStrip_->currentIndex() + 1); }

    // Files given on the command line (host paths): one tile opens on the Assembler tab as the
    // current tile, any other one file on the Viewer tab, several are added to the grid in the
    // order given, as a drop on the zoom view adds them. The tree and the list show the first
    // file's folder, with the file selected when the list shows it.
    void OpenFiles(const std::vector<std::string>& paths);
    // Shows the window where the settings keep it (centred on the screen at its first size when
    // they keep nothing a screen now holds), then opens `paths`, or else the folder the user was
    // in, as F5 finds it.
    void Start(const std::vector<std::string>& paths);
    // Keeps the window's place, the tree's folder and the pages' choices in the settings.
    void Remember();

    // The area below the menu bar at the window's first size, in pixels at `twipsPerPixel`.
    static QSize FirstClientSize(double twipsPerPixel);

    // The place a window kept at `kept` takes on screens whose free areas are `screens`: kept
    // when a screen holds it whole, its size alone (centred on the first screen) when a screen
    // holds that, otherwise nothing (an empty rectangle) and the first size stands.
    static QRect PlaceOnScreens(QRect kept, const std::vector<QRect>& screens, QSize smallest);

signals:
    // The Help entries; the start-up windows answer them.
    void aboutRequested();
    void notesRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int Px(int twips) const;
    void BuildControls();
    void Connect();
    // The selected tab's frame in its place and shown, the others hidden.
    void PlaceFrames();
    // Lays the window's controls out for its size: at its first size as they were built, larger
    // with the Files frame and the tab's frame grown.
    void LayOut();
    // How much larger than its first size the area below the menu bar is.
    QSize Extra() const;
    void RunTabSelection();
    // Every page's entries from its state; the menus of the tab shown.
    void UpdateActions();
    Page& Shown() const { return *pages_[std::size_t(SelectedTab()) - 1]; }
    // The page that owns `widget` among its drop targets, or nothing.
    Page* DropPageOf(QObject* widget) const;
    // Offers to save unsaved tiles, then ends the program at once, unless the user keeps it open.
    void ExitProgram();
    // The status line: the shown page's state.
    void UpdateStatus();
    // The status line's words for the size and depth of the file at `path`.
    QString FileStatus(const std::string& path) const;
    // File > "Recent Tilesets": the settings' list, latest first.
    void FillRecentMenu();
    void OpenRecent(const QString& path);

    Platform::FileSystem& files_;
    Settings* settings_;
    // Outside changes wait while any box of `ui_`, which serves every box of the window, is up.
    Browser::OutsideChanges changes_;
    Browser::HoldingUserInterface ui_;
    double twipsPerPixel_;
    QSize laidOutFor_{0, 0}; // the extra size the controls are laid out for
    int drops_ = 0;          // files dropped so far, each its own outside change

    QTabBar* tabStrip_;            // tsTabStrip
    QGroupBox* filesFrame_;        // FrFrame(0), "Files"
    QPushButton* resetTreeButton_; // cmdTreeReset, "Reset Directory Tree"
    QTreeWidget* treeView_;        // DirTree, the drive and folder tree
    QListWidget* fileListView_;    // lstFiles, the visible file list
    std::unique_ptr<MenuBar> bar_; // every menu and entry of the menu table
    QLabel* fileLine_;             // lblFile, the chosen file's size and depth
    QMenu* recentMenu_ = nullptr;  // mnuRecent, File > "Recent Tilesets", with settings only
    // By tab: the file last chosen in its list, and what lies under the mouse in its pictures.
    std::array<QString, 3> fileStatus_;
    std::array<QString, 3> pointerStatus_;
    QStatusBar* statusLine_;  // sbStatus, under the window as first laid out
    FittedLabel* stateLabel_; // lblStatus, the page's state, cut to fit with the whole as its tip
    QLabel* pointerLabel_;    // lblPointer, what lies under the mouse

    std::unique_ptr<FrmStatus> status_; // the pages' "Processing" window
    std::unique_ptr<Browser::FileList> file1_;
    std::unique_ptr<Browser::DriveTree> tree_;
    std::unique_ptr<AssemblerPage> assembler_;
    std::unique_ptr<RipperPage> ripper_;
    std::unique_ptr<ViewerPage> viewer_;
    std::array<Page*, 3> pages_{}; // by tab, from the Assembler
};

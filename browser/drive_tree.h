#pragma once

#include "browser/file_list.h"
#include "browser/outside_changes.h"
#include "platform/drives.h"
#include "platform/file_system.h"
#include "platform/user_interface.h"
#include <QFileSystemWatcher>
#include <QIcon>
#include <QObject>
#include <QTreeWidget>

namespace Browser {

// The drive and folder tree: one node per drive, folders below, filled as the user goes. Folder
// nodes show their names in proper case and keep the name as the disk spells it, so the paths
// built from them find the real folders. The tree tells the file list its folder; the window
// hears of a node click through nodeClicked().
class DriveTree : public QObject
{
    Q_OBJECT

public:
    // `tree`, `drives`, `files`, `ui` and `fileList` must outlive this object; `ui` shows the
    // disk-error dialog of a node click.
    DriveTree(QTreeWidget& tree, Platform::Drives& drives, Platform::FileSystem& files,
              Platform::UserInterface& ui, FileList& fileList, OutsideChanges& changes);

    // Adds the drive nodes, A to Z, and the first folder level of every drive not removable.
    void BuildDriveTree();
    // Adds a node per sub-folder of the program folder `folder` under `parent`, sorted; failures
    // are ignored.
    void DisplayDir(const std::string& folder, QTreeWidgetItem* parent);
    // The node-click routine: empties the file list and lists the node's folders if it has none.
    void NodeClick(QTreeWidgetItem* node);
    // The expand routine: lists each child's folders, then the node's, selects it and fills the
    // file list.
    void Expand(QTreeWidgetItem* node);
    // Removes every node and builds the tree again (F5, "Reset Directory Tree"), then opens the
    // way to the file list's folder again when it is still there, its selected file kept.
    void Rebuild();
    // Fills the file list for the selected node's folder; empties it while no node is selected.
    void PopulateFileList();
    // Opens the way to the host folder `hostFolder` under the drive that holds it, as far as the
    // tree has its folders, chooses the deepest node reached and fills the file list for it. No
    // node click is told: nothing the user chose is taken away. Returns whether the folder
    // itself was reached.
    bool ShowFolder(const std::string& hostFolder);

    // The node's key ("root67" for drive C; empty for folders), its full path of node texts and
    // the folder it stands for (a program path with the names as the disk spells them).
    static QString Key(const QTreeWidgetItem* node);
    // The key of the node's picture in `img` ("fixed", "folder", ...).
    static QString PictureKey(const QTreeWidgetItem* node);
    static std::string FullPath(const QTreeWidgetItem* node);
    static std::string FolderOf(const QTreeWidgetItem* node);
    // Where the node's folder lies on this machine: the drive's root folder, then the names as
    // the disk spells them. Empty for a drive the machine no longer has.
    std::string HostFolderOf(const QTreeWidgetItem* node) const;
    // Gives the node the tool tip of its whole path.
    void ShowPathOnHover(QTreeWidgetItem* node) const;
    // The picture list `img`, by key.
    static QIcon Picture(const QString& key);

signals:
    // A node was clicked (or chosen by the keyboard, or expanded): sent after the file list was
    // emptied and before the node's folders are listed, while the click runs.
    void nodeClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Watches the node's folder, when it is open or chosen, for folders made or removed.
    void Watch(const QTreeWidgetItem* node);
    // An open (or the chosen) node's folders as the disk now has them: new ones added in their
    // place, gone ones removed, the others left as they are (open or not).
    void FolderChanged(const QString& hostFolder);
    void ListFoldersAgain(QTreeWidgetItem* node);

    QTreeWidget& tree_;
    Platform::Drives& drives_;
    Platform::FileSystem& files_;
    Platform::UserInterface& ui_;
    FileList& fileList_;
    OutsideChanges& changes_;        // what the folder watcher reports waits for boxes to end
    bool quiet_ = false;             // building or expanding: selection changes are not clicks
    bool opening_ = false;           // ShowFolder at work: no node click is told
    QFileSystemWatcher openFolders_; // the folders of the nodes the user opened or chose
    bool pressedOnCurrent_ = false;  // the last mouse press was on the node already selected
};

} // namespace Browser

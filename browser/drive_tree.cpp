#include "browser/drive_tree.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <exception>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "browser/host_text.h"
#include "browser/rules/tree_rules.h"
#include "errors/guarded_step.h"
#include "platform/host_path.h"
#include "platform/step_runner.h"

// Qt declares the resource initialiser where it is used, so it is used outside our namespace.
static void LoadDrivePictures()
{
    Q_INIT_RESOURCE(drive_pictures);
}

namespace Browser {

namespace {

constexpr int KeyRole = Qt::UserRole;
constexpr int DiskNameRole = Qt::UserRole + 1;
constexpr int PictureRole = Qt::UserRole + 2;

QTreeWidgetItem* AddNode(QTreeWidget& tree, QTreeWidgetItem* parent, const QString& key,
                         const QString& text, const QString& diskName, const QString& picture,
                         int place = -1)
{
    QTreeWidgetItem* node = nullptr;
    if (place >= 0 && parent) {
        node = new QTreeWidgetItem();
        parent->insertChild(place, node);
    } else {
        node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
    }
    node->setText(0, text);
    node->setData(0, KeyRole, key);
    node->setData(0, DiskNameRole, diskName);
    node->setIcon(0, DriveTree::Picture(picture));
    node->setData(0, PictureRole, picture);
    return node;
}

bool IsDrive(const QTreeWidgetItem* node)
{
    return DriveTree::Key(node).startsWith("root");
}

// The drive letter of a drive node, from its key: a volume label may hold a colon of its own.
char DriveLetter(const QTreeWidgetItem* node)
{
    const QString key = DriveTree::Key(node);
    bool number = false;
    const int code = key.mid(4).toInt(&number);
    return key.startsWith("root") && number && code >= 'A' && code <= 'Z' ? char(code) : 0;
}

// `path` without the separators at its end, but a root's own.
std::string WithoutTrailingSeparator(std::string path)
{
    while (path.size() > 1 && Platform::FileNameStart(path) == path.size() &&
           Platform::FileNameStart(path.substr(0, path.size() - 1)) != 0)
        path.pop_back();
    return path;
}

// The names of the folders from `root` down to `folder`, or nothing when `root` does not hold it.
std::optional<std::vector<std::string>> NamesBelow(const std::string& root, std::string folder)
{
    const std::string top = WithoutTrailingSeparator(root);
    folder = WithoutTrailingSeparator(folder);
    std::vector<std::string> names;
    while (folder != top) {
        const std::size_t start = Platform::FileNameStart(folder);
        if (start == 0 || start >= folder.size())
            return std::nullopt;
        names.insert(names.begin(), folder.substr(start));
        // Up a folder, keeping a root's separator ("/a" gives "/").
        folder = WithoutTrailingSeparator(folder.substr(0, start));
    }
    return names;
}

// The child node of the folder `name`; where no name is the same, one the same but for case
// when `caseBlind` (a name typed in another case finds its folder where names are case-blind).
QTreeWidgetItem* ChildNamed(QTreeWidgetItem* node, const std::string& name, bool caseBlind)
{
    const QString wanted = QString::fromStdString(name);
    QTreeWidgetItem* alike = nullptr;
    for (int i = 0; i < node->childCount(); ++i) {
        const QString disk = node->child(i)->data(0, DiskNameRole).toString();
        if (disk == wanted)
            return node->child(i);
        if (caseBlind && !alike && Platform::SameNameIgnoringCase(disk.toStdString(), name))
            alike = node->child(i);
    }
    return alike;
}

} // namespace

DriveTree::DriveTree(QTreeWidget& tree, Platform::Drives& drives, Platform::FileSystem& files,
                     Platform::UserInterface& ui, FileList& fileList, OutsideChanges& changes)
    : tree_(tree), drives_(drives), files_(files), ui_(ui), fileList_(fileList), changes_(changes)
{
    LoadDrivePictures();
    // Whole names, however long: the tree scrolls sideways as its column grows with them.
    tree_.setTextElideMode(Qt::ElideNone);
    tree_.header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tree_.header()->setStretchLastSection(false);
    tree_.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tree_.installEventFilter(this);
    tree_.viewport()->installEventFilter(this);
    // A node chosen by mouse or keyboard runs the node click, then the tree's click; a click on
    // the node already selected runs them again.
    auto clicked = [this](QTreeWidgetItem* node) {
        NodeClick(node);
        PopulateFileList();
    };
    connect(&tree_, &QTreeWidget::currentItemChanged, this, [this, clicked](QTreeWidgetItem* node) {
        Watch(node);
        if (node && !quiet_)
            clicked(node);
    });
    connect(&tree_, &QTreeWidget::itemClicked, this, [this, clicked](QTreeWidgetItem* node) {
        if (pressedOnCurrent_)
            clicked(node);
    });
    connect(&openFolders_, &QFileSystemWatcher::directoryChanged, this,
            [this](const QString& folder) {
                changes_.Post("folder " + folder.toStdString(),
                              [this, folder] { FolderChanged(folder); });
            });
    connect(&tree_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) {
        Watch(node);
        if (!IsDrive(node)) {
            node->setIcon(0, Picture("open"));
            node->setData(0, PictureRole, "open");
        }
        Expand(node);
    });
    connect(&tree_, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* node) {
        if (!IsDrive(node)) {
            node->setIcon(0, Picture("folder"));
            node->setData(0, PictureRole, "folder");
        }
    });
}

QIcon DriveTree::Picture(const QString& key)
{
    // The desktop's own icons where its theme has them, else the style's drive pictures; a RAM
    // disk and a drive of a kind that cannot be told have none in the style and always take
    // our own, so that every kind looks different, whatever the theme.
    const struct
    {
        const char* key;
        const char* theme;
        QStyle::StandardPixmap standard;
        const char* own;
    } pictures[] = {
        {"unknown", nullptr, QStyle::SP_CustomBase, ":/drives/unknown.png"},
        {"fixed", "drive-harddisk", QStyle::SP_DriveHDIcon, nullptr},
        {"ram", nullptr, QStyle::SP_CustomBase, ":/drives/ram.png"},
        {"remove", "drive-removable-media", QStyle::SP_DriveFDIcon, nullptr},
        {"cd", "drive-optical", QStyle::SP_DriveCDIcon, nullptr},
        {"remote", "network-server", QStyle::SP_DriveNetIcon, nullptr},
        {"folder", "folder", QStyle::SP_DirClosedIcon, nullptr},
        {"open", "folder-open", QStyle::SP_DirOpenIcon, nullptr},
    };
    // Looked up once each: a theme lookup tries every size and folder of the theme on the disk,
    // which for a folder of a thousand sub-folders took seconds.
    // Kept for the program's life, never destroyed after the application is.
    static auto& found = *new std::map<QString, QIcon>;
    if (const auto known = found.find(key); known != found.end())
        return known->second;
    for (const auto& p : pictures) {
        if (key != p.key)
            continue;
        const QIcon icon =
            p.own ? QIcon(p.own)
                  : QIcon::fromTheme(p.theme, QApplication::style()->standardIcon(p.standard));
        found.emplace(key, icon);
        return icon;
    }
    return {};
}

QString DriveTree::PictureKey(const QTreeWidgetItem* node)
{
    return node ? node->data(0, PictureRole).toString() : QString();
}

QString DriveTree::Key(const QTreeWidgetItem* node)
{
    return node ? node->data(0, KeyRole).toString() : QString();
}

std::string DriveTree::FullPath(const QTreeWidgetItem* node)
{
    std::string path;
    for (; node; node = node->parent())
        path = node->text(0).toStdString() + (path.empty() ? "" : "\\" + path);
    return path;
}

std::string DriveTree::FolderOf(const QTreeWidgetItem* node)
{
    if (!node)
        return {};
    if (!node->parent()) {
        if (const char letter = DriveLetter(node))
            return std::string(1, letter) + ":";
        return FolderPathOfNode(FullPath(node));
    }
    return FolderOf(node->parent()) + "\\" + node->data(0, DiskNameRole).toString().toStdString();
}

void DriveTree::ShowPathOnHover(QTreeWidgetItem* node) const
{
    // The folder as the disk spells it, and where it lies on this machine.
    const std::string host = HostFolderOf(node);
    node->setToolTip(0, QString::fromStdString(FolderOf(node)) +
                            (host.empty() ? QString() : "\n" + TextOfHostPath(host)));
}

std::string DriveTree::HostFolderOf(const QTreeWidgetItem* node) const
{
    if (!node)
        return {};
    if (!node->parent()) {
        const char letter = DriveLetter(node);
        return letter ? drives_.RootOf(letter).value_or(std::string()) : std::string();
    }
    const std::string parent = HostFolderOf(node->parent());
    return parent.empty() ? parent
                          : Platform::JoinHostPath(
                                parent, node->data(0, DiskNameRole).toString().toStdString());
}

void DriveTree::BuildDriveTree()
{
    const bool wasQuiet = std::exchange(quiet_, true);
    drives_.Refresh(); // the drives as they are now
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        // A drive that cannot be examined is passed over.
        (void)Platform::Attempt([&] {
            const Platform::DriveKind kind = drives_.KindOf(letter);
            if (!ShowsDrive(kind))
                return;
            const std::string text = DriveNodeText(letter, kind, drives_.LabelOf(letter));
            QTreeWidgetItem* node =
                AddNode(tree_, nullptr, QString::fromStdString(DriveNodeKey(letter)),
                        QString::fromStdString(text), QString(),
                        QString::fromStdString(DrivePictureKey(kind)));
            ShowPathOnHover(node);
            // Removable drives get their folders only when their node is clicked.
            if (kind != Platform::DriveKind::Removable)
                DisplayDir(text.substr(text.size() - 3, 2), node);
        });
    }
    quiet_ = wasQuiet;
}

void DriveTree::DisplayDir(const std::string& folder, QTreeWidgetItem* parent)
{
    if (ListsNoFolders(folder))
        return;
    const std::string hostFolder = HostFolderOf(parent);
    if (hostFolder.empty())
        return;
    // A folder that cannot be listed shows no sub-folders.
    const auto folders = SubFolders(hostFolder, files_);
    if (!folders)
        return;
    for (const auto& [text, diskName] : folders.Value())
        ShowPathOnHover(AddNode(tree_, parent, QString(), QString::fromStdString(text),
                                QString::fromStdString(diskName), "folder"));
}

void DriveTree::NodeClick(QTreeWidgetItem* node)
{
    if (!node)
        return;
    const Platform::StepRunner guarded =
        Errors::PolicyRunner(Errors::ReportVariant::BareWords, ui_);
    (void)guarded([this] { fileList_.Clear(); });
    if (!opening_)
        (void)guarded([this] { emit nodeClicked(); });
    if (IsDrive(node)) {
        // On a drive node failures are ignored from here on.
        if (node->childCount() > 0)
            return;
        const std::string text = node->text(0).toStdString();
        DisplayDir(text.substr(text.size() - 3, 2), node);
        const std::string folder = FolderOf(node);
        if (node->childCount() > 0)
            return;
        DisplayDir(folder, node);
        // Failures on a drive node are passed over: a drive without a disc lists nothing.
        (void)Platform::Attempt([&] { return fileList_.SetFolder(folder, HostFolderOf(node)); });
        return;
    }
    std::string folder;
    (void)guarded([&] { folder = FolderOf(node); });
    if (node->childCount() > 0)
        return;
    DisplayDir(folder, node);
    (void)guarded([&] { return fileList_.SetFolder(folder, HostFolderOf(node)); });
}

void DriveTree::Expand(QTreeWidgetItem* node)
{
    for (int i = 0; i < node->childCount(); ++i)
        NodeClick(node->child(i));
    NodeClick(node);
    const bool wasQuiet = std::exchange(quiet_, true);
    tree_.setCurrentItem(node);
    quiet_ = wasQuiet;
    if (!opening_) // the folder at the end of the way is listed, not each on the way
        PopulateFileList();
}

void DriveTree::Rebuild()
{
    const bool wasQuiet = std::exchange(quiet_, true);
    if (!openFolders_.directories().isEmpty())
        openFolders_.removePaths(openFolders_.directories());
    tree_.clear();
    BuildDriveTree();
    quiet_ = wasQuiet;
    // Back to where the user was, when that folder is still there.
    const std::string folder = fileList_.HostFolder();
    if (folder.empty())
        return;
    if (!Platform::Attempt([&] { return files_.ListFolder(folder); }))
        return;
    const std::string selected = fileList_.SelectedName();
    ShowFolder(folder);
    fileList_.SelectQuietly(selected);
}

void DriveTree::Watch(const QTreeWidgetItem* node)
{
    const std::string host = HostFolderOf(node);
    if (!host.empty() && !openFolders_.directories().contains(TextOfHostPath(host)))
        openFolders_.addPath(TextOfHostPath(host));
}

void DriveTree::FolderChanged(const QString& hostFolder)
{
    const std::string changed = HostPathOf(hostFolder);
    std::vector<QTreeWidgetItem*> open;
    for (QTreeWidgetItemIterator it(&tree_); *it; ++it)
        if (((*it)->isExpanded() || *it == tree_.currentItem()) && HostFolderOf(*it) == changed)
            open.push_back(*it);
    for (QTreeWidgetItem* node : open)
        ListFoldersAgain(node);
}

void DriveTree::ListFoldersAgain(QTreeWidgetItem* node)
{
    if (ListsNoFolders(FolderOf(node)))
        return;
    const auto listed = SubFolders(HostFolderOf(node), files_);
    if (!listed)
        return; // gone itself: its parent's folder tells
    const std::vector<std::pair<std::string, std::string>>& folders = listed.Value();
    const bool wasQuiet = std::exchange(quiet_, true);
    // Gone ones first (a current node among them leaves the list as it is, to refresh itself).
    for (int i = node->childCount() - 1; i >= 0; --i) {
        const std::string disk = node->child(i)->data(0, DiskNameRole).toString().toStdString();
        if (std::none_of(folders.begin(), folders.end(),
                         [&](const auto& folder) { return folder.second == disk; }))
            delete node->takeChild(i);
    }
    // New ones in their place among the others, which keep their order.
    for (int place = 0; place < int(folders.size()); ++place) {
        const auto& [text, disk] = folders[std::size_t(place)];
        if (ChildNamed(node, disk, false))
            continue;
        QTreeWidgetItem* child = AddNode(tree_, node, QString(), QString::fromStdString(text),
                                         QString::fromStdString(disk), "folder", place);
        ShowPathOnHover(child);
        DisplayDir(FolderOf(child), child);
    }
    quiet_ = wasQuiet;
}

void DriveTree::PopulateFileList()
{
    QTreeWidgetItem* node = tree_.currentItem();
    if (!node) {
        fileList_.Clear(); // no folder chosen yet: an empty list
        return;
    }
    fileList_.Populate(FolderOf(node), HostFolderOf(node));
}

bool DriveTree::ShowFolder(const std::string& hostFolder)
{
    // The drive whose root holds the folder; the one nearest to it where drives lie inside
    // others (a disk mounted below /).
    QTreeWidgetItem* node = nullptr;
    std::vector<std::string> names;
    for (int i = 0; i < tree_.topLevelItemCount(); ++i) {
        QTreeWidgetItem* drive = tree_.topLevelItem(i);
        const std::string root = HostFolderOf(drive);
        if (root.empty())
            continue;
        if (auto below = NamesBelow(root, hostFolder);
            below && (!node || below->size() < names.size())) {
            node = drive;
            names = std::move(*below);
        }
    }
    if (!node)
        return false;
    const bool wasOpening = std::exchange(opening_, true);
    bool reached = true;
    for (const std::string& name : names) {
        if (node->childCount() == 0)
            NodeClick(node);
        node->setExpanded(true); // lists the folders of each child, as a user's opening does
        QTreeWidgetItem* child = ChildNamed(node, name, true);
        if (!child) {
            reached = false; // a hidden folder, or one the tree cannot list
            break;
        }
        node = child;
    }
    const bool wasQuiet = std::exchange(quiet_, true);
    tree_.setCurrentItem(node);
    quiet_ = wasQuiet;
    NodeClick(node);
    opening_ = wasOpening;
    PopulateFileList();
    tree_.scrollToItem(node);
    return reached;
}

bool DriveTree::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tree_.viewport() && event->type() == QEvent::MouseButtonPress) {
        const QTreeWidgetItem* under =
            tree_.itemAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        pressedOnCurrent_ = under && under == tree_.currentItem();
    }
    if (watched == &tree_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F5) {
        Rebuild(); // whatever the shift state
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Browser

/*
 * Keeps the current folder with its picture names and fills a Qt list with those whose headers
 * pass the filter. SetFolder reads the names, Populate turns them into entries, and PathOf later
 * joins an entry's name to the kept host folder, so the entries on show and that folder belong
 * together. Pictures arrive later by signal and find their entry through its host path in a table
 * of raw entry pointers, which must be emptied before the entries are deleted. A change on the
 * disk goes through a timer and the outside-changes queue to Refresh, which runs Populate again
 * with the list's signals blocked.
 */
#include "browser/file_list.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <utility>

#include "browser/host_text.h"

#include "browser/rules/tree_rules.h"
#include "platform/host_path.h"
#include "platform/step_runner.h"

namespace Browser {

namespace {
// The entry's data: the name as the disk spells it, whatever its text can show.
constexpr int DiskNameRole = Qt::UserRole;
} // namespace

FileList::FileList(QListWidget& list, Platform::FileSystem& files, OutsideChanges& changes)
    : list_(list), files_(files), changes_(changes)
{
    // A file is chosen when the selected entry changes, by the mouse or the arrow keys; a row
    // that is only current (the focus arriving by Tab) is not chosen.
    connect(&list_, &QListWidget::itemSelectionChanged, this, [this] {
        // Losing the selection raises this signal too, and then no file is chosen.
        if (!list_.selectedItems().isEmpty())
            emit fileClicked();
    });
    // Each change starts the 150 ms afresh: changes at 0, 100 and 200 ms give one refresh, posted
    // at about 350 ms.
    changed_.setSingleShot(true);
    changed_.setInterval(150);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, &changed_,
            qOverload<>(&QTimer::start));
    connect(&changed_, &QTimer::timeout, this,
            [this] { changes_.Post("file list", [this] { Refresh(); }); });
}

Platform::Result<void> FileList::SetFolder(const std::string& folder, const std::string& hostFolder)
{
    // Read before any other member is touched, so a failure leaves the old folder, names, pictures
    // and watch together.
    names_ = TRY(BitmapNames(hostFolder, files_));
    folder_ = folder;
    // Compared before hostFolder_ is overwritten below. Refresh passes the members themselves, so
    // here they are equal, and the watch and the pictures stay.
    if (hostFolder != hostFolder_) {
        pictures_.clear(); // the pictures of the folder listed, no other
        // Only File1's folder is watched.
        if (!watcher_.directories().isEmpty())
            watcher_.removePaths(watcher_.directories());
        watcher_.addPath(TextOfHostPath(hostFolder));
    }
    hostFolder_ = hostFolder;
    justListed_ = true;
    return {};
}

void FileList::Populate(const std::string& folder, const std::string& hostFolder)
{
    Clear();
    // A node click has just listed this folder: once is enough.
    const bool listed =
        std::exchange(justListed_, false) && folder == folder_ && hostFolder == hostFolder_;
    // A folder that cannot be read: File1 keeps its names; read under the new folder they find
    // nothing.
    if (listed || SetFolder(folder, hostFolder))
        justListed_ = false;
    // One probe of the whole folder, which finds the folder on the disk once.
    const auto headers = Image::ReadBitmapHeaders(hostFolder, names_, files_);
    for (std::size_t i = 0; i < names_.size(); ++i) {
        // With no filter set, nothing is listed.
        if (!filter_ || !filter_(headers[i]))
            continue;
        auto* entry = new QListWidgetItem(QString::fromStdString(names_[i]));
        // Must be set before NoteThumbnail, which builds the entry's path from it.
        entry->setData(DiskNameRole, QByteArray::fromStdString(names_[i]));
        if (thumbnails_) // before it is listed: no change for the view to follow
            NoteThumbnail(*entry);
        list_.addItem(entry);
    }
    // The exchange leaves wanted_ empty, so the next fill asks only for its own files.
    if (thumbnails_)
        thumbnails_->Request(std::exchange(wanted_, {}));
}

void FileList::NoteThumbnail(QListWidgetItem& entry)
{
    const std::string path = PathOf(entry);
    const QString text = TextOfHostPath(path);
    const auto known = pictures_.constFind(text);
    entry.setIcon(known != pictures_.constEnd() ? *known : blank_);
    if (known == pictures_.constEnd()) {
        wanted_.push_back(path);
        waiting_.insert(text, &entry);
    }
}

void FileList::SetThumbnails(bool on)
{
    if (on == ShowsThumbnails())
        return;
    if (on) {
        thumbnails_ = std::make_unique<Thumbnails>(files_);
        connect(thumbnails_.get(), &Thumbnails::ready, this,
                [this](const QString& path, const QImage& picture) {
                    const QIcon icon =
                        picture.isNull() ? blank_ : QIcon(QPixmap::fromImage(picture));
                    // A file that gave no picture is kept as blank, which counts as known, so it
                    // is not asked for again until the cache is emptied.
                    pictures_.insert(path, icon);
                    // Null when the entry has gone since it was asked for; then only the cache
                    // gains the picture.
                    if (QListWidgetItem* entry = waiting_.take(path))
                        entry->setIcon(icon);
                });
        QPixmap room(Thumbnails::Side, Thumbnails::Side);
        room.fill(Qt::transparent);
        blank_ = QIcon(room);
        list_.setIconSize(QSize(Thumbnails::Side, Thumbnails::Side));
        RequestThumbnails();
    } else {
        thumbnails_.reset();
        pictures_.clear();
        list_.setIconSize(QSize());
        for (int row = 0; row < list_.count(); ++row)
            list_.item(row)->setIcon(QIcon());
    }
}

void FileList::RequestThumbnails()
{
    // Switching the pictures off leaves old entries noted here.
    waiting_.clear();
    for (int row = 0; row < list_.count(); ++row)
        NoteThumbnail(*list_.item(row));
    thumbnails_->Request(std::exchange(wanted_, {}));
}

void FileList::WaitForThumbnails() const
{
    if (!thumbnails_)
        return;
    // Waiting alone is not enough: what was posted to the object meanwhile is delivered here,
    // without a return to the event loop.
    thumbnails_->Wait();
    QCoreApplication::sendPostedEvents(thumbnails_.get());
}

void FileList::Clear()
{
    waiting_.clear(); // their entries go
    list_.clear();
}

QListWidgetItem* FileList::ChosenEntry() const
{
    // Ctrl with a click can deselect an entry and still leave it current; another selected entry
    // is then taken.
    QListWidgetItem* current = list_.currentItem();
    if (current && current->isSelected())
        return current;
    const QList<QListWidgetItem*> selected = list_.selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

std::string FileList::PathOf(const QListWidgetItem& entry) const
{
    return Platform::JoinHostPath(hostFolder_,
                                  entry.data(DiskNameRole).toByteArray().toStdString());
}

std::string FileList::SelectedPath() const
{
    const QListWidgetItem* entry = ChosenEntry();
    return entry ? PathOf(*entry) : std::string();
}

void FileList::SetSeveral(bool several)
{
    list_.setSelectionMode(several ? QAbstractItemView::ExtendedSelection
                                   : QAbstractItemView::SingleSelection);
}

std::vector<std::string> FileList::SelectedPaths() const
{
    std::vector<std::string> paths;
    for (int row = 0; row < list_.count(); ++row)
        if (list_.item(row)->isSelected())
            paths.push_back(PathOf(*list_.item(row)));
    return paths;
}

QListWidgetItem* FileList::EntryOf(const std::string& name) const
{
    // Compared byte by byte: "a.bmp" does not find "A.BMP".
    const QByteArray wanted = QByteArray::fromStdString(name);
    for (int row = 0; row < list_.count(); ++row)
        if (list_.item(row)->data(DiskNameRole).toByteArray() == wanted)
            return list_.item(row);
    return nullptr;
}

bool FileList::Select(const std::string& name)
{
    QListWidgetItem* entry = EntryOf(name);
    if (!entry)
        return false;
    // An entry that is already the only one selected changes nothing, so fileClicked is not sent
    // again.
    list_.setCurrentItem(entry, QItemSelectionModel::ClearAndSelect);
    list_.scrollToItem(entry);
    return true;
}

std::string FileList::SelectedName() const
{
    const QListWidgetItem* entry = ChosenEntry();
    return entry ? entry->data(DiskNameRole).toByteArray().toStdString() : std::string();
}

void FileList::SelectQuietly(const std::string& name)
{
    const QSignalBlocker quiet(list_);
    if (QListWidgetItem* entry = EntryOf(name))
        list_.setCurrentItem(entry, QItemSelectionModel::ClearAndSelect);
    list_.viewport()->update();
}

void FileList::Refresh()
{
    // This listing covers any change still waiting for the timer.
    changed_.stop();
    if (hostFolder_.empty())
        return;
    pictures_.clear(); // files of the folder changed: their pictures are read again
    // Name and scroll position are taken now, since Populate deletes the entries.
    const std::string selected = SelectedName();
    const int top = list_.verticalScrollBar()->value();
    {
        const QSignalBlocker quiet(list_);
        // Otherwise Populate could take the names for fresh and not read the disk.
        justListed_ = false;
        Populate(folder_, hostFolder_);
    }
    SelectQuietly(selected);
    // Comes last, as selecting an entry may scroll the list to it.
    list_.verticalScrollBar()->setValue(top);
}

} // namespace Browser

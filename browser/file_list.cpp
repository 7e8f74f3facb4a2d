#include "browser/file_list.h"

#include <QScrollBar>
#include <algorithm>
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
        if (!list_.selectedItems().isEmpty())
            emit fileClicked();
    });
    changed_.setSingleShot(true);
    changed_.setInterval(150);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, &changed_,
            qOverload<>(&QTimer::start));
    connect(&changed_, &QTimer::timeout, this,
            [this] { changes_.Post("file list", [this] { Refresh(); }); });
    inSight_.setSingleShot(true);
    inSight_.setInterval(0);
    connect(&inSight_, &QTimer::timeout, this, &FileList::AskForRowsInSight);
    // A scroll, or rows laid out anew, may bring other rows into sight.
    const auto moved = [this] {
        if (thumbnails_)
            inSight_.start();
    };
    connect(list_.verticalScrollBar(), &QScrollBar::valueChanged, this, moved);
    connect(list_.verticalScrollBar(), &QScrollBar::rangeChanged, this, moved);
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
    // A folder listed afresh has no picture known: its rows need no look in the cache.
    const bool known = !pictures_.isEmpty();
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (!filter_ || !filter_(headers[i]))
            continue;
        auto* entry = new QListWidgetItem(QString::fromStdString(names_[i]));
        entry->setData(DiskNameRole, QByteArray::fromStdString(names_[i]));
        if (thumbnails_) // before it is listed: no change for the view to follow
            entry->setIcon(known ? PictureOf(*entry) : blank_);
        list_.addItem(entry);
        headers_.push_back(headers[i]);
    }
    // Once the events in hand are done, the list laid out: which rows are in sight is known
    // then, and the window's thread has shown the names first.
    if (thumbnails_)
        inSight_.start();
}

QIcon FileList::PictureOf(const QListWidgetItem& entry) const
{
    return pictures_.value(TextOfHostPath(PathOf(entry)), blank_);
}

std::pair<int, int> FileList::RowsInSight() const
{
    const int last = list_.count() - 1;
    const QRect area = list_.viewport()->rect();
    if (list_.isVisible()) {
        const QModelIndex top = list_.indexAt(area.topLeft());
        const QModelIndex bottom = list_.indexAt(area.bottomLeft());
        return {top.isValid() ? top.row() : 0, bottom.isValid() ? bottom.row() : last};
    }
    // A hidden list is not laid out, and laying it out would measure every row for nothing:
    // when shown, it shows its first rows, as many as its height holds.
    const int height = std::max(1, list_.sizeHintForRow(0));
    return {0, std::min(last, area.height() / height)};
}

void FileList::AskForRowsInSight()
{
    inSight_.stop();
    if (!thumbnails_ || list_.count() == 0)
        return;
    const auto [top, bottom] = RowsInSight();
    const int page = bottom - top + 1;
    std::vector<int> rows;
    for (int row = top; row <= std::min(bottom + page, list_.count() - 1); ++row)
        rows.push_back(row);
    for (int row = top - 1; row >= std::max(0, top - page); --row)
        rows.push_back(row);
    std::vector<Thumbnails::Job> jobs;
    for (const int row : rows) {
        QListWidgetItem* entry = list_.item(row);
        const std::string path = PathOf(*entry);
        const QString text = TextOfHostPath(path);
        if (pictures_.contains(text) || std::size_t(row) >= headers_.size())
            continue;
        waiting_.insert(text, entry);
        jobs.push_back({path, headers_[std::size_t(row)]});
    }
    thumbnails_->Request(std::move(jobs));
}

void FileList::TakePictures(const std::vector<FilePicture>& pictures)
{
    for (const FilePicture& read : pictures) {
        const QIcon icon = read.Picture.isNull() ? blank_ : QIcon(QPixmap::fromImage(read.Picture));
        pictures_.insert(read.Path, icon);
        if (QListWidgetItem* entry = waiting_.take(read.Path))
            entry->setIcon(icon);
    }
}

void FileList::SetThumbnails(bool on)
{
    if (on == ShowsThumbnails())
        return;
    if (on) {
        thumbnails_ = std::make_unique<Thumbnails>(files_);
        connect(thumbnails_.get(), &Thumbnails::ready, this, &FileList::TakePictures);
        QPixmap room(Thumbnails::Side, Thumbnails::Side);
        room.fill(Qt::transparent);
        blank_ = QIcon(room);
        list_.setIconSize(QSize(Thumbnails::Side, Thumbnails::Side));
        for (int row = 0; row < list_.count(); ++row)
            list_.item(row)->setIcon(blank_);
        inSight_.start();
    } else {
        thumbnails_.reset();
        inSight_.stop();
        pictures_.clear();
        waiting_.clear();
        list_.setIconSize(QSize());
        for (int row = 0; row < list_.count(); ++row)
            list_.item(row)->setIcon(QIcon());
    }
}

void FileList::WaitForThumbnails()
{
    if (!thumbnails_)
        return;
    if (inSight_.isActive())
        AskForRowsInSight();
    thumbnails_->Wait();
}

void FileList::Clear()
{
    waiting_.clear(); // their entries go
    headers_.clear();
    if (thumbnails_)
        thumbnails_->Forget(); // what is on its way may be of files changed since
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

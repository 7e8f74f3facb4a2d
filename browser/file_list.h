#pragma once

#include <QFileSystemWatcher>
#include <QHash>
#include <QIcon>
#include <QListWidget>
#include <QObject>
#include <QTimer>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "browser/outside_changes.h"
#include "browser/thumbnails.h"
#include "image/bitmap_header.h"
#include "platform/file_system.h"
#include "platform/result.h"

namespace Browser {

// The file list: the hidden File1 (its folder and the "*.bmp" and "*.png" names in it, the one
// place the current folder is kept) and the visible list lstFiles, which shows the names whose
// headers pass the filter the window sets for its selected tab.
class FileList : public QObject
{
    Q_OBJECT

public:
    // Which files the visible list shows, by their headers; asked afresh for every file.
    using Filter = std::function<bool(const Image::BitmapHeaderInfo&)>;

    // `list` and `files` must outlive this object.
    FileList(QListWidget& list, Platform::FileSystem& files, OutsideChanges& changes);

    void SetFilter(Filter filter) { filter_ = std::move(filter); }

    // File1's folder: its program path (C:\Games, empty until a folder was listed) and where it
    // lies on this machine.
    const std::string& Folder() const { return folder_; }
    const std::string& HostFolder() const { return hostFolder_; }
    const std::vector<std::string>& Names() const { return names_; }

    // Lists the "*.bmp" and "*.png" names of `folder` into File1. Fails with the disk's failure
    // when the folder cannot be read, and File1 then keeps its folder and names.
    Platform::Result<void> SetFolder(const std::string& folder, const std::string& hostFolder);

    // Fills the visible list for `folder` (Populate_List1): File1 is set to it (a folder that
    // cannot be read leaves File1's names, which then find nothing there; a folder SetFolder has
    // just listed is not listed again), then every name whose header passes the filter is
    // listed, in File1's order. Each header is read once.
    void Populate(const std::string& folder, const std::string& hostFolder);

    // Empties the visible list.
    void Clear();

    // Each entry with its file's picture beside its name, read after the list is filled; or the
    // names alone (the list's first way). Only the rows in sight and a page on either side are
    // read, the rows a scroll brings into sight as it does.
    void SetThumbnails(bool on);
    bool ShowsThumbnails() const { return thumbnails_ != nullptr; }
    // Asks for the pictures of the rows in sight now, not after the events in hand, and waits
    // until every picture asked for has come in (tests and benchmarks).
    void WaitForThumbnails();

    // Lists File1's folder again as it now is, the selected file kept selected (and not chosen
    // again). The list does so by itself, shortly after files in its folder are written, renamed
    // or removed, by this program or another.
    void Refresh();

    // The selected entry's name as the disk spells it; empty when none is selected.
    std::string SelectedName() const;
    // Selects the entry of `name`, if listed, without choosing the file.
    void SelectQuietly(const std::string& name);

    // Selects the entry of the file `name` (as the disk spells it), as a click on it does, so
    // the file is chosen. False when the list does not show it.
    bool Select(const std::string& name);

    // How many entries the visible list shows.
    int VisibleCount() const { return list_.count(); }

    // The host path of the selected entry, built from File1's folder and the name as the disk
    // spells it; empty when no entry is selected. Of several selected, the one clicked last.
    std::string SelectedPath() const;

    // Whether Ctrl and Shift with a click select several entries; one at a time otherwise.
    void SetSeveral(bool several);
    // The host paths of every selected entry, in the list's order.
    std::vector<std::string> SelectedPaths() const;
    // The host path of an entry of the list, built as SelectedPath builds it.
    std::string PathOf(const QListWidgetItem& entry) const;

signals:
    // The selected entry changed, by the mouse or the arrow keys (never for a row that is only
    // current, as the focus arriving by Tab leaves one).
    void fileClicked();

private:
    // The entry of the file `name` (as the disk spells it), or none.
    QListWidgetItem* EntryOf(const std::string& name) const;
    // The selected entry clicked last, or none.
    QListWidgetItem* ChosenEntry() const;

    // Asks for the pictures of the rows in sight and a page on either side that the cache does
    // not hold, those in sight first.
    void AskForRowsInSight();
    // The first and last rows the list shows.
    std::pair<int, int> RowsInSight() const;
    // The picture known for `entry`, or the room of one still to come.
    QIcon PictureOf(const QListWidgetItem& entry) const;
    // Puts pictures read in the cache and on the entries that wait for them.
    void TakePictures(const std::vector<FilePicture>& pictures);

    QListWidget& list_;
    std::unique_ptr<Thumbnails> thumbnails_;
    QHash<QString, QIcon> pictures_;               // by host path; emptied when the folder changes
    QIcon blank_;                                  // the room of a picture still to come
    QHash<QString, QListWidgetItem*> waiting_;     // the entries whose pictures were asked for
    std::vector<Image::BitmapHeaderInfo> headers_; // each row's, as the probe read it
    QTimer inSight_; // one request for the rows in sight once a fill or a scroll is done
    Platform::FileSystem& files_;
    OutsideChanges& changes_; // the watcher's news waits for boxes to end
    Filter filter_;
    std::string folder_;
    std::string hostFolder_;
    std::vector<std::string> names_;
    bool justListed_ = false; // SetFolder ran since the last Populate
    QFileSystemWatcher watcher_;
    QTimer changed_; // one refresh for a burst of changes, as a rip's 132 files make
};

} // namespace Browser

#include "browser/followed_file.h"

#include <QFileInfo>
#include <cstdint>

#include "browser/host_text.h"
#include "browser/outside_changes.h"

namespace Browser {

namespace {

// Long enough for a paint program's save, in a few writes, to be over.
constexpr int SettleMilliseconds = 150;

} // namespace

FollowedFile::FollowedFile(OutsideChanges& changes, std::function<void()> changed,
                           std::function<void()> gone)
    : changes_(changes), changed_(std::move(changed)), gone_(std::move(gone))
{
    settle_.setSingleShot(true);
    settle_.setInterval(SettleMilliseconds);
    connect(&settle_, &QTimer::timeout, this, &FollowedFile::Settle);
    // The file itself for a save in place; its folder for a replacement by rename, after which
    // the file's own watch has ended.
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &FollowedFile::Noticed);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &FollowedFile::Noticed);
}

FollowedFile::~FollowedFile()
{
    *alive_ = false;
}

void FollowedFile::Follow(const std::string& hostPath)
{
    // A view that reads its file again goes on following it as it was.
    if (hostPath == path_)
        return;
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    settle_.stop();
    path_ = hostPath;
    if (path_.empty())
        return;
    const QString path = TextOfHostPath(path_);
    watcher_.addPath(path);
    watcher_.addPath(QFileInfo(path).absolutePath());
    stamp_ = Stamp();
}

void FollowedFile::Noticed()
{
    if (!path_.empty())
        settle_.start();
}

QString FollowedFile::Stamp() const
{
    const QFileInfo info(TextOfHostPath(path_));
    if (!info.exists())
        return {};
    return QString::number(info.size()) + "/" +
           QString::number(info.lastModified().toMSecsSinceEpoch()) + "/" +
           QString::number(info.fileTime(QFileDevice::FileMetadataChangeTime).toMSecsSinceEpoch());
}

void FollowedFile::Settle()
{
    const QString now = Stamp();
    // The folder changes for every file in it: only the followed file's own change counts.
    if (now == stamp_)
        return;
    stamp_ = now;
    const QString path = TextOfHostPath(path_);
    // A file replaced by a rename is a new file: followed afresh.
    if (!watcher_.files().contains(path) && QFileInfo::exists(path))
        watcher_.addPath(path);
    const bool gone = now.isEmpty();
    // Keyed by this follower: another one of the same file has news of its own.
    const std::string key =
        "followed " + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + " " + path_;
    changes_.Post(key, [this, alive = alive_, gone, followed = path_] {
        // While the news waited, the follower may have gone, or the view gone on to another
        // file.
        if (!*alive || path_ != followed)
            return;
        if (gone) {
            Follow({});
            gone_();
        } else {
            changed_();
        }
    });
}

} // namespace Browser

#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

namespace Browser {

class OutsideChanges;

// One file a view shows, followed on disk: saved again by a paint program or replaced by a
// rename, the view is told to read it again; gone, it is told so and the file is followed no
// more. News waits for a command to end (OutsideChanges), and a burst of writes is told once, a
// moment after the last; news of a file the view has left by then is dropped.
class FollowedFile : public QObject
{
public:
    FollowedFile(OutsideChanges& changes, std::function<void()> changed,
                 std::function<void()> gone);
    ~FollowedFile() override;

    // Follows `hostPath` from now on; an empty path follows nothing, and the path followed
    // already goes on as it is.
    void Follow(const std::string& hostPath);
    const std::string& Followed() const { return path_; }

private:
    void Noticed();
    void Settle();
    // The file's size and times as they stand; empty when it is not there.
    QString Stamp() const;

    OutsideChanges& changes_;
    std::function<void()> changed_;
    std::function<void()> gone_;
    std::string path_;
    QString stamp_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
    // Cleared as this goes: news that waited behind a box finds it gone and is dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace Browser

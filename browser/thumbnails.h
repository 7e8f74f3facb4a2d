#pragma once

#include <QImage>
#include <QObject>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace Browser {

// Small pictures of listed files, read off the window's thread: a folder of thousands lists at
// once, the pictures coming in after. Only one request runs: a new one drops what is left of
// the one before.
class Thumbnails : public QObject
{
    Q_OBJECT

public:
    // The picture's square cell: a tile at a third of its size fills its width. Every picture
    // fits it whole, centred, so a tall tileset is whole too and the names beside line up.
    static constexpr int Side = 32;
    // Pictures holding more bytes than this get none: reading them would take the disk for long.
    static constexpr std::uint64_t MaxPictureBytes = std::uint64_t{16} << 20;

    // `files` must outlive this object and take reads from another thread.
    explicit Thumbnails(Platform::FileSystem& files);
    ~Thumbnails() override;

    // Reads the pictures of `paths` (host paths) in order; each comes through `ready`.
    void Request(std::vector<std::string> paths);
    // Waits for the request in hand to end (tests and benchmarks).
    void Wait() const { pool_.waitForDone(); }

signals:
    // The picture of `path`, scaled to fit the box; a null image when it cannot be read.
    void ready(const QString& path, const QImage& picture);

private:
    Platform::FileSystem& files_;
    mutable QThreadPool pool_;
    std::shared_ptr<std::atomic<int>> generation_ = std::make_shared<std::atomic<int>>(0);
};

// The picture of the file at `path` in the thumbnails' box, at its proportions; a null image for
// a file that is no picture the reader takes, or one too large.
QImage ThumbnailOf(const std::string& path, Platform::FileSystem& files);

} // namespace Browser

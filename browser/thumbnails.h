#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <memory>
#include <string>
#include <vector>

#include "image/bitmap_header.h"
#include "platform/file_system.h"

namespace Browser {

// A listed file's picture as read, for the window's thread to take.
struct FilePicture
{
    QString Path; // its host path
    QImage Picture;
};

// Small pictures of listed files, read off the window's thread: a folder of thousands lists at
// once, the pictures coming in after. Only one request is in hand: a new one takes the place
// of what is left of the one before.
class Thumbnails : public QObject
{
    Q_OBJECT

public:
    // The picture's square cell: a tile at a third of its size fills its width. Every picture
    // fits it whole, centred, so a tall tileset is whole too and the names beside line up.
    static constexpr int Side = 32;
    // Pictures holding more bytes than this get none: reading them would take the disk for long.
    static constexpr std::uint64_t MaxPictureBytes = std::uint64_t{16} << 20;

    // A file to read, with the header the list's probe found in it.
    struct Job
    {
        std::string Path;
        Image::BitmapHeaderInfo Header;
    };

    // `files` must outlive this object and take reads from another thread.
    explicit Thumbnails(Platform::FileSystem& files);
    ~Thumbnails() override;

    // Reads the pictures of `jobs` in order, in place of those of the request before that are
    // still to be read; a file read or being read is not read again. They come through `ready`.
    void Request(std::vector<Job> jobs);
    // Drops every picture asked for and not yet given: the files may have changed since.
    void Forget();
    // Waits for the request in hand to end and gives what was read (tests and benchmarks).
    void Wait();

signals:
    // Pictures read since the last, each scaled to fit the cell; a null image for a file that
    // cannot be read. Several at a time when the window's thread was busy as they came.
    void ready(const std::vector<Browser::FilePicture>& pictures);

private:
    struct Shared;

    // The reading thread's loop: a job at a time until none is left.
    void Work();
    // On the window's thread: hands over what was read.
    void Deliver();

    Platform::FileSystem& files_;
    std::unique_ptr<Shared> shared_;
    QThreadPool pool_;
};

// The picture of the file at `path` in the thumbnails' cell, at its proportions; a null image for
// a file that is no picture the reader takes, or one too large. `header` is the file's, as a
// probe read it: the size is told without reading it again.
QImage ThumbnailOf(const std::string& path, const Image::BitmapHeaderInfo& header,
                   Platform::FileSystem& files);
// The same, its header read first.
QImage ThumbnailOf(const std::string& path, Platform::FileSystem& files);

} // namespace Browser

#include "browser/thumbnails.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <exception>
#include <mutex>

#include "browser/host_text.h"
#include "image/bmp_file.h"

namespace Browser {

QImage ThumbnailOf(const std::string& path, const Image::BitmapHeaderInfo& header,
                   Platform::FileSystem& files)
{
    const std::uint64_t bytes = std::uint64_t(std::abs(std::int64_t{header.Width})) *
                                std::uint64_t(std::abs(std::int64_t{header.Height})) * 3;
    if (header.Width == 0 || header.Height == 0 || bytes > Thumbnails::MaxPictureBytes)
        return {};
    Image::ImageData picture;
    try {
        if (!Image::ReadBitmap(path, picture, files, Platform::RunStraight))
            return {};
    } catch (const std::exception&) {
        return {}; // gone, unreadable or damaged: the list shows the name alone
    }
    QImage image;
    if (picture.BitCount == 8) {
        image = QImage(picture.Pixels.data(), picture.Width, picture.Height,
                       int(Image::RowStride(picture, 8)), QImage::Format_Indexed8);
        QList<QRgb> colours;
        for (const Image::PaletteEntry& entry : picture.Palette)
            colours.append(qRgb(entry.rgbRed, entry.rgbGreen, entry.rgbBlue));
        image.setColorTable(colours);
    } else if (picture.BitCount == 24) {
        image = QImage(picture.Pixels.data(), picture.Width, picture.Height,
                       int(Image::RowStride(picture, 24)), QImage::Format_BGR888);
    } else {
        return {};
    }
    // Smooth: a third of a tile keeps its look better blended than sampled.
    const QImage fitted = image.scaled(Thumbnails::Side, Thumbnails::Side, Qt::KeepAspectRatio,
                                       Qt::SmoothTransformation);
    QImage cell(Thumbnails::Side, Thumbnails::Side, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::transparent);
    QPainter painter(&cell);
    painter.drawImage((Thumbnails::Side - fitted.width()) / 2,
                      (Thumbnails::Side - fitted.height()) / 2, fitted);
    return cell;
}

QImage ThumbnailOf(const std::string& path, Platform::FileSystem& files)
{
    return ThumbnailOf(path, Image::ReadBitmapHeader(path, files), files);
}

// What the reading thread and the window's thread hand each other, under `lock`.
struct Thumbnails::Shared
{
    std::mutex lock;
    std::deque<Job> queue;         // still to read
    std::string reading;           // the file being read; empty when none is
    std::vector<FilePicture> done; // read, for the window's thread to take
    unsigned forgotten = 0;        // Forget's count: what was read before it is dropped
    bool working = false;          // a loop runs on the pool
};

Thumbnails::Thumbnails(Platform::FileSystem& files)
    : files_(files), shared_(std::make_unique<Shared>())
{
    pool_.setMaxThreadCount(1);
    // The pictures wait for the window and for every other program: of Qt's priorities below
    // the normal one, Idle is the one Linux takes for a thread.
    pool_.setThreadPriority(QThread::IdlePriority);
}

Thumbnails::~Thumbnails()
{
    Forget();
    pool_.waitForDone();
}

void Thumbnails::Request(std::vector<Job> jobs)
{
    std::vector<QString> texts;
    texts.reserve(jobs.size());
    for (const Job& job : jobs)
        texts.push_back(TextOfHostPath(job.Path));
    const std::lock_guard hold(shared_->lock);
    shared_->queue.clear();
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const bool inHand =
            jobs[i].Path == shared_->reading ||
            std::any_of(shared_->done.begin(), shared_->done.end(),
                        [&](const FilePicture& read) { return read.Path == texts[i]; });
        if (!inHand)
            shared_->queue.push_back(std::move(jobs[i]));
    }
    if (!shared_->working && !shared_->queue.empty()) {
        shared_->working = true;
        pool_.start([this] { Work(); });
    }
}

void Thumbnails::Forget()
{
    const std::lock_guard hold(shared_->lock);
    ++shared_->forgotten;
    shared_->queue.clear();
    shared_->reading.clear();
    shared_->done.clear();
}

void Thumbnails::Wait()
{
    pool_.waitForDone();
    Deliver();
}

void Thumbnails::Work()
{
    for (;;) {
        Job job;
        unsigned forgotten = 0;
        {
            const std::lock_guard hold(shared_->lock);
            if (shared_->queue.empty()) {
                shared_->working = false;
                return;
            }
            job = std::move(shared_->queue.front());
            shared_->queue.pop_front();
            shared_->reading = job.Path;
            forgotten = shared_->forgotten;
        }
        FilePicture read{TextOfHostPath(job.Path), ThumbnailOf(job.Path, job.Header, files_)};
        bool first = false;
        {
            const std::lock_guard hold(shared_->lock);
            if (forgotten != shared_->forgotten)
                continue;
            shared_->reading.clear();
            first = shared_->done.empty();
            shared_->done.push_back(std::move(read));
        }
        // One call on the window's thread takes all that come in before it runs.
        if (first)
            QMetaObject::invokeMethod(this, &Thumbnails::Deliver, Qt::QueuedConnection);
    }
}

void Thumbnails::Deliver()
{
    std::vector<FilePicture> pictures;
    {
        const std::lock_guard hold(shared_->lock);
        pictures.swap(shared_->done);
    }
    if (!pictures.empty())
        emit ready(pictures);
}

} // namespace Browser

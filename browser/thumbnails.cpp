/*
 * Reads bitmaps on a single background thread, shrinks each into a square cell and delivers it as
 * a signal on this object's own thread. A shared generation number ties it together: each request
 * raises it, and work or deliveries carrying an older number are dropped. The destructor raises it
 * too, then waits, because the running job uses this object and its file system.
 */
#include "browser/thumbnails.h"

#include <QPainter>
#include <cstdlib>
#include <exception>

#include "browser/host_text.h"
#include "image/bitmap_header.h"
#include "image/bmp_file.h"

namespace Browser {

QImage ThumbnailOf(const std::string& path, Platform::FileSystem& files)
{
    const Image::BitmapHeaderInfo header = Image::ReadBitmapHeader(path, files);
    // Widened to 64 bits before abs and the product, so neither can overflow; sizes may be
    // negative. Three bytes a pixel are counted even for 8-bit pictures: 2048 by 2048 passes at 12
    // MiB, 4096 by 2048 is refused at 24 MiB.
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
        // QImage only wraps these pixels, so the picture must outlive it. The cell returned at the
        // end has pixels of its own.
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
    // A picture of 64 by 128 is fitted to 16 by 32 and drawn at left 8, top 0.
    painter.drawImage((Thumbnails::Side - fitted.width()) / 2,
                      (Thumbnails::Side - fitted.height()) / 2, fitted);
    return cell;
}

Thumbnails::Thumbnails(Platform::FileSystem& files) : files_(files)
{
    // One thread, so a new request starts only after the old job has noticed the change and
    // returned.
    pool_.setMaxThreadCount(1);
}

Thumbnails::~Thumbnails()
{
    ++*generation_;
    pool_.waitForDone();
}

void Thumbnails::Request(std::vector<std::string> paths)
{
    const int mine = ++*generation_;
    // The job holds its own share of the counter and its own copy of the paths, so the caller's
    // list may go at once.
    pool_.start([this, mine, generation = generation_, paths = std::move(paths)] {
        for (const std::string& path : paths) {
            if (*generation != mine)
                return; // a newer request, or the list is going
            QImage picture = ThumbnailOf(path, files_);
            QMetaObject::invokeMethod(
                this,
                [this, mine, generation, path = TextOfHostPath(path),
                 picture = std::move(picture)] {
                    // Checked again on delivery: a newer request may have come while this call was
                    // waiting in the event queue.
                    if (*generation == mine)
                        emit ready(path, picture);
                },
                Qt::QueuedConnection);
        }
    });
}

} // namespace Browser

#include "app/viewer_drawing.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "image/image_data.h"

namespace {

// The picture in the screen's own pixels, so a high-density screen shows its detail and the
// label has nothing left to rescale. At every size each screen pixel is one of the picture's, by
// the nearest pixel: a tileset's colours are never blended into ones its palette lacks.
QPixmap ViewerPixmap(const QImage& picture, QSize size, qreal ratio)
{
    const QSize device(int(std::lround(size.width() * ratio)),
                       int(std::lround(size.height() * ratio)));
    QPixmap pixmap =
        QPixmap::fromImage(device == picture.size() ? picture
                                                    : picture.scaled(device, Qt::IgnoreAspectRatio,
                                                                     Qt::FastTransformation));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace

QPixmap DrawTileset(const QImage& shown, const QImage& reduced, QSize size, qreal ratio,
                    const TilesetMarks& marks)
{
    // A picture reduced for fitting serves every drawing no larger than it.
    const bool small = !reduced.isNull() && size.width() * ratio <= reduced.width() &&
                       size.height() * ratio <= reduced.height();
    QPixmap pixmap = ViewerPixmap(small ? reduced : shown, size, ratio);
    const int tileColumns = shown.width() / Image::TileWidth;
    const int tileRows = shown.height() / Image::TileHeight;
    if (!marks.Differing.empty() && tileRows > 0 && tileColumns > 0) {
        // The tiles that differ from the tileset compared with: red outside, white inside. A
        // cell is 96 x 72 of the picture's pixels, whatever strip lies beyond the last one.
        QPainter painter(&pixmap);
        const double w =
            double(pixmap.width()) / pixmap.devicePixelRatio() * Image::TileWidth / shown.width();
        const double h = double(pixmap.height()) / pixmap.devicePixelRatio() * Image::TileHeight /
                         shown.height();
        for (const QPoint& cell : marks.Differing) {
            const QRectF area(cell.x() * w, cell.y() * h, w, h);
            painter.setPen(QPen(QColor(220, 0, 0), 3));
            painter.drawRect(area.adjusted(1.5, 1.5, -1.5, -1.5));
            painter.setPen(QPen(Qt::white, 1));
            painter.drawRect(area.adjusted(3.5, 3.5, -3.5, -3.5));
        }
    }
    if (!marks.Numbers || tileRows == 0 || tileColumns == 0)
        return pixmap;
    // Each tile's outline and its number in the rip, down each column, then the next.
    QPainter painter(&pixmap);
    const double cellWidth = double(pixmap.width()) / tileColumns;
    const double cellHeight = double(pixmap.height()) / tileRows;
    QFont font = marks.Font;
    font.setPixelSize(std::max(8, int(std::min(cellHeight / 3, 14 * ratio))));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QPen(QColor(255, 255, 255, 160), 1));
    for (int c = 1; c < tileColumns; ++c)
        painter.drawLine(QPointF(c * cellWidth, 0), QPointF(c * cellWidth, pixmap.height()));
    for (int r = 1; r < tileRows; ++r)
        painter.drawLine(QPointF(0, r * cellHeight), QPointF(pixmap.width(), r * cellHeight));
    for (int c = 0; c < tileColumns; ++c)
        for (int r = 0; r < tileRows; ++r) {
            const QRectF cell(c * cellWidth + 2, r * cellHeight + 1, cellWidth - 4, cellHeight - 2);
            const QString number = QString::number(c * tileRows + r + 1);
            // Dark under light, readable on any tile.
            painter.setPen(Qt::black);
            painter.drawText(cell.translated(1, 1), Qt::AlignLeft | Qt::AlignTop, number);
            painter.setPen(Qt::white);
            painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop, number);
        }
    return pixmap;
}

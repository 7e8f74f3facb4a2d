#pragma once

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <vector>

// What the Viewer draws over its tileset.
struct TilesetMarks
{
    std::vector<QPoint> Differing; // the cells (column, row) outlined as differing
    bool Numbers = false;          // each tile's outline and its number in the rip
    QFont Font;                    // the numbers' font, sized to the cells
};

// The tileset `shown` at `size` screen pixels on a screen of `ratio` device pixels to one, with
// `marks` over it: enlarged each pixel a sharp block, made smaller smoothed, from `reduced` (a
// copy made smaller once, or null) when that is large enough.
QPixmap DrawTileset(const QImage& shown, const QImage& reduced, QSize size, qreal ratio,
                    const TilesetMarks& marks);

/*
 * Keeps a picture in image_ and paints it enlarged by times_, with grids, selections, flags and
 * marks laid over it. Areas and mouse positions are held in picture pixels: OnScreen scales them
 * up for painting, InPicture turns a mouse position back. Drawing into the picture with SetPixelV,
 * SetRow or Clear shows nothing until Refresh, whereas the setters for the overlays ask for a
 * repaint themselves. The conversions at the top carry pictures and colours between Qt's types and
 * those of the image code.
 */
#include "app/picture_box.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <utility>

#include "app/focus_mark.h"
#include "image/bmp_file.h"
#include "image/colour.h"

// Gives a null picture for an empty size or a depth other than 8 or 24 bits. The row length comes
// from the data, padding included: 96 bytes in 3 rows make a stride of 32, which for 10 pixels of
// 3 bytes leaves 2 bytes of padding.
QImage ToQImage(const Image::ImageData& image)
{
    if (image.Width <= 0 || image.Height <= 0 || (image.BitCount != 8 && image.BitCount != 24))
        return {};
    const qsizetype stride = qsizetype(image.Pixels.size() / std::size_t(image.Height));
    const QImage::Format format =
        image.BitCount == 8 ? QImage::Format_Indexed8 : QImage::Format_BGR888;
    // A QImage built over foreign memory merely points to it; copy() gives the result its own
    // pixels, so it may outlive `image`.
    QImage picture = QImage(image.Pixels.data(), image.Width, image.Height, stride, format).copy();
    if (image.BitCount == 8) {
        QList<QRgb> table;
        for (const Image::PaletteEntry& entry : image.Palette)
            table.append(qRgb(entry.rgbRed, entry.rgbGreen, entry.rgbBlue));
        picture.setColorTable(table);
    }
    return picture;
}

// Takes the two formats ToQImage produces; for a null picture or another format the result stays
// empty, so convert beforehand.
Image::ImageData FromQImage(const QImage& picture)
{
    Image::ImageData image;
    const bool indexed = picture.format() == QImage::Format_Indexed8;
    if (picture.isNull() || (!indexed && picture.format() != QImage::Format_BGR888))
        return image;
    image.Width = picture.width();
    image.Height = picture.height();
    image.BitCount = indexed ? 8 : 24;
    // RowStride reads the image, so its size and depth are set before this call. Rows are copied
    // one by one because Qt's stride may differ, and the zero fill leaves the padding bytes at 0.
    const std::size_t stride = std::size_t(Image::RowStride(image, image.BitCount));
    image.Pixels.assign(stride * std::size_t(image.Height), 0);
    const std::size_t row = std::size_t(image.Width) * (indexed ? 1 : 3);
    for (int y = 0; y < image.Height; ++y)
        std::copy_n(picture.constScanLine(y), row, image.Pixels.data() + std::size_t(y) * stride);
    if (indexed) {
        // The palette gets its full length whatever the table holds: missing colours stay zero,
        // surplus ones are dropped.
        image.Palette.assign(Image::PaletteEntries, Image::PaletteEntry{});
        const QList<QRgb> table = picture.colorTable();
        for (qsizetype i = 0; i < table.size() && i < Image::PaletteEntries; ++i)
            image.Palette[std::size_t(i)] =
                Image::Colour{std::uint8_t(qRed(table[i])), std::uint8_t(qGreen(table[i])),
                              std::uint8_t(qBlue(table[i]))}
                    .Quad();
    }
    return image;
}

// Alpha is lost here; ToRgb, the way back, gives an opaque colour.
std::int32_t ColourValue(QRgb rgb)
{
    return Image::Colour{std::uint8_t(qRed(rgb)), std::uint8_t(qGreen(rgb)),
                         std::uint8_t(qBlue(rgb))}
        .Value();
}

QRgb ToRgb(std::int32_t colour)
{
    const Image::Colour parts = Image::Colour::FromValue(colour);
    return qRgb(parts.Red, parts.Green, parts.Blue);
}

std::int32_t ButtonFaceColour()
{
    return ColourValue(QApplication::palette().color(QPalette::Button).rgb());
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    // Tells Qt not to erase the background before painting, so paintEvent has to cover the whole
    // widget itself, which its first fillRect does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true); // the status line tells what lies under the mouse
    backColour_ = ButtonFaceColour();
}

void PictureBox::SetPictureSize(int width, int height)
{
    // A QImage without width or height is null and cannot be painted on, hence at least 1 x 1.
    // Format_RGB32 stores a QRgb per pixel, which the scanLine casts below rely on.
    image_ = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    Clear();
}

void PictureBox::ShowFitted(const QImage& picture)
{
    Clear();
    // The picture grows or shrinks to fit, from the top left corner: 960 x 360 in a 96 x 72 box
    // becomes 96 x 36, and the lower half keeps the back colour.
    const QSize size = picture.size().scaled(image_.size(), Qt::KeepAspectRatio);
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), picture);
    painter.end();
    Refresh();
}

void PictureBox::SetPixelV(int x, int y, std::int32_t colour)
{
    if (x >= 0 && y >= 0 && x < image_.width() && y < image_.height())
        reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = ToRgb(colour);
}

std::int32_t PictureBox::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return -1;
    return ColourValue(reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x]);
}

// Clips the run to the picture while keeping colours and columns in step: x = -2 with 5 colours
// fills columns 0 to 2 from colours[2] to colours[4].
void PictureBox::SetRow(int x, int y, const std::int32_t* colours, int count)
{
    if (y < 0 || y >= image_.height())
        return;
    const int first = std::max(x, 0);
    const int last = std::min(x + count, image_.width());
    auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
    for (int i = first; i < last; ++i)
        row[i] = ToRgb(colours[i - x]);
}

void PictureBox::SetBackColour(std::int32_t colour)
{
    // The area around the picture takes the new colour at the next paint, the picture itself at
    // the next Clear.
    backColour_ = colour;
}

void PictureBox::Clear()
{
    image_.fill(ToRgb(backColour_));
}

void PictureBox::Refresh()
{
    // repaint() draws before it returns, where update() would wait for the event loop, so progress
    // shows even while a command keeps that loop busy.
    repaint();
}

void PictureBox::SetFrame(const QRect& area)
{
    if (area == frame_)
        return;
    frame_ = area;
    update();
}

void PictureBox::SetLandingMark(const QRect& area)
{
    if (area == landing_)
        return;
    landing_ = area;
    update();
}

void PictureBox::SetMagnification(int times)
{
    // The lower limit of 1 also keeps InPicture from dividing by zero.
    times_ = std::max(times, 1);
    update();
}

void PictureBox::SetChosenAreas(std::vector<QRect> areas)
{
    if (areas == chosen_)
        return;
    chosen_ = std::move(areas);
    update();
}

void PictureBox::SetFlaggedAreas(std::vector<QRect> areas, std::vector<QRect> gone)
{
    if (areas == flagged_ && gone == gone_)
        return;
    flagged_ = std::move(areas);
    gone_ = std::move(gone);
    update();
}

void PictureBox::SetCellGrid(std::vector<QRect> cells, std::vector<QRect> free)
{
    if (cells == cells_ && free == freeCells_)
        return;
    cells_ = std::move(cells);
    freeCells_ = std::move(free);
    update();
}

QPoint PictureBox::InPicture(QPointF at) const
{
    // Rounds down rather than towards zero: at three times the size, x = 7 is column 2 and x = -1
    // is column -1, where a plain cast would give column 0 for a point outside.
    return QPoint(int(std::floor(at.x() / times_)), int(std::floor(at.y() / times_)));
}

QRect PictureBox::OnScreen(const QRect& area) const
{
    return QRect(area.topLeft() * times_, area.size() * times_);
}

// Layers are painted from the bottom up, so a later one covers an earlier one: picture, free
// cells, grid, chosen areas, folded corners, marks, frame, landing mark, focus mark.
void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToRgb(backColour_));
    if (times_ == 1)
        painter.drawImage(0, 0, image_);
    else // blocks of whole pixels, never smoothed
        painter.drawImage(QRect(QPoint(0, 0), image_.size() * times_), image_);
    for (const QRect& cell : freeCells_) {
        // Hatched in both colours, so a free cell shows on any background.
        painter.fillRect(OnScreen(cell), QBrush(QColor(255, 255, 255, 110), Qt::BDiagPattern));
        painter.fillRect(OnScreen(cell).translated(1, 0),
                         QBrush(QColor(0, 0, 0, 110), Qt::BDiagPattern));
    }
    // Just the right and bottom edges are drawn, so adjoining cells do not double their lines.
    // Black dots over a solid white line stay visible on light and dark pictures.
    for (const QRect& cell : cells_) {
        const QRect shown = OnScreen(cell);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawLine(shown.topRight(), shown.bottomRight());
        painter.drawLine(shown.bottomLeft(), shown.bottomRight());
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawLine(shown.topRight(), shown.bottomRight());
        painter.drawLine(shown.bottomLeft(), shown.bottomRight());
    }
    if (!chosen_.empty()) {
        QColor tint = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
        tint.setAlpha(90);
        for (const QRect& area : chosen_) {
            painter.fillRect(OnScreen(area), tint);
            painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
            // drawRect with a pen of 1 reaches one pixel past the rectangle's width, so the right
            // and bottom give up 2: in an area 96 wide the outline runs from pixel 1 to 94, one
            // pixel inside on both sides.
            painter.drawRect(OnScreen(area).adjusted(1, 1, -2, -2));
        }
    }
    // A corner folded over: orange for a source saved again, grey crossed for one gone.
    for (const auto& [areas, colour] :
         {std::pair{&flagged_, QColor(255, 140, 0)}, std::pair{&gone_, QColor(128, 128, 128)}})
        for (const QRect& area : *areas) {
            const QRect shown = OnScreen(area);
            // A sixth of the width, but at least 8 pixels: 96 gives 16, while 30 would give 5 and
            // gets 8. QRect's topRight is the last pixel inside, so the corner is moved one to the
            // right to reach the edge.
            const int side = std::max(8, shown.width() / 6);
            const QPoint corner = shown.topRight() + QPoint(1, 0);
            const QPolygon fold({corner, corner - QPoint(side, 0), corner + QPoint(0, side)});
            painter.setPen(QPen(Qt::black, 1));
            painter.setBrush(colour);
            painter.drawPolygon(fold);
            painter.setBrush(Qt::NoBrush);
            if (areas == &gone_)
                painter.drawLine(corner - QPoint(side / 2, 0), corner + QPoint(0, side / 2));
        }
    if (markCount_ > 0) {
        const QImage& marks = marksLightNow_ ? marksLight_ : marksDark_;
        painter.drawImage(QRect(QPoint(0, 0), marks.size() * times_), marks);
    }
    if (!frame_.isEmpty()) {
        // Black outside, white inside: one of the two stands out on any colour.
        const QRect frame = OnScreen(frame_);
        // The two pens lie side by side: black covers pixels 0 and 1 from the edge, white pixels 2
        // and 3.
        painter.setPen(QPen(Qt::black, 2));
        painter.drawRect(frame.adjusted(1, 1, -1, -1));
        painter.setPen(QPen(Qt::white, 2));
        painter.drawRect(frame.adjusted(3, 3, -3, -3));
    }
    if (!landing_.isEmpty()) {
        // Dashed, unlike the selection's frame, in both colours for the same reason.
        const QRect landing = OnScreen(landing_);
        painter.setPen(QPen(Qt::white, 3));
        painter.drawRect(landing.adjusted(2, 2, -2, -2));
        painter.setPen(QPen(Qt::black, 3, Qt::DashLine));
        painter.drawRect(landing.adjusted(2, 2, -2, -2));
    }
    if (hasFocus() && (focusPolicy() & Qt::TabFocus))
        DrawFocusMark(painter, rect());
}

void PictureBox::SetMarks(const QImage& marks)
{
    // Starting from nothing makes a null image the way to remove the marks. Any pixel not fully
    // transparent becomes a mark, opaque in both the black and the white version, and markCount_
    // counts these pixels, so a wholly transparent image also ends the blinking.
    markCount_ = 0;
    marksDark_ = marksLight_ = QImage();
    if (!marks.isNull()) {
        const QImage alpha = marks.convertToFormat(QImage::Format_ARGB32);
        marksDark_ = QImage(alpha.size(), QImage::Format_ARGB32);
        marksDark_.fill(Qt::transparent);
        marksLight_ = marksDark_;
        for (int y = 0; y < alpha.height(); ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(alpha.constScanLine(y));
            auto* dark = reinterpret_cast<QRgb*>(marksDark_.scanLine(y));
            auto* light = reinterpret_cast<QRgb*>(marksLight_.scanLine(y));
            for (int x = 0; x < alpha.width(); ++x)
                if (qAlpha(in[x]) != 0) {
                    dark[x] = qRgb(0, 0, 0);
                    light[x] = qRgb(255, 255, 255);
                    ++markCount_;
                }
        }
    }
    // The timer is made at the first marks and reused afterwards; as a child of the box it is
    // deleted with it. Black and white swap every 450 ms.
    if (markCount_ > 0 && !blink_) {
        blink_ = new QTimer(this);
        blink_->setInterval(450);
        connect(blink_, &QTimer::timeout, this, [this] {
            marksLightNow_ = !marksLightNow_;
            update();
        });
    }
    if (blink_) {
        if (markCount_ > 0)
            blink_->start();
        else
            blink_->stop();
    }
    update();
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        pressedAt_ = InPicture(event->position());
        emit clicked(*pressedAt_);
    }
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // The press is forgotten before the signal goes out, so a slot that opens a dialog leaves no
    // drag behind. A release without a press on this box emits nothing.
    if (event->button() == Qt::LeftButton && pressedAt_)
        emit released(*std::exchange(pressedAt_, std::nullopt), InPicture(event->position()));
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    // Qt keeps sending moves to the pressed widget after the mouse leaves it, so the position may
    // lie outside the picture or be negative; receivers have to check it.
    if ((event->buttons() & Qt::LeftButton) && pressedAt_)
        emit dragging(*pressedAt_, InPicture(event->position()));
    if (rect().contains(event->position().toPoint()))
        emit pointed(InPicture(event->position()));
    else
        emit pointedAway();
}

void PictureBox::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    emit pointedAway();
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // QWidget's handler calls mousePressEvent, so a left double-click emits clicked once more
    // before doubleClicked.
    QWidget::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

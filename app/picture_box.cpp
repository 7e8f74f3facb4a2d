#include "app/picture_box.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <utility>

#include "app/focus_mark.h"
#include "image/colour.h"

QImage ToQImage(const ImageData& image)
{
    if (image.Width <= 0 || image.Height <= 0 || (image.BitCount != 8 && image.BitCount != 24))
        return {};
    const qsizetype stride = qsizetype(image.Pixels.size() / std::size_t(image.Height));
    const QImage::Format format =
        image.BitCount == 8 ? QImage::Format_Indexed8 : QImage::Format_BGR888;
    QImage picture = QImage(image.Pixels.data(), image.Width, image.Height, stride, format).copy();
    if (image.BitCount == 8) {
        QList<QRgb> table;
        for (const RGBQUAD& entry : image.Palette)
            table.append(qRgb(entry.rgbRed, entry.rgbGreen, entry.rgbBlue));
        picture.setColorTable(table);
    }
    return picture;
}

std::int32_t ColourValue(QRgb rgb)
{
    return Colour{std::uint8_t(qRed(rgb)), std::uint8_t(qGreen(rgb)), std::uint8_t(qBlue(rgb))}
        .Value();
}

QRgb ToRgb(std::int32_t colour)
{
    const Colour parts = Colour::FromValue(colour);
    return qRgb(parts.Red, parts.Green, parts.Blue);
}

std::int32_t ButtonFaceColour()
{
    return ColourValue(QApplication::palette().color(QPalette::Button).rgb());
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true); // the status line tells what lies under the mouse
    backColour_ = ButtonFaceColour();
}

void PictureBox::SetPictureSize(int width, int height)
{
    image_ = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    Clear();
}

void PictureBox::ShowFitted(const QImage& picture)
{
    Clear();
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
    backColour_ = colour;
}

void PictureBox::Clear()
{
    image_.fill(ToRgb(backColour_));
}

void PictureBox::Refresh()
{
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

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ToRgb(backColour_));
    painter.drawImage(0, 0, image_);
    if (!frame_.isEmpty()) {
        // Black outside, white inside: one of the two stands out on any colour.
        painter.setPen(QPen(Qt::black, 2));
        painter.drawRect(frame_.adjusted(1, 1, -1, -1));
        painter.setPen(QPen(Qt::white, 2));
        painter.drawRect(frame_.adjusted(3, 3, -3, -3));
    }
    if (!landing_.isEmpty()) {
        // Dashed, unlike the selection's frame, in both colours for the same reason.
        painter.setPen(QPen(Qt::white, 3));
        painter.drawRect(landing_.adjusted(2, 2, -2, -2));
        painter.setPen(QPen(Qt::black, 3, Qt::DashLine));
        painter.drawRect(landing_.adjusted(2, 2, -2, -2));
    }
    if (hasFocus() && (focusPolicy() & Qt::TabFocus))
        DrawFocusMark(painter, rect());
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        pressedAt_ = event->position().toPoint();
        emit clicked(*pressedAt_);
    }
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && pressedAt_)
        emit released(*std::exchange(pressedAt_, std::nullopt), event->position().toPoint());
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    if ((event->buttons() & Qt::LeftButton) && pressedAt_)
        emit dragging(*pressedAt_, event->position().toPoint());
    if (rect().contains(event->position().toPoint()))
        emit pointed(event->position().toPoint());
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
    QWidget::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <vector>

#include "image/image_data.h"
#include "platform/drawing_surface.h"

// A picture box with a persistent image: everything drawn on it goes into an off-screen image of
// the box's size, which a refresh puts on the screen and which survives being covered.
class PictureBox : public QWidget, public Platform::DrawingSurface
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent = nullptr);

    // The drawing area in screen pixels; the image is cleared to the background.
    void SetPictureSize(int width, int height);

    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }
    void SetPixelV(int x, int y, std::int32_t colour) override;
    std::int32_t GetPixel(int x, int y) const override;
    void SetRow(int x, int y, const std::int32_t* colours, int count) override;
    void SetBackColour(std::int32_t colour) override;
    std::int32_t BackColour() const override { return backColour_; }
    void Clear() override;
    void Refresh() override;
    void SetVisible(bool visible) override { setVisible(visible); }

    const QImage& Image() const { return image_; }

    // Clears the box and draws `picture` at its top-left, scaled to fit it with its proportions
    // kept, smoothed.
    void ShowFitted(const QImage& picture);

    // A frame drawn over the picture (not into it) around `area`; an empty area shows none.
    void SetFrame(const QRect& area);
    QRect Frame() const { return frame_; }
    // The cells of a selection of several, tinted with the desktop's highlight colour.
    void SetChosenAreas(std::vector<QRect> areas);
    const std::vector<QRect>& ChosenAreas() const { return chosen_; }
    // A dashed mark around `area`, where a dragged tile would land; an empty area shows none.
    void SetLandingMark(const QRect& area);
    QRect LandingMark() const { return landing_; }

    // Each pixel of the picture shown as a block of `times` x `times` screen pixels, sharp; the
    // box takes that size, and the places its signals give stay the picture's own.
    void SetMagnification(int times);
    int Magnification() const { return times_; }
    // A mark in the corner of each of `areas`: tiles whose source is newer, and (`gone`) those
    // whose source went away.
    void SetFlaggedAreas(std::vector<QRect> areas, std::vector<QRect> gone);
    const std::vector<QRect>& FlaggedAreas() const { return flagged_; }
    const std::vector<QRect>& GoneAreas() const { return gone_; }
    // Lines where `cells` end, and the `free` ones among them hatched; none when both are empty.
    void SetCellGrid(std::vector<QRect> cells, std::vector<QRect> free);
    const std::vector<QRect>& Cells() const { return cells_; }
    const std::vector<QRect>& FreeCells() const { return freeCells_; }

    // The pixels of the picture set in `marks` (any format; a pixel is marked where it is not
    // transparent) blink black and white over the picture, so they show on any colour; a null
    // image marks none.
    void SetMarks(const QImage& marks);
    // How many pixels are marked.
    int MarkCount() const { return markCount_; }

signals:
    void doubleClicked();
    // A press of the left button at a point of the picture.
    void clicked(QPoint at);
    // The left button let go at `at` after a press at `from` (a drag when the two differ).
    void released(QPoint from, QPoint at);
    // The mouse moved to `at` with the left button held since a press at `from`.
    void dragging(QPoint from, QPoint at);
    // The mouse is over `at` of the picture; it left the picture.
    void pointed(QPoint at);
    void pointedAway();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QImage image_;
    QRect frame_;
    QRect landing_;
    std::int32_t backColour_ = 0;
    std::optional<QPoint> pressedAt_;
    int times_ = 1;
    std::vector<QRect> cells_;
    std::vector<QRect> freeCells_;
    std::vector<QRect> chosen_;
    std::vector<QRect> flagged_, gone_;
    QImage marksDark_, marksLight_; // the marks in black and in white
    int markCount_ = 0;
    bool marksLightNow_ = false;
    QTimer* blink_ = nullptr;

    // A place on the box as a place of the picture.
    QPoint InPicture(QPointF at) const;
    QRect OnScreen(const QRect& area) const;
};

// The picture of a record as a Qt image: an 8-bit record with its palette as the colour table,
// a 24-bit one with its blue, green, red bytes; a null image for an empty record.
QImage ToQImage(const Image::ImageData& image);
// The record of an 8-bit (indexed) or 24-bit Qt image as ToQImage makes them; an empty record for
// any other.
Image::ImageData FromQImage(const QImage& picture);

// The colour value (red + 256 * green + 65536 * blue) of a Qt colour, and back.
std::int32_t ColourValue(QRgb rgb);
QRgb ToRgb(std::int32_t colour);

// The system's button-face colour as a colour value.
std::int32_t ButtonFaceColour();

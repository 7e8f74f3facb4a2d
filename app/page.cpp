/*
 * Gives the tabs their common ground: commands run so that a failure ends in a message box,
 * lengths in twips become pixels, and controls are made with a name and a place. The remaining
 * functions put a picture on a PictureBox, cut the neighbourhood of a tile out of a tileset and
 * describe a single pixel.
 */
#include "app/page.h"

#include <QApplication>
#include <QPushButton>

#include "app/commands/failure_box.h"
#include "app/commands/sentences.h"
#include "app/picture_box.h"
#include "app/twips.h"
#include "image/bmp_file.h"
#include "image/tile_image.h"
#include "platform/program_info.h"

void RunTelling(Platform::UserInterface& ui, const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& failure) {
        // Broad on purpose: this is the last stop before Qt's event loop, which must never see
        // an exception; the user hears of it instead.
        ui.SetWaitPointer(false);
        // The pointer is reset before the box opens, since the throw may have jumped past the
        // command's own reset and the box waits for the user.
        ui.ShowMessage(std::string("That did not work: ") + failure.what(),
                       Platform::ProgramInfo::Title, Platform::Buttons::Ok,
                       Platform::Icon::Exclamation);
    }
}

// The signal goes out after a reported failure too, so the menus also match what a half-finished
// command left behind.
void Page::Guarded(const std::function<void()>& command)
{
    RunTelling(context_.Ui, command);
    emit actionsChanged();
}

int Page::Px(int twips) const
{
    return TwipsToPixels(twips, context_.TwipsPerPixel);
}

QRect Page::Twips(int left, int top, int width, int height) const
{
    return TwipsRect(left, top, width, height, context_.TwipsPerPixel);
}

void Page::Tell(const std::string& text, Platform::Icon icon) const
{
    context_.Ui.ShowMessage(text, Platform::ProgramInfo::Title, Platform::Buttons::Ok, icon);
}

// Both callbacks capture this page, so the returned object must not outlive it.
std::unique_ptr<Browser::FollowedFile> Page::FollowFile(std::function<void()> changed,
                                                        std::function<void()> gone)
{
    return std::make_unique<Browser::FollowedFile>(
        context_.Changes, [this, changed = std::move(changed)] { Guarded(changed); },
        [this, gone = std::move(gone)] { Guarded(gone); });
}

QPushButton* MakeButton(const char* caption, QWidget* parent, QRect place, const char* name)
{
    auto* button = Named(new QPushButton(caption, parent), name);
    button->setGeometry(place);
    return button;
}

QGroupBox* MakeFrame(const char* caption, QWidget* parent, QRect place, const char* name)
{
    auto* box = Named(new QGroupBox(caption, parent), name);
    box->setGeometry(place);
    // The application's palette replaces what the frame would inherit from its parent; without the
    // automatic fill the parent's background would show through.
    box->setPalette(QApplication::palette());
    box->setAutoFillBackground(true);
    return box;
}

// Clearing first keeps the rest of a larger, older picture from showing around a smaller one.
void ShowPicture(PictureBox& box, const Image::ImageData& picture)
{
    box.Clear();
    Image::DrawImage(box, picture);
    box.Refresh();
}

std::array<QImage, 9> CellsAround(const QImage& picture, int index)
{
    // Whole tiles count; a narrower strip at the right or bottom is dropped. Cells run down the
    // columns: with 3 rows, cell 7 is column 7 / 3 = 2, row 7 % 3 = 1.
    const int rows = picture.height() / Image::TileHeight;
    const int columns = picture.width() / Image::TileWidth;
    const auto around = Commands::Neighbours(index, columns, rows, columns * rows);
    std::array<QImage, 9> cells;
    for (std::size_t i = 0; i < around.size(); ++i)
        if (const auto cell = around[i])
            cells[i] =
                picture.copy(*cell / rows * Image::TileWidth, *cell % rows * Image::TileHeight,
                             Image::TileWidth, Image::TileHeight);
    return cells;
}

QString PixelText(const QImage& picture, int x, int y)
{
    if (!picture.valid(x, y))
        return {};
    const QRgb colour = picture.pixel(x, y);
    QString text = QString::asprintf("pixel %d, %d: #%02X%02X%02X", x, y, qRed(colour),
                                     qGreen(colour), qBlue(colour));
    // pixelIndex is defined for palette formats alone, hence the test.
    if (picture.format() == QImage::Format_Indexed8)
        text += QString(", index %1").arg(picture.pixelIndex(x, y));
    return text;
}

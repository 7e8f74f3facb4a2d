#include "app/page.h"

#include <QApplication>
#include <QPushButton>

#include "app/commands/refusal_box.h"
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
        ui.ShowMessage(std::string("That did not work: ") + failure.what(),
                       Platform::ProgramInfo::Title, Platform::Buttons::Ok,
                       Platform::Icon::Exclamation);
    }
}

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
    box->setPalette(QApplication::palette());
    box->setAutoFillBackground(true);
    return box;
}

QAction* MakeEntry(QMenu* menu, const char* caption, QKeySequence keys, const char* name)
{
    QAction* action = Named(menu->addAction(caption), name);
    action->setShortcut(keys);
    return action;
}

void ShowPicture(PictureBox& box, const ImageData& picture)
{
    box.Clear();
    TileModule::DrawImage(box, picture);
    box.Refresh();
}

void ShowReadRefusal(const modFileBMP::ReadResult& result, const std::string& path,
                     Platform::UserInterface& ui)
{
    if (result.Outcome == modFileBMP::ReadOutcome::Refused)
        ShowRefusal(*result.Refused, ui, path);
}

bool ReadAsListed(const std::string& path, bool tile, ImageData& picture,
                  Platform::FileSystem& files, std::optional<Refusal>* refused)
{
    const auto header = TileModule::ReadBitmapHeader(path, files);
    if (!(tile ? TileModule::IsTileHeader(header) : TileModule::IsTilesetHeader(header)))
        return false;
    ImageData read;
    const auto result = modFileBMP::ReadBitmap(path, read, files, Platform::RunStraight);
    if (!result.Read()) {
        if (refused)
            *refused = result.Refused;
        return false;
    }
    picture = std::move(read);
    return true;
}

bool DroppedFileRead(const std::string& path, bool tile, ImageData& picture,
                     Platform::FileSystem& files, Platform::UserInterface& ui,
                     const std::string& notListed)
{
    std::optional<Refusal> refused;
    if (ReadAsListed(path, tile, picture, files, &refused))
        return true;
    if (refused)
        ShowRefusal(*refused, ui, path);
    else
        ui.ShowMessage(notListed, Platform::ProgramInfo::Title, Platform::Buttons::Ok,
                       Platform::Icon::Exclamation);
    return false;
}

std::array<QImage, 9> CellsAround(const QImage& picture, int index)
{
    std::array<QImage, 9> around;
    const int columns = picture.width() / TileWidth;
    const int rows = picture.height() / TileHeight;
    if (index < 0 || rows == 0 || index >= columns * rows)
        return around;
    for (int i = 0; i < 9; ++i) {
        const int c = index / rows + i % 3 - 1;
        const int r = index % rows + i / 3 - 1;
        if (c >= 0 && r >= 0 && c < columns && r < rows)
            around[std::size_t(i)] =
                picture.copy(c * TileWidth, r * TileHeight, TileWidth, TileHeight);
    }
    return around;
}

QString PixelText(const QImage& picture, int x, int y)
{
    if (!picture.valid(x, y))
        return {};
    const QRgb colour = picture.pixel(x, y);
    QString text = QString::asprintf("pixel %d, %d: #%02X%02X%02X", x, y, qRed(colour),
                                     qGreen(colour), qBlue(colour));
    if (picture.format() == QImage::Format_Indexed8)
        text += QString(", index %1").arg(picture.pixelIndex(x, y));
    return text;
}

// The file list and what a click on one of its files does, for each tab.
#include <QImage>
#include <QPixmap>
#include <cmath>

#include "app/form1.h"
#include "browser/tree_rules.h"
#include "errors/guarded_step.h"
#include "image/bitmap_header.h"
#include "image/bmp_file.h"
#include "image/tile_image.h"
#include "platform/file_error.h"
#include "platform/host_path.h"

namespace {
// A picture that cannot be decoded; not in the disk-error table, so it is reported as unknown.
constexpr int InvalidPicture = 481;
} // namespace

void Form1::SetFile1Folder(const std::string& folder, const std::string& hostFolder)
{
    File1Names = Browser::BitmapNames(hostFolder, files_);
    CurrentFolder = folder;
    CurrentHostFolder = hostFolder;
}

void Form1::PopulateList1()
{
    lstFiles->clear();
    QTreeWidgetItem* node = DirTree->currentItem();
    if (!node)
        return; // no folder chosen yet: an empty list
    const std::string hostFolder = tree_->HostFolderOf(node);
    try {
        SetFile1Folder(DriveTree::FolderOf(node), hostFolder);
    } catch (const Platform::FileError&) {
        // File1 keeps its names; read under the new folder they find nothing.
    }
    // One probe of the whole folder, which finds the folder on the disk once.
    const auto headers = TileModule::ReadBitmapHeaders(hostFolder, File1Names, files_);
    for (std::size_t i = 0; i < File1Names.size(); ++i) {
        if (!TileModule::SuitsTab(SelectedTab(), headers[i]))
            continue;
        // The entry keeps the name as the disk spells it, whatever its text can show.
        auto* entry = new QListWidgetItem(QString::fromStdString(File1Names[i]));
        entry->setData(Qt::UserRole, QByteArray::fromStdString(File1Names[i]));
        lstFiles->addItem(entry);
    }
}

void Form1::FileClick()
{
    if (Busy() || !lstFiles->currentItem())
        return;
    auto guarded = [this](const std::function<void()>& step) {
        Errors::RunGuardedStep(step, Errors::ReportVariant::BareWords, ui_);
    };
    const QVariant diskName = lstFiles->currentItem()->data(Qt::UserRole);
    const std::string path = Platform::JoinHostPath(
        CurrentHostFolder, diskName.isValid() ? diskName.toByteArray().toStdString()
                                              : lstFiles->currentItem()->text().toStdString());
    switch (SelectedTab()) {
    case 1:
        guarded([&] { modFileBMP::ReadBitmap(path, CurrentTile, files_, ui_); });
        guarded([&] {
            pbxTilePreview->Clear();
            TileModule::DrawImage(*pbxTilePreview, CurrentTile);
            pbxTilePreview->Refresh();
            EnableEffects(true);
        });
        break;
    case 2:
        guarded([&] {
            if (modFileBMP::ReadBitmap(path, RipSource, files_, ui_))
                RipSourceFile = path;
        });
        guarded([&] {
            pbxSetPreview->Clear();
            TileModule::DrawImage(*pbxSetPreview, RipSource);
            pbxSetPreview->Refresh();
            mnuRip->setEnabled(true);
            cmdRip->setEnabled(true);
        });
        break;
    case 3:
        FitViewerImage(path);
        break;
    default:
        break;
    }
}

void Form1::FitViewerImage(const std::string& path)
{
    const auto header = TileModule::ReadBitmapHeader(path, files_);
    imgViewer->hide();
    const Browser::ViewerPlace place = Browser::FitViewerImage(
        header.Width, header.Height, twipsPerPixel_, twipsPerPixel_,
        FrFrame[3]->width() * twipsPerPixel_, FrFrame[3]->height() * twipsPerPixel_);
    imgViewer->setGeometry(Px(int(std::lround(place.Left))), Px(int(std::lround(place.Top))),
                           Px(int(std::lround(place.Width))), Px(int(std::lround(place.Height))));
    // The picture comes through the file layer, so a failure of the disk has its number for
    // the disk-error dialog; Qt's reader then decodes it and it is stretched smoothly.
    Errors::RunGuardedStep(
        [&] {
            auto file = files_.OpenForReading(path);
            QByteArray bytes(qsizetype(file->Size()), Qt::Uninitialized);
            file->ReadExactly(0, bytes.data(), std::size_t(bytes.size()));
            file->Close();
            QImage picture;
            if (!picture.loadFromData(bytes))
                throw Platform::FileError(InvalidPicture, "Invalid picture", path);
            if (imgViewer->width() > 0 && imgViewer->height() > 0)
                imgViewer->setPixmap(QPixmap::fromImage(picture.scaled(
                    imgViewer->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        },
        Errors::ReportVariant::BareWords, ui_);
    imgViewer->show();
}

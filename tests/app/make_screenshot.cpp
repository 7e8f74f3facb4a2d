// Writes a picture of the main window's Assembler tab with the given tiles added, for the README:
//   make_screenshot OUT.png TILE.bmp...
#include <QApplication>
#include <QFileInfo>
#include <iostream>

#include "app/form1.h"
#include "image/bmp_file.h"
#include "image/tile_image.h"
#include "platform/posix_file_system.h"
#include "tests/fakes/scripted_user_interface.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::cerr << "usage: make_screenshot OUT.png TILE.bmp...\n";
        return 2;
    }
    Platform::MachineDrives drives;
    Platform::PosixFileSystem files;
    Fakes::ScriptedUserInterface ui;
    Form1 form(files, drives, ui, 15.0);
    form.show();
    for (int i = 2; i < argc; ++i) {
        form.lstFiles->addItem(QFileInfo(argv[i]).fileName());
        modFileBMP::ReadBitmap(argv[i], form.CurrentTile, files, ui);
        form.pbxTilePreview->Clear();
        TileModule::DrawImage(*form.pbxTilePreview, form.CurrentTile);
        form.pbxTilePreview->Refresh();
        form.EnableEffects(true);
        form.AddToTileset();
    }
    form.lstFiles->setCurrentRow(form.lstFiles->count() - 1);
    app.processEvents();
    if (!form.grab().save(argv[1])) {
        std::cerr << "cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}

// Writes a picture of the main window's Assembler tab after a session with the tiles of a folder:
//   make_screenshot OUT.png FOLDER
// The folder is drive C:; every tile the file list shows is clicked and added, in the list's
// order, and the last one stays selected.
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <iostream>

#include "app/form1.h"
#include "platform/posix_file_system.h"
#include "tests/fakes/scripted_user_interface.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: make_screenshot OUT.png FOLDER\n";
        return 2;
    }
    Platform::TableDrives drives;
    drives.Set('C', {argv[2], Platform::DriveKind::Fixed, "TILES"});
    Platform::PosixFileSystem files;
    Fakes::ScriptedUserInterface ui;
    Form1 form(files, drives, ui, 15.0);
    form.show();
    auto* tree = form.findChild<QTreeWidget*>("DirTree");
    tree->setCurrentItem(tree->topLevelItem(0));
    auto* list = form.findChild<QListWidget*>("lstFiles");
    auto* add = form.findChild<QPushButton*>("cmdAdd");
    for (int row = 0; row < list->count(); ++row) {
        list->setCurrentRow(row);
        add->click();
    }
    app.processEvents();
    if (!form.grab().save(argv[1])) {
        std::cerr << "cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}

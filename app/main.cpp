#include <QApplication>
#include <QScreen>

#include "app/form1.h"
#include "app/qt_user_interface.h"
#include "platform/drives.h"
#include "platform/posix_file_system.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const Platform::TableDrives drives = Platform::ThisMachinesDrives();
    Platform::PosixFileSystem files(drives);
    QtUserInterface ui([&files](const std::string& folder) {
        if (folder.empty())
            return QString(); // the working folder
        try {
            return QString::fromStdString(files.HostPath(folder));
        } catch (const std::exception&) {
            return QString();
        }
    });
    Form1 form(files, drives, ui, ScreenTwipsPerPixel());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        form.move(screen->availableGeometry().center() - form.rect().center());
    form.show();
    return app.exec();
}

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <chrono>
#include <memory>
#include <random>

#include "app/form1.h"
#include "app/info_windows.h"
#include "app/qt_user_interface.h"
#include "platform/drives.h"
#include "platform/posix_file_system.h"
#include "platform/registry.h"

namespace {

class QtProgramStarter : public Platform::ProgramStarter
{
public:
    bool Start(const std::string& path) override
    {
        return QProcess::startDetached(QString::fromStdString(path), {});
    }
};

// A number in [0, 1), the generator seeded from the clock.
float DrawFromClock()
{
    std::mt19937 random(
        static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Platform::MachineDrives drives;
    Platform::PosixFileSystem files;
    QtUserInterface ui;
    Platform::NoRegistry registry;
    QtProgramStarter starter;
    const std::string folder = Platform::ProgramFolder();
    const double twipsPerPixel = ScreenTwipsPerPixel();

    std::unique_ptr<Form1> form;
    auto showMain = [&] {
        form = std::make_unique<Form1>(files, drives, ui, twipsPerPixel);
        QObject::connect(form.get(), &Form1::aboutRequested, [&] {
            FrmAbout about(form.get(), folder, twipsPerPixel, registry, starter, files, ui);
            about.exec();
        });
        QObject::connect(form.get(), &Form1::notesRequested, [&] {
            FrmNotes notes(form.get(), folder, twipsPerPixel, files);
            notes.exec();
        });
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            form->move(screen->availableGeometry().center() - form->rect().center());
        form->show();
    };
    auto* splash = new FrmSplash(folder, DrawFromClock(), twipsPerPixel, showMain);
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    return app.exec();
}

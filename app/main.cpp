/*
 * Starts the program and holds what its windows share. Help and version requests are answered
 * first; otherwise the screen scale is chosen, QApplication is built, and the objects for files,
 * drives, messages and settings are made as locals of main. The splash window gets a callback that
 * builds the main window, connects its About and notes requests and hands it the files from the
 * command line. That callback runs from the event loop and refers to main's locals, so these have
 * to last until app.exec() returns.
 */
#include <QApplication>
#include <QFileInfo>
#include <chrono>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/info_windows.h"
#include "app/qt_user_interface.h"
#include "app/screen_density.h"
#include "app/settings.h"
#include "browser/host_text.h"
#include "platform/drives.h"
#include "platform/program_info.h"
#include "platform/temporary_files.h"
#include "platform/this_machine.h"

namespace {

// A number in [0, 1), the generator seeded from the clock.
float DrawFromClock()
{
    // The cast keeps the low bits of the tick count, the ones that change fastest, so starts close
    // together still get different seeds as a rule.
    std::mt19937 random(
        static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
}

// The files named on the command line, after QApplication took out Qt's own options: what
// follows "--", and every argument not starting with "-", made whole from the current folder.
std::vector<std::string> FilesNamed()
{
    std::vector<std::string> files;
    const QStringList arguments = QCoreApplication::arguments();
    // Turned off by the first "--", after which a leading dash no longer matters: "a.bmp -x --
    // -b.bmp" gives a.bmp and -b.bmp, and a second "--" would count as a file name.
    bool options = true;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (options && argument == "--") {
            options = false;
            continue;
        }
        if (options && argument.startsWith('-'))
            continue;
        // absoluteFilePath works on the name alone, so a name with no file behind it stays in the
        // list too.
        files.push_back(Browser::HostPathOf(QFileInfo(argument).absoluteFilePath()));
    }
    return files;
}

} // namespace

// Answers --help and --version before the window system is asked for, so both work without a
// display (and the manual page is made from them).
bool AnsweredOnTheCommandLine(int argc, char** argv)
{
    // The first request found is answered and the rest are ignored: "--help --version" prints the
    // help. Other arguments are passed over, so a Qt option or a file name in front does not stop
    // the search.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--version" || arg == "--help" || arg == "-h")
            Platform::AnswerOnParentConsole();
        if (arg == "--version") {
            std::cout << "quorvant " << Platform::ProgramInfo::Version << '\n';
            return true;
        }
        if (arg == "--help" || arg == "-h") {
            std::cout
                << "Usage: quorvant [--help] [--version] [Qt options] [FILE...]\n"
                   "Assembles 96 x 72 tiles into tilesets, rips tilesets into numbered tiles and "
                   "views\ntilesets scaled to fit, on three tabs of one window, for the maps of a "
                   "tile-based game.\nIt works on uncompressed BMP files of 8 bits (with a "
                   "palette) or 24 bits per pixel.\n\n"
                   "A FILE given opens as the desktop's \"Open with\" does: one tile on the "
                   "Assembler tab\nas the current tile, a tileset on the Viewer tab, several "
                   "tiles added to the tileset\nin the order given. The tree and the file list "
                   "show the first file's folder.\n\n"
                   "Options:\n"
                   "  --help       print this help and exit\n"
                   "  --version    print the version and exit\n\n"
                   "Qt's own options (-platform, -display, -style and the others) are taken as "
                   "well.\n\n"
                   "Files: the splash pictures (zombie.gif, morvane2.jpg, book.gif), about.png "
                   "and\n"
                   "readMe.txt, the notes the Help menu shows, are read from the program's folder\n"
                   "or /usr/share/quorvant.\n\n"
                   "Settings: the window's place, the tree's folder, the dialogs' folders, the "
                   "options\nand the recent tilesets are kept in ~/.config/Quorvant/quorvant.conf "
                   "(the folder\n$XDG_CONFIG_HOME names, when set); a damaged file is set aside "
                   "as\nquorvant.conf.damaged and the program starts as on a first start.\n\n"
                   "Environment: the window is laid out at the screen's scale rounded to a whole "
                   "one (150 %\nas 200 %), on an X server that sets no Xft.dpi at the server's "
                   "own density, and at\nthe largest whole scale that fits where the screen is too "
                   "small for it; QT_SCALE_FACTOR\nchooses a scale by hand, "
                   "QT_SCALE_FACTOR_ROUNDING_POLICY=PassThrough keeps a fraction.\n\n"
                   "Exit status: 0 when the window is closed or Exit is chosen.\n\n"
                   "quorvant-tool(1) does the same jobs from the command line.\n";
            return true;
        }
    }
    return false;
}

int main(int argc, char** argv)
{
    if (AnsweredOnTheCommandLine(argc, argv))
        return 0;
    // Qt reads its scale factors while QApplication is built, so the scale has to be settled
    // before that line.
    ScreenDensity::ChooseScale(argc, argv, Form1::FirstClientSize(15.0));
    QApplication app(argc, argv);
    ScreenDensity::ScaleText();
    // A save cut short by a logout or a kill leaves no temporary file beside its target.
    Platform::RemoveTemporaryFilesOnSignals();
    // form is declared below everything Form1 is given, and locals are destroyed in reverse order,
    // so the main window goes before these objects and before app. Keep that order when adding
    // another one.
    Platform::MachineDrives drives;
    Platform::MachineFileSystem files;
    QtUserInterface ui;
    const std::unique_ptr<Platform::Registry> registry = Platform::MachineRegistry();
    const std::unique_ptr<Platform::ProgramStarter> starter = Platform::MachineProgramStarter();
    const std::string folder = Platform::ProgramFolder();
    const double twipsPerPixel = ScreenDensity::TwipsPerPixel();
    const std::vector<std::string> named = FilesNamed();
    const std::unique_ptr<Settings> settings = Settings::Open(QString::fromStdString(folder));
    ui.RememberIn(*settings);

    std::unique_ptr<Form1> form;
    // Until this runs, form is empty. The two inner lambdas refer to main's locals, not to
    // anything of showMain's own, so they stay valid after it returns. Their dialogs are built per
    // request and block in exec(), which lets them live on the stack.
    auto showMain = [&] {
        form = std::make_unique<Form1>(files, drives, ui, twipsPerPixel, settings.get());
        QObject::connect(form.get(), &Form1::aboutRequested, [&] {
            FrmAbout about(form.get(), folder, twipsPerPixel, *registry, *starter, files, ui);
            about.exec();
        });
        QObject::connect(form.get(), &Form1::notesRequested, [&] {
            FrmNotes notes(form.get(), folder, twipsPerPixel, files);
            notes.exec();
        });
        // Comes after the connections, so a request emitted during Start already finds its
        // handler.
        form->Start(named);
    };
    // Made with new because WA_DeleteOnClose deletes the window when it closes; a local variable
    // would then be destroyed twice.
    auto* splash = new FrmSplash(folder, DrawFromClock(), twipsPerPixel, showMain);
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    return app.exec();
}

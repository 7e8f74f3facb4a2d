// Saving a full grid through the main window, progress window and event pumps included, beside
// the core's composition and write of the same grid: the window may add its pumps and repaints,
// never work per byte.
#include <QApplication>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

#include "app/form1.h"
#include "app/picture_box.h"
#include "assembler/composition.h"
#include "bench/must.h"
#include "bench/ratio_reporter.h"
#include "browser/file_list.h"
#include "image/bitmap_header.h"
#include "image/bmp_file.h"
#include "platform/this_machine.h"
#include "tests/fakes/memory_file_system.h"
#include "tests/fakes/scripted_user_interface.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/temp_folder.h"

namespace {

// A full grid of 132 tiles, added as the user adds them: a tile clicked in the file list, then
// "Add to tileset" 132 times.
struct Window
{
    Fakes::MemoryFileSystem files;
    Fakes::ScriptedUserInterface ui;
    Platform::TableDrives drives{{{'C', {"/c", Platform::DriveKind::Fixed, "BENCH"}}}};
    Form1 form{files, drives, ui, 15.0};

    Window()
    {
        form.show();
        files.Put("/c/tile.bmp", TestSupport::MakeBmp(TestSupport::TestPicture(96, 72, 8)));
        auto* tree = form.findChild<QTreeWidget*>("DirTree");
        tree->setCurrentItem(tree->topLevelItem(0));
        form.findChild<QListWidget*>("lstFiles")->setCurrentRow(0);
        auto* add = form.findChild<QPushButton*>("cmdAdd");
        for (int n = 0; n < 132; ++n)
            add->click();
    }
};

// Made in main, inside the application's lifetime.
Window* theWindow = nullptr;

Window& TheWindow()
{
    return *theWindow;
}

void SaveThroughWindow(benchmark::State& state)
{
    Window& w = TheWindow();
    auto* save = w.form.findChild<QPushButton*>("cmdSave");
    for (auto _ : state) {
        w.ui.SaveNames = {"/c/set.bmp"};
        save->click();
    }
}

void ComposeAndWrite(benchmark::State& state)
{
    Window& w = TheWindow();
    Platform::NoProgress progress;
    for (auto _ : state) {
        Image::ImageData image;
        Assembler::ComposeTileset(w.form.Assembler().Grid(), image, progress);
        Must(Image::WriteBitmap("/c/set.bmp", image, w.files));
    }
}

// The Viewer showing a full tileset at twice its size, drawn again as a change of zoom draws it,
// against scaling the same picture and making it a pixmap.
void ViewerRedrawAtTwice(benchmark::State& state)
{
    Window& w = TheWindow();
    auto* tabs = w.form.findChild<QTabBar*>("tsTabStrip");
    tabs->setCurrentIndex(2);
    w.files.Put("/c/set.bmp", TestSupport::MakeBmp(TestSupport::TestPicture(1056, 864, 8)));
    auto* tree = w.form.findChild<QTreeWidget*>("DirTree");
    tree->setCurrentItem(nullptr);
    tree->setCurrentItem(tree->topLevelItem(0));
    auto* list = w.form.findChild<QListWidget*>("lstFiles");
    list->setCurrentItem(list->findItems("set.bmp", Qt::MatchExactly).value(0));
    auto* twice = w.form.findChild<QAction*>("mnuDouble");
    for (auto _ : state)
        twice->trigger();
    if (w.form.findChild<QLabel*>("imgZoomed")->pixmap().width() != 2112)
        state.SkipWithError("the tileset is not shown at twice its size");
    w.form.findChild<QAction*>("mnuFit")->trigger();
    tabs->setCurrentIndex(0);
}

void ViewerRedrawReference(benchmark::State& state)
{
    const QImage picture = ToQImage(TestSupport::TestPicture(1056, 864, 8));
    for (auto _ : state) {
        QPixmap shown = QPixmap::fromImage(picture.scaled(2112, 1728));
        benchmark::DoNotOptimize(shown.cacheKey());
    }
}

// A folder of 2,000 bitmaps listed as tiles by the file list with its pictures on, against
// opening, reading the 54 header bytes of and closing each file in a plain loop. Measured: the
// window's thread from the folder asked for until the list holds its 2,000 entries, each with
// the room of its picture, and has asked for the pictures of its rows in sight, its events
// handled (the pictures already read taken in): the list is then filled and takes input, the
// pictures coming in after from the reading thread. The list has the window's size and is not
// shown: laying out its rows is Qt's work, the same with the pictures off, and is left out.
struct BigFolder
{
    TestSupport::TempFolder dir;
    Platform::MachineFileSystem files;
    QListWidget list;
    Browser::OutsideChanges changes;
    Browser::FileList fileList{list, files, changes};
    QListWidget plainList;
    Browser::FileList plainFileList{plainList, files, changes};
    std::vector<std::string> paths;

    BigFolder()
    {
        const auto tile = TestSupport::MakeBmp(TestSupport::TestPicture(96, 72, 8));
        for (int n = 0; n < 2000; ++n) {
            paths.push_back(dir / ("tile" + std::to_string(n) + ".bmp"));
            std::ofstream(paths.back(), std::ios::binary)
                .write(reinterpret_cast<const char*>(tile.data()), std::streamsize(tile.size()));
        }
        list.resize(171, 212); // as in the window at 96 dots per inch
        fileList.SetFilter(Image::IsTileHeader);
        fileList.SetThumbnails(true);
        plainFileList.SetFilter(Image::IsTileHeader);
    }
};

BigFolder* theFolder = nullptr;

void FillFileList(benchmark::State& state)
{
    BigFolder& f = *theFolder;
    for (auto _ : state) {
        f.fileList.Populate("C:", f.dir.Path().string());
        QCoreApplication::processEvents();
    }
    if (f.list.count() != 2000)
        state.SkipWithError("not every tile was listed");
    // The rows in sight have their pictures; the last row, far out of sight, none.
    f.fileList.WaitForThumbnails();
    const auto pictured = [&](int row) {
        return f.list.item(row)->icon().pixmap(32, 32).toImage().pixel(16, 16) != 0;
    };
    if (!pictured(0) || pictured(1999))
        state.SkipWithError("the pictures asked for are not those of the rows in sight");
}

// The same list with the pictures off.
void FillFileListWithoutPictures(benchmark::State& state)
{
    BigFolder& f = *theFolder;
    for (auto _ : state) {
        f.plainFileList.Populate("C:", f.dir.Path().string());
        QCoreApplication::processEvents();
    }
    if (f.plainList.count() != 2000)
        state.SkipWithError("not every tile was listed");
}

void FillFileListReference(benchmark::State& state)
{
    char header[54];
    for (auto _ : state) {
        for (const std::string& path : theFolder->paths) {
            const int fd = ::open(path.c_str(), O_RDONLY);
            benchmark::DoNotOptimize(::read(fd, header, sizeof header));
            ::close(fd);
        }
    }
}

void ProbeHeaders(benchmark::State& state)
{
    for (auto _ : state)
        for (const std::string& path : theFolder->paths)
            benchmark::DoNotOptimize(Image::ReadBitmapHeader(path, theFolder->files));
}

BENCHMARK(FillFileList)->Unit(benchmark::kMillisecond);
BENCHMARK(FillFileListWithoutPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(FillFileListReference)->Unit(benchmark::kMillisecond);
BENCHMARK(ProbeHeaders)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveThroughWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(ViewerRedrawAtTwice)->Unit(benchmark::kMillisecond);
BENCHMARK(ViewerRedrawReference)->Unit(benchmark::kMillisecond);
BENCHMARK(ComposeAndWrite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Window window;
    theWindow = &window;
    BigFolder folder;
    theFolder = &folder;
    // The list without pictures has no budget of its own: it shows what the pictures add. Nor
    // has the save: the window's share is its 864 event pumps and the progress bar's repaints,
    // whose cost is the window system's; the figure shows what that share is.
    return RunWithBudgets(argc, argv,
                          {{"FillFileList", "FillFileListReference", 2.0},
                           {"FillFileListWithoutPictures", "FillFileListReference", 0.0},
                           {"ViewerRedrawAtTwice", "ViewerRedrawReference", 2.0},
                           {"SaveThroughWindow", "ComposeAndWrite", 0.0}});
}

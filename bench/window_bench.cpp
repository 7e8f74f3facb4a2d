// Saving a full grid through the main window, progress window and event pumps included, beside
// the core's composition and write of the same grid: the window may add its pumps and repaints,
// never work per byte.
#include <QApplication>

#include "app/form1.h"
#include "assembler/composition.h"
#include "bench/ratio_reporter.h"
#include "image/bmp_file.h"
#include "tests/fakes/memory_file_system.h"
#include "tests/fakes/scripted_user_interface.h"
#include "tests/support/bmp_builder.h"

namespace {

class NoProgress : public Platform::Progress
{
public:
    void SetStage(const std::string&) override {}
    void SetMaximum(double) override {}
    void SetValue(double) override {}
    void SetVisible(bool) override {}
    void Refresh() override {}
    void PumpEvents() override {}
    void SetBusy(bool) override {}
};

struct Window
{
    Fakes::MemoryFileSystem files;
    Fakes::ScriptedUserInterface ui;
    Platform::TableDrives drives;
    Form1 form{files, drives, ui, 15.0};

    Window()
    {
        form.show();
        form.lstFiles->addItem("tile.bmp");
        for (int n = 0; n < 132; ++n) {
            form.CurrentTile = TestSupport::TestPicture(96, 72, 8, n);
            form.AddToTileset();
        }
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
    for (auto _ : state) {
        w.ui.SaveNames = {"set.bmp"};
        w.form.SaveTilesetCommand();
    }
}

void ComposeAndWrite(benchmark::State& state)
{
    Window& w = TheWindow();
    NoProgress progress;
    for (auto _ : state) {
        ImageData image;
        TileModule::ComposeTileset(w.form.Assembler(), image, progress);
        modFileBMP::WriteBitmap("set.bmp", image, w.files);
    }
}

BENCHMARK(SaveThroughWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(ComposeAndWrite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Window window;
    theWindow = &window;
    // No budget: the window's share is its 864 event pumps and the progress bar's repaints,
    // whose cost is the window system's; the figure shows what that share is.
    return RunWithBudgets(argc, argv, {{"SaveThroughWindow", "ComposeAndWrite", 0.0}});
}

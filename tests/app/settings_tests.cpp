#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>
#include <filesystem>
#include <fstream>
#include <functional>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "app/report_window.h"
#include "app/settings.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/temp_folder.h"

// What the window keeps between runs, and what it tells on its status line.
namespace {

using namespace WindowTests;

std::string Read(const std::string& path)
{
    std::ifstream in(TestSupport::PathOf(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream(TestSupport::PathOf(path), std::ios::binary) << bytes;
}

class Remembering : public MainWindow
{
protected:
    TestSupport::TempFolder dir;
    QString file = QString::fromStdString(dir / "quorvant.ini");

    // A run of the program on the settings file: its window started as main starts it.
    std::unique_ptr<Form1> Run(std::unique_ptr<Settings>& settings)
    {
        settings = Settings::InFile(file);
        auto made = std::make_unique<Form1>(files, drives, ui, 15.0, settings.get());
        made->Start({});
        return made;
    }
};

TEST_F(Remembering, ANewRunTakesUpTheFolderOptionsZoomAndRecentTilesets)
{
    files.Put("/c/maps/t.bmp", MakeBmp(TestPicture(96, 72, 8, 1)));
    std::string folder; // as the tree joins it on this system
    {
        std::unique_ptr<Settings> settings;
        std::unique_ptr<Form1> first = Run(settings);
        first->OpenFiles({"/c/maps/t.bmp"});
        folder = first->File1().HostFolder();
        ASSERT_FALSE(folder.empty());
        Control<QPushButton>(*first, "cmdAdd")->click();
        ui.SaveNames.push_back("/c/maps/set.bmp");
        Control<QPushButton>(*first, "cmdSave")->click();
        WindowTests::SelectTab(*first, 2);
        Control<QAction>(*first, "mnuRipDigits")->trigger();
        WindowTests::SelectTab(*first, 3);
        Control<QAction>(*first, "mnuDouble")->trigger();
        first->Remember();
    }
    std::unique_ptr<Settings> settings;
    std::unique_ptr<Form1> second = Run(settings);
    EXPECT_EQ(second->File1().HostFolder(), folder);
    EXPECT_TRUE(Control<QAction>(*second, "mnuRipDigits")->isChecked());
    EXPECT_FALSE(Control<QAction>(*second, "mnuRipSkipBlank")->isChecked());
    EXPECT_EQ(second->Viewer().Zoom(), ViewerZoom::Double);
    EXPECT_EQ(ui.SaveDialogKinds, std::vector{Platform::SaveFor::Tileset});

    // The recent tileset opens into the grid; once gone, it is named and taken off the list.
    QAction* recent = Control<QAction>(*second, "mnuRecent1");
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(recent->text().contains("/c/maps/set.bmp"));
    recent->trigger();
    EXPECT_EQ(second->Assembler().Grid().TileCount(), 1);
    EXPECT_EQ(second->Assembler().Workshop().TilesetPath(), "/c/maps/set.bmp");
    files.Delete("/c/maps/set.bmp");
    recent->trigger();
    ASSERT_EQ(ui.Shown.size(), 2u); // "File saved." and the missing file
    EXPECT_EQ(ui.Shown.back().Text,
              "/c/maps/set.bmp is not there any more: it is taken off the recent tilesets.");
    EXPECT_TRUE(settings->RecentTilesets().isEmpty());
    EXPECT_FALSE(recent->isVisible());
}

// The report windows dock beside the tabs: the window widens by them, so the zoom view is
// whole and uncovered; a second opens tabbed with the first; a new run has them where they were.
TEST_F(Remembering, TheReportWindowsDockBesideTheViewAndComeBackWhereTheyWere)
{
    const auto uncovered = [](Form1& in, const char* dockName) {
        auto* dock = Control<QDockWidget>(in, dockName);
        const QRect zoom(Control<QWidget>(in, "frViewFrame")->mapTo(&in, QPoint(0, 0)),
                         Control<QWidget>(in, "frViewFrame")->size());
        EXPECT_TRUE(dock->isVisible()) << dockName;
        EXPECT_FALSE(dock->isFloating()) << dockName;
        EXPECT_FALSE(dock->geometry().intersects(zoom)) << dockName;
        EXPECT_GE(in.centralWidget()->width(), in.centralWidget()->minimumWidth()) << dockName;
        EXPECT_EQ(in.dockWidgetArea(dock), Qt::RightDockWidgetArea) << dockName;
    };
    {
        std::unique_ptr<Settings> settings;
        std::unique_ptr<Form1> first = Run(settings);
        const int width = first->width();
        Load(TestPicture(96, 72, 8, 1), *first);
        Control<QPushButton>(*first, "cmdAdd")->click();
        Control<QAction>(*first, "mnuColours")->trigger();
        uncovered(*first, "frmColoursDock");
        EXPECT_GT(first->width(), width);
        const int widened = first->width();
        Control<QAction>(*first, "mnuDuplicates")->trigger();
        uncovered(*first, "frmDuplicatesDock");
        EXPECT_EQ(first->width(), widened); // in the same room, tabbed
        EXPECT_EQ(first->tabifiedDockWidgets(Control<QDockWidget>(*first, "frmColoursDock")),
                  QList<QDockWidget*>{Control<QDockWidget>(*first, "frmDuplicatesDock")});
        first->Remember();
    }
    std::unique_ptr<Settings> settings;
    std::unique_ptr<Form1> second = Run(settings);
    uncovered(*second, "frmDuplicatesDock");
    EXPECT_FALSE(Control<QDockWidget>(*second, "frmTilingAssemblerDock")->isVisible());
    // Filled as it came into sight.
    EXPECT_FALSE(Control<ReportWindow>(*second, "frmDuplicates")->Heading()->text().isEmpty());
}

#ifndef _WIN32
// A settings file that is no regular file is neither opened (a pipe would hold the start) nor
// replaced (a device's link would make the device a file): the run starts as a first one, keeps
// its settings for itself and says so.
TEST_F(Remembering, ASettingsFileThatIsNoRegularFileIsLeftAsItIs)
{
    const std::string path = file.toStdString();
    const struct
    {
        const char* what;
        std::function<void()> make;
        mode_t kind;
    } cases[] = {
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, S_IFIFO},
        {"a link to a device", [&] { ASSERT_EQ(::symlink("/dev/null", path.c_str()), 0); },
         S_IFCHR},
        {"a folder", [&] { ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); }, S_IFDIR},
    };
    const QSize firstStart = form.size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(TestSupport::PathOf(path));
        c.make();
        {
            std::unique_ptr<Settings> settings;
            std::unique_ptr<Form1> run = Run(settings);
            EXPECT_EQ(run->size(), firstStart);
            EXPECT_TRUE(settings->NotKept().contains("kept for this run only"));
            EXPECT_EQ(run->findChild<QLabel*>("lblFile")->text(), settings->NotKept());
            run->Remember();
            settings->Sync();
        }
        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.kind);
    }
    std::filesystem::remove_all(TestSupport::PathOf(path));
}
#endif

TEST_F(Remembering, ADamagedSettingsFileIsSetAsideAndTheWindowStartsAsOnAFirstStart)
{
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"bytes of no text", std::string("\x00\xff\xfe\x01[\x80garbage\x00", 14)},
        {"a section never closed", "[Window\nPlace=@Rect(0 0 900 700)\n"},
        {"another program's settings", "[General]\ncolour=blue\n"},
        {"a format to come", "[General]\nFormat=2\n[Viewer]\nZoom=2\n"},
    };
    const QSize firstStart = form.size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write(file.toStdString(), c.bytes);
        std::unique_ptr<Settings> settings;
        std::unique_ptr<Form1> run = Run(settings);
        EXPECT_EQ(QFileInfo(settings->SetAside()).fileName(), "quorvant.ini.damaged");
        EXPECT_EQ(Read(file.toStdString() + ".damaged"), c.bytes);
        EXPECT_EQ(run->size(), firstStart);
        EXPECT_EQ(run->Viewer().Zoom(), ViewerZoom::Fit);
        EXPECT_EQ(run->File1().HostFolder(), "");
    }
    // A file this program wrote is taken as it is, values that do not fit left out one by one.
    Write(file.toStdString(), "[General]\nFormat=1\n[Viewer]\nZoom=7\n[Ripper]\n"
                              "LeaveOutBlank=true\nThreeDigits=maybe\n");
    std::unique_ptr<Settings> settings;
    std::unique_ptr<Form1> run = Run(settings);
    EXPECT_TRUE(settings->SetAside().isEmpty());
    EXPECT_EQ(run->Viewer().Zoom(), ViewerZoom::Fit);
    EXPECT_TRUE(Control<QAction>(*run, "mnuRipSkipBlank")->isChecked());
    EXPECT_FALSE(Control<QAction>(*run, "mnuRipDigits")->isChecked());
}

TEST(WindowPlace, APlaceOrSizeNoScreenHoldsIsDropped)
{
    const QSize smallest(682, 620);
    const std::vector<QRect> screens = {QRect(0, 0, 1280, 1024), QRect(1280, 0, 1920, 1080)};
    const struct
    {
        const char* what;
        QRect kept;
        QRect placed;
    } cases[] = {
        {"on the first screen", QRect(50, 40, 1100, 760), QRect(50, 40, 1100, 760)},
        {"on the second screen", QRect(1400, 100, 1100, 760), QRect(1400, 100, 1100, 760)},
        {"off every screen", QRect(5000, 3000, 1100, 760), QRect(90, 132, 1100, 760)},
        {"across the two", QRect(1000, 100, 1100, 760), QRect(90, 132, 1100, 760)},
        {"larger than the first", QRect(0, 0, 1800, 1000), QRect(1340, 40, 1800, 1000)},
        {"larger than any", QRect(0, 0, 4000, 3000), QRect()},
        {"smaller than the window can be", QRect(10, 10, 200, 100), QRect(10, 10, 682, 620)},
        {"none kept", QRect(), QRect()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Form1::PlaceOnScreens(c.kept, screens, smallest), c.placed) << c.what;
}

// The status line under the tabs.
TEST_F(MainWindow, TheStatusLineTellsTheTilesetTheSelectionAndThePixelUnderTheMouse)
{
    auto* status = Find<FittedLabel>("lblStatus");
    auto* pointer = Find<QLabel>("lblPointer");
    EXPECT_EQ(status->FullText(), "new tileset \u00b7 0 tiles");
    AddTiles(14);
    EXPECT_EQ(status->FullText(), "new tileset * \u00b7 14 tiles");
    ui.SaveNames.push_back("/c/My Set.bmp");
    Button("cmdSave")->click();
    EXPECT_EQ(status->FullText(), "My Set.bmp \u00b7 14 tiles \u00b7 Save writes /c/My Set.bmp");
    // Tile 14 is the second of the second column, as the rip numbers it.
    QTest::mouseClick(Picture("Picture2"), Qt::LeftButton, {}, CellCentre(1, 1));
    EXPECT_EQ(status->FullText(), "My Set.bmp \u00b7 14 tiles \u00b7 tile 14 (column 2, row 2) "
                                  "\u00b7 Save writes /c/My Set.bmp");

    // The tile under the mouse and its pixel: the test pictures' pixel 5, 7 of tile 14.
    QMouseEvent move(QEvent::MouseMove, QPointF(96 + 5, 72 + 7), QPointF(), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(Picture("Picture2"), &move);
    const Image::ImageData& tile = form.Assembler().Grid().TileGrid[1].Tiles[1];
    const QRgb colour = ToQImage(tile).pixel(5, 7);
    EXPECT_EQ(pointer->text(),
              QString::asprintf("tile 14 \u00b7 pixel 5, 7: #%02X%02X%02X", qRed(colour),
                                qGreen(colour), qBlue(colour)) +
                  (tile.BitCount == 8 ? QString(", index %1").arg(ToQImage(tile).pixelIndex(5, 7))
                                      : QString()));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Picture("Picture2"), &leave);
    EXPECT_EQ(pointer->text(), "");

    // Saved colours: the whole sentence, which the frame cuts.
    Entry("mnuShowSaved")->trigger();
    EXPECT_TRUE(status->FullText().endsWith(Find<FittedLabel>("lblSavedColours")->FullText()));
    EXPECT_FALSE(Find<FittedLabel>("lblSavedColours")->FullText().isEmpty());

    // The Viewer tells its zoom.
    SelectTab(3);
    Load(TestPicture(1056, 864, 8, 2));
    EXPECT_TRUE(status->FullText().startsWith("zoom: fitted, "))
        << status->FullText().toStdString();
    Entry("mnuActual")->trigger();
    EXPECT_EQ(status->FullText(), "zoom: 100 %");
}

} // namespace

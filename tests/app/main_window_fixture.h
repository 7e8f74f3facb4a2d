#pragma once

#include <QApplication>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

#include "app/form1.h"
#include "app/screen_density.h"
#include "assembler/composition.h"
#include "assembler/grid_edit.h"
#include "assembler/tile_grid.h"
#include "image/bmp_file.h"
#include "image/image_effects.h"
#include "image/tile_image.h"
#include "platform/file_error.h"
#include "platform/host_path.h"
#include "platform/memory_surface.h"
#include "platform/progress.h"
#include "platform/this_machine.h"
#include "ripper/rip_tiles.h"
#include "tests/fakes/faulty_file_system.h"
#include "tests/fakes/memory_file_system.h"
#include "tests/fakes/scripted_user_interface.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/composition_oracle.h"
#include "tests/support/temp_folder.h"

// What the window tests share: finding controls by their names, the user's clicks on tabs,
// drives and files, and the window on a disk in memory or on real folders.
namespace WindowTests {

using Fakes::ShownMessage;
using Platform::Answer;
using Platform::Buttons;
using Platform::Icon;
using TestSupport::MakeBmp;
using TestSupport::TestPicture;

// The desktop's language for one test, the one before back at its end.
class DesktopLanguage
{
public:
    explicit DesktopLanguage(const QLocale& language) { QLocale::setDefault(language); }
    ~DesktopLanguage() { QLocale::setDefault(before_); }
    DesktopLanguage(const DesktopLanguage&) = delete;
    DesktopLanguage& operator=(const DesktopLanguage&) = delete;

private:
    QLocale before_;
};

inline const std::string kExitOffer =
    "You really otta save your set before you exit the Quorvant...";

// A control of the window, by its object name.
template<typename T> T* Control(Form1& in, const char* name)
{
    T* found = in.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// A click on a tab.
inline void SelectTab(Form1& in, int tab)
{
    auto* strip = Control<QTabBar>(in, "tsTabStrip");
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(tab - 1).center());
}

// A click on a drive's node in the tree.
inline void ClickDrive(Form1& in, const char* text)
{
    auto* tree = Control<QTreeWidget>(in, "DirTree");
    const auto found = tree->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(found.first()).center());
}

// A click on an entry of the file list, with Ctrl or Shift when `keys` say.
inline void ClickFile(Form1& in, const std::string& name, Qt::KeyboardModifiers keys = {})
{
    auto* list = Control<QListWidget>(in, "lstFiles");
    const auto found = list->findItems(QString::fromStdString(name), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name;
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, keys,
                      list->visualItemRect(found.first()).center());
}

// The main window as a user meets it: files on drive C: (the folder "/c" of a disk held in
// memory; D: is an empty one), reached through the tree and the list, and every command given
// through its button, menu entry or key.
class MainWindow : public ::testing::Test
{
protected:
    Fakes::MemoryFileSystem files;
    Fakes::ScriptedUserInterface ui;
    Platform::TableDrives drives{{{'C', {"/c", Platform::DriveKind::Fixed, "WORK"}},
                                  {'D', {"/d", Platform::DriveKind::Fixed, "EMPTY"}}}};
    std::unique_ptr<Form1> window = MakeWindow(ui);
    Form1& form = *window;
    int loaded = 0;

    std::unique_ptr<Form1> MakeWindow(Fakes::ScriptedUserInterface& user)
    {
        // Laid out as the program lays its window out on this screen.
        auto made = std::make_unique<Form1>(files, drives, user, ScreenDensity::TwipsPerPixel());
        made->show();
        // Active, as the window a user works in is: the keyboard's focus and shortcuts reach it.
        made->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(made.get()));
        return made;
    }
    template<typename T> T* Find(const char* name) { return Control<T>(form, name); }
    QAction* Entry(const char* name) { return Find<QAction>(name); }
    QPushButton* Button(const char* name) { return Find<QPushButton>(name); }
    QScrollBar* Bar(const char* name) { return Find<QScrollBar>(name); }
    PictureBox* Picture(const char* name) { return Find<PictureBox>(name); }
    QListWidget* List() { return Find<QListWidget>("lstFiles"); }
    bool Shown(const char* menu) { return Find<QMenu>(menu)->menuAction()->isVisible(); }
    static FrmStatus* StatusWindow()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == "frmStatus")
                return static_cast<FrmStatus*>(window);
        return nullptr;
    }

    void SelectTab(int tab) { WindowTests::SelectTab(form, tab); }
    // Puts `picture` on drive C: and loads it on the selected tab through the tree and the list.
    void Load(const Image::ImageData& picture, Form1& in)
    {
        const std::string name = "f" + std::to_string(++loaded) + ".bmp";
        files.Put("/c/" + name, MakeBmp(picture));
        ClickDrive(in, "Work (C:)");
        ClickFile(in, name);
    }
    void Load(const Image::ImageData& picture) { Load(picture, form); }
    void AddTiles(int count)
    {
        for (int i = 0; i < count; ++i) {
            Load(TestPicture(96, 72, i % 3 == 2 ? 24 : 8, i + 1));
            Button("cmdAdd")->click();
        }
    }
};

// The workshop: the zoom view's cells, by a click at their middle.
inline QPoint CellCentre(int column, int row)
{
    return QPoint(column * 96 + 48, row * 72 + 36);
}

// The window on real folders, for what only a real disk shows: links, and the files a rip
// must leave alone.
class WindowOnDisk : public ::testing::Test
{
protected:
    TestSupport::TempFolder dir;
    Platform::MachineFileSystem files;
    Fakes::ScriptedUserInterface ui;
    Platform::TableDrives drives;
    std::unique_ptr<Form1> form;

    void SetUp() override
    {
        std::filesystem::create_directories(dir.Path() / "c/Maps");
        drives.Set('C', {dir / "c", Platform::DriveKind::Fixed, "WORK DISK"});
        Put("c/Maps/a.bmp", MakeBmp(TestPicture(96, 72, 8)));
        Put("c/Maps/d.bmp", MakeBmp(TestPicture(1056, 864, 8)));
        Put("c/Maps/f.bmp", MakeBmp(TestPicture(288, 72, 8)));
        Put("c/Maps/grass1.bmp", MakeBmp(TestPicture(288, 144, 8)));
        form = std::make_unique<Form1>(files, drives, ui, 15.0);
        form->show();
        auto* tree = form->findChild<QTreeWidget*>("DirTree");
        QTreeWidgetItem* drive = tree->topLevelItem(0);
        drive->setExpanded(true);
        QTreeWidgetItem* maps = drive->child(0);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(maps).center());
    }
    void Put(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::vector<std::uint8_t> Bytes(const std::string& name)
    {
        std::ifstream in(dir / name, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    void Click(const std::string& name) { ClickFile(*form, name); }
    template<typename T> T* Find(const char* name) { return form->findChild<T*>(name); }
};

// Files dragged from a file manager and dropped on `target`, through Qt's own events.
inline void Drop(QWidget* target, const std::vector<std::string>& paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& path : paths)
        urls.append(QUrl::fromLocalFile(QString::fromStdString(path)));
    data.setUrls(urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// The size of the blocks in which `drawn` (a grab, in device pixels) shows `picture` from its
// top-left corner, as much of it as the grab holds: every run of one colour, along every row and
// column, as long as the first, and every block the colour of its pixel of the picture. 0 when
// they are not: runs of 1, 2, 1, 2 pixels at 150 %, or colours blended. The picture's
// neighbouring pixels must differ.
inline int BlockSize(const QImage& drawn, const QImage& picture)
{
    int block = 1;
    while (block < drawn.width() && drawn.pixel(block, 0) == drawn.pixel(0, 0))
        ++block;
    const int width = std::min(picture.width(), drawn.width() / block) * block;
    const int height = std::min(picture.height(), drawn.height() / block) * block;
    if (width == 0 || height == 0)
        return 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (drawn.pixel(x, y) != picture.pixel(x / block, y / block))
                return 0;
    return block;
}

// As on the screens of the ctest entries app_tests_at_*_dpi, Qt's offscreen platform given one
// screen of a density and a size each: these run only there, and are left out of the run at the
// usual scale.
class AtTheScreensScale : public MainWindow
{
protected:
    // The whole magnification nearest to the screen's scale: a picture pixel's block at 1 x.
    int scale = int(std::lround(form.devicePixelRatioF()));
};

} // namespace WindowTests

// A seeded random session: thousands of user actions on the main window over a drive of its own
// (good tiles, 24-bit tiles, tilesets, damaged and top-down files, a folder that comes and goes),
// every box and dialog answered at random. After each step what must always hold is checked. A
// failure names its seed and step; QUORVANT_SESSION_SEED=N replays one seed,
// QUORVANT_SESSION_STEPS=N sets the steps per seed.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <random>
#include <set>

#include "app/commands/menu_table.h"
#include "app/commands/workshop.h"
#include "app/form1.h"
#include "app/picture_box.h"
#include "app/report_window.h"
#include "assembler/tile_grid.h"
#include "image/bmp_file.h"
#include "platform/this_machine.h"
#include "tests/fakes/scripted_user_interface.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/temp_folder.h"

namespace {

using Platform::Answer;
using Platform::Buttons;
using TestSupport::MakeBmp;
using TestSupport::TestPicture;

int FromEnvironment(const char* name, int otherwise)
{
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : otherwise;
}

std::vector<std::uint8_t> Bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> Entries(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

class Session
{
public:
    explicit Session(unsigned seed) : random_(seed), checks_(seed)
    {
        const auto c = dir_.Path() / "c";
        for (const char* folder : {"tiles", "sets", "out", "gone", "busy"})
            std::filesystem::create_directories(c / folder);
        for (int n = 1; n <= 6; ++n)
            Put("tiles/t" + std::to_string(n) + ".bmp", MakeBmp(TestPicture(96, 72, 8, n)));
        Put("tiles/deep1.bmp", MakeBmp(TestPicture(96, 72, 24, 7)));
        Put("tiles/deep2.bmp", MakeBmp(TestPicture(96, 72, 24, 8)));
        Put("tiles/top.bmp", MakeBmp(TestPicture(96, 72, 8, 9), {.TopDown = true}));
        Put("tiles/cut.bmp", MakeBmp(TestPicture(96, 72, 8, 10), {.TruncateTo = 3000}));
        Put("tiles/rle.bmp", MakeBmp(TestPicture(96, 72, 8, 11), {.Compression = 1}));
        Put("tiles/text.bmp", std::vector<std::uint8_t>(500, 'x'));
        Put("sets/set.bmp", MakeBmp(TestPicture(288, 144, 8, 12)));
        Put("sets/full.bmp", MakeBmp(TestPicture(1056, 864, 8, 13)));
        Put("sets/topset.bmp", MakeBmp(TestPicture(288, 216, 8, 14), {.TopDown = true}));
        Put("sets/cutset.bmp", MakeBmp(TestPicture(288, 216, 8, 15), {.TruncateTo = 5000}));
        Put("sets/wide.bmp", MakeBmp(TestPicture(1056, 504, 8, 16)));
        Put("sets/grass1.bmp", MakeBmp(TestPicture(288, 144, 8, 17)));
        Put("sets/strip.bmp", MakeBmp(TestPicture(288, 72, 8, 20))); // three tiles in a row
        Put("gone/t.bmp", MakeBmp(TestPicture(96, 72, 8, 18)));
        const std::string few = "GIMP Palette\nName: few\n#\n255 0 255\tkey\n0 0 0\n40 160 60\n";
        Put("pals/few.gpl", {few.begin(), few.end()});
        Put("pals/bad.pal", {'J', 'A', 'S', 'C'});
        // grass1.bmp is left out: a rip of another tileset named grass.bmp replaces it, as the
        // user asked; ripping grass1.bmp itself under that name is refused.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(c))
            if (entry.is_regular_file() && entry.path().parent_path().filename() != "gone" &&
                entry.path().filename() != "grass1.bmp")
                sources_[entry.path()] = Bytes(entry.path());
        drives_.Set('C', {(dir_ / "c"), Platform::DriveKind::Fixed, "SESSION"});
        drives_.Set('D', {(dir_ / "c/out"), Platform::DriveKind::RamDisk, "OUT"});
        drives_.Set('E', {(dir_ / "c/sets"), Platform::DriveKind::Fixed, "SETS"});
        drives_.Set('F', {(dir_ / "no-disc"), Platform::DriveKind::CdRom, ""});
        ui_.Decide = [this](const Fakes::ShownMessage& box) {
            // Now and then another program makes or removes folders while the box is up, and the
            // box's own event loop runs meanwhile.
            if (Chance(30)) {
                ToggleFolder(dir_.Path() / "c/busy/a/b");
                ToggleFolder(dir_.Path() / "c/tiles/new");
                QTest::qWait(Pick(40));
            }
            return Answer(box);
        };
        ui_.ChooseName = [this](const std::string&) { return Name(); };
        NewWindow();
    }

    // Runs `steps` random actions, checking after each.
    void Run(int steps)
    {
        for (step_ = 1; step_ <= steps && !::testing::Test::HasFatalFailure(); ++step_) {
            const std::size_t shown = ui_.Shown.size();
            try {
                Act();
            } catch (const Fakes::ProgramEnded&) {
                NewWindow(); // the user starts the program again
                ++restarts_;
                continue;
            }
            mostTiles_ = std::max(mostTiles_, form_->Assembler().Grid().TileCount());
            SCOPED_TRACE(Where());
            Check(shown);
            if (step_ % 100 == 0)
                CheckSources();
        }
        CheckSources();
        EXPECT_EQ(Entries(dir_.Path()), std::set<std::string>{"c"})
            << "something was written beside the drive";
        const auto said = [this](const std::string& text) {
            return std::count_if(ui_.Shown.begin(), ui_.Shown.end(),
                                 [&](const auto& box) { return box.Text.starts_with(text); });
        };
        std::cerr << "  " << said("File saved.") << " saves, " << said("Tiles Ripped.") << " rips, "
                  << said("Nothing was ripped") << " refused, " << said("Unknown")
                  << " unknown failures, " << restarts_ << " restarts, at most " << mostTiles_
                  << " tiles\n";
    }

    std::string Where() const { return "step " + std::to_string(step_) + ", " + action_; }

private:
    void Put(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream(dir_ / ("c/" + name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
    // Makes `folder` and the folders above it when it is not there; otherwise removes it.
    static void ToggleFolder(const std::filesystem::path& folder)
    {
        std::error_code ignored; // the folder above may be gone itself
        if (std::filesystem::exists(folder))
            std::filesystem::remove_all(folder, ignored);
        else
            std::filesystem::create_directories(folder, ignored);
    }
    bool Chance(int percent) { return Pick(100) < percent; }
    template<typename T> T* Find(const char* name) { return form_->findChild<T*>(name); }

    void NewWindow()
    {
        form_.reset(); // the old window is gone before the new one opens
        form_ = std::make_unique<Form1>(files_, drives_, ui_, 15.0);
        form_->show();
    }

    // The user's answer to a box: any of its buttons, but never Abort, which ends the program
    // from inside a window event (exits are taken through their own controls instead).
    Platform::Answer Answer(const Fakes::ShownMessage& box)
    {
        switch (box.Buttons) {
        case Buttons::OkCancel:
            return Chance(50) ? Platform::Answer::Ok : Platform::Answer::Cancel;
        case Buttons::AbortRetryIgnore:
            return Chance(50) ? Platform::Answer::Retry : Platform::Answer::Ignore;
        case Buttons::YesNo:
        case Buttons::YesNoDefaultNo:
            return Chance(50) ? Platform::Answer::Yes : Platform::Answer::No;
        case Buttons::YesNoCancel:
            return Chance(34)   ? Platform::Answer::Cancel
                   : Chance(50) ? Platform::Answer::Yes
                                : Platform::Answer::No;
        case Buttons::Ok:
            break;
        }
        return Platform::Answer::Ok;
    }

    // The name the user gives the save dialog: nothing, a new file on the drive, or one that
    // makes a rip's first tile the tileset it rips.
    std::string Name()
    {
        const int choice = Pick(10);
        if (choice == 0)
            return {};
        named_ = choice == 1 ? dir_ / "c/sets/grass.bmp"
                             : dir_ / ("c/out/f" + std::to_string(Pick(5)) + ".bmp");
        return named_;
    }

    void Click(QWidget* widget, QPoint at) { QTest::mouseClick(widget, Qt::LeftButton, {}, at); }

    // A command of the workshop's table from `menu`, by its entry or one of its keys.
    void RunFromTable(Commands::MenuId menu)
    {
        std::vector<const Commands::MenuEntry*> rows;
        for (const auto& command : Commands::Workshop::Table())
            if (const auto& row = Commands::EntryNamed(command.Name); row.Menu == menu)
                rows.push_back(&row);
        const Commands::MenuEntry& row = *rows[std::size_t(Pick(int(rows.size())))];
        // A palette for "Use Palette...": a palette file, a picture's, or a file that holds none.
        const char* palettes[] = {"pals/few.gpl", "sets/set.bmp", "tiles/deep1.bmp",
                                  "pals/bad.pal"};
        ui_.OpenNames = {dir_ / (std::string("c/") + palettes[Pick(4)])};
        if (Chance(50) || row.Shortcuts.empty()) {
            action_ = std::string("the entry ") + row.Name;
            Find<QAction>(row.Name)->trigger();
            return;
        }
        const char* key = row.Shortcuts[std::size_t(Pick(int(row.Shortcuts.size())))];
        action_ = std::string("the key ") + key + " (" + row.Name + ")";
        // The keys reach the window as the user's would: the zoom view has the focus.
        auto* zoom = Find<PictureBox>("Picture2");
        zoom->setFocus();
        QTest::keySequence(zoom, QKeySequence(QString::fromLatin1(key)));
    }

    // The reports' windows clicked, the tiling previewed, the Viewer's tileset compared.
    void PaletteWorkshop()
    {
        const int choice = Pick(4);
        if (choice == 0) {
            action_ = "preview the tiling";
            const char* entries[] = {"mnuTilingAssembler", "mnuTilingRipper", "mnuTilingViewer"};
            Find<QAction>(entries[Pick(3)])->trigger();
        } else if (choice == 1) {
            action_ = "compare the Viewer's tileset with another";
            const char* sets[] = {"sets/set.bmp", "sets/full.bmp", "pals/few.gpl"};
            ui_.OpenNames = {dir_ / (std::string("c/") + sets[Pick(3)])};
            Find<QAction>("mnuCompare")->trigger();
        } else {
            action_ = "click a line of a report";
            auto* window =
                form_->findChild<ReportWindow*>(choice == 2 ? "frmColours" : "frmDuplicates");
            if (!window || window->List()->count() == 0)
                return;
            QListWidgetItem* line = window->List()->item(Pick(window->List()->count()));
            window->List()->scrollToItem(line);
            Click(window->List()->viewport(), window->List()->visualItemRect(line).center());
        }
    }

    void Act()
    {
        named_.clear();
        auto* tree = Find<QTreeWidget>("DirTree");
        auto* list = Find<QListWidget>("lstFiles");
        auto* tabs = Find<QTabBar>("tsTabStrip");
        // Adds come often and clears and exits seldom, so grids fill up to and past the full one.
        switch (Pick(25)) {
        case 20:
        case 21: {
            action_ = "select a tile by a click or the arrows";
            auto* zoom = Find<PictureBox>("Picture2");
            if (Chance(20)) {
                // The wheel, Shift for sideways, a notch or two either way.
                const int notches = Chance(50) ? 1 + Pick(2) : -1 - Pick(2);
                QWheelEvent wheel(QPointF(10, 10), zoom->mapToGlobal(QPointF(10, 10)), {},
                                  {0, notches * 120}, Qt::NoButton,
                                  Chance(50) ? Qt::ShiftModifier : Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                QApplication::sendEvent(zoom, &wheel);
            } else if (Chance(20)) {
                action_ = "drag a tile in the zoom view";
                QTest::mousePress(zoom, Qt::LeftButton, {},
                                  QPoint(Pick(zoom->width()), Pick(zoom->height())));
                QTest::mouseRelease(zoom, Qt::LeftButton, {},
                                    QPoint(Pick(zoom->width() + 12), Pick(zoom->height() + 12)));
            } else if (Chance(50)) {
                // Now and then with Shift or Ctrl, selecting several.
                const Qt::KeyboardModifiers keys[] = {Qt::NoModifier, Qt::NoModifier,
                                                      Qt::ShiftModifier, Qt::ControlModifier};
                QTest::mouseClick(zoom, Qt::LeftButton, keys[Pick(4)],
                                  QPoint(Pick(zoom->width()), Pick(zoom->height())));
            } else {
                const Qt::Key keys[] = {Qt::Key_Up,    Qt::Key_Down, Qt::Key_Left,
                                        Qt::Key_Right, Qt::Key_Home, Qt::Key_End};
                QTest::keyClick(zoom, keys[Pick(6)],
                                Chance(25) ? Qt::ShiftModifier : Qt::NoModifier);
            }
            break;
        }
        case 22: {
            if (Chance(70)) {
                RunFromTable(Commands::MenuId::Edit);
                break;
            }
            PaletteWorkshop();
            break;
        }
        case 23: {
            action_ = "open a tileset into the grid";
            const char* sets[] = {"set.bmp",    "full.bmp",   "wide.bmp",
                                  "cutset.bmp", "grass1.bmp", "strip.bmp"};
            if (Chance(50)) {
                ui_.OpenNames = {dir_ / (std::string("c/sets/") + sets[Pick(6)])};
                Find<QAction>("mnuOpen")->trigger();
            } else {
                Find<QPushButton>("cmdEditInAssembler")->click();
            }
            break;
        }
        case 0:
        case 1: {
            action_ = "click a node";
            std::vector<QTreeWidgetItem*> nodes;
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                nodes.push_back(*it);
            if (nodes.empty())
                return;
            QTreeWidgetItem* node = nodes[std::size_t(Pick(int(nodes.size())))];
            tree->scrollToItem(node);
            Click(tree->viewport(), tree->visualItemRect(node).center());
            break;
        }
        case 2: {
            action_ = "open or close a node";
            if (QTreeWidgetItem* node = tree->currentItem(); node && node->childCount() > 0)
                node->setExpanded(!node->isExpanded());
            break;
        }
        case 24: {
            action_ = "resize the window, or zoom the Viewer or the zoom view";
            if (Chance(50)) {
                const QSize first = form_->minimumSize();
                form_->resize(first + QSize(Pick(500), Pick(400)));
            } else {
                // The View menu's check entries of the tabs, as the menu table has them.
                std::vector<const char*> zooms;
                for (const Commands::MenuEntry& row : Commands::MenuEntries())
                    if (row.Menu == Commands::MenuId::View && row.Checkable &&
                        row.Owner != Commands::EntryOwner::Window)
                        zooms.push_back(row.Name);
                const char* entry = zooms[std::size_t(Pick(int(zooms.size())))];
                action_ = std::string("the entry ") + entry;
                Find<QAction>(entry)->trigger();
            }
            break;
        }
        case 3:
            action_ = "click a tab, or go round them by the keyboard";
            if (Chance(70)) {
                Click(tabs, tabs->tabRect(Pick(3)).center());
            } else {
                const QKeySequence keys[] = {QKeySequence(Qt::CTRL | Qt::Key_Tab),
                                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                                             QKeySequence(Qt::CTRL | Qt::Key_PageDown),
                                             QKeySequence(Qt::CTRL | Qt::Key_PageUp)};
                QTest::keySequence(form_.get(), keys[Pick(4)]);
            }
            break;
        case 4:
        case 5: {
            action_ = "click a file";
            if (list->count() == 0)
                return;
            QListWidgetItem* entry = list->item(Pick(list->count()));
            list->scrollToItem(entry);
            // Now and then with Ctrl or Shift, taking several files on the Assembler's tab.
            const Qt::KeyboardModifiers keys[] = {Qt::NoModifier, Qt::NoModifier,
                                                  Qt::ControlModifier, Qt::ShiftModifier};
            QTest::mouseClick(list->viewport(), Qt::LeftButton, keys[Pick(4)],
                              list->visualItemRect(entry).center());
            break;
        }
        case 6: {
            action_ = "keys in the file list";
            const Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Up,      Qt::Key_Home,  Qt::Key_End,
                                    Qt::Key_Tab,  Qt::Key_Backtab, Qt::Key_Return};
            list->setFocus();
            QTest::keyClick(list, keys[Pick(7)]);
            break;
        }
        case 7:
        case 8:
        case 9:
        case 16:
        case 17:
        case 18:
        case 19:
            action_ = "add to tileset";
            if (Chance(5)) {
                action_ = "add the same tile many times";
                for (int i = 0; i < 30; ++i)
                    Find<QPushButton>("cmdAdd")->click();
            } else if (Chance(80)) {
                Find<QPushButton>("cmdAdd")->click();
            } else {
                QTest::mouseDClick(Find<PictureBox>("pbxTilePreview"), Qt::LeftButton);
            }
            break;
        case 10: {
            action_ = "a tile effect";
            RunFromTable(Commands::MenuId::Tile);
            break;
        }
        case 11: {
            // Saving composes the whole grid; a few saves a seed say what many would.
            const int choice = Pick(100);
            action_ = choice < 2 ? "clear the tileset" : choice < 30 ? "save the tileset" : "";
            if (choice < 2)
                Find<QAction>("mnuSetClear")->trigger();
            else if (choice < 15)
                Find<QPushButton>("cmdSave")->click();
            else if (choice < 22)
                Find<QAction>("mnuSave")->trigger();
            else if (choice < 30) {
                // Save goes back to the tileset's own file, but never over a file the session
                // started with; Save As asks, offering it.
                const std::string& own = form_->Assembler().Workshop().TilesetPath();
                const bool back = choice < 26 && !sources_.contains(own);
                if (back && !own.empty())
                    named_ = own;
                Find<QAction>(back ? "mnuSaveInPlace" : "mnuSaveAs")->trigger();
            }
            break;
        }
        case 12:
            action_ = "rip";
            if (!Chance(40))
                return;
            if (Chance(50))
                Find<QPushButton>("cmdRip")->click();
            else
                Find<QAction>("mnuRip")->trigger();
            break;
        case 13: {
            action_ = "move a scroll bar";
            auto* bar = Find<QScrollBar>(Chance(50) ? "HScroll1" : "VScroll1");
            if (Chance(50))
                bar->setValue(bar->minimum() + Pick(bar->maximum() - bar->minimum() + 2));
            else
                bar->triggerAction(Chance(50) ? QAbstractSlider::SliderPageStepAdd
                                              : QAbstractSlider::SliderSingleStepSub);
            break;
        }
        case 14: {
            action_ = "a folder or a tile comes or goes, or the tree is read again";
            const auto gone = dir_.Path() / "c/gone";
            const auto outside = dir_.Path() / "c/sets/outside.bmp";
            if (Chance(30)) {
                // Another program writes or removes a tile; the list hears of it a moment later.
                if (std::filesystem::exists(outside))
                    std::filesystem::remove(outside);
                else
                    Put("sets/outside.bmp", MakeBmp(TestPicture(96, 72, 24, 19)));
                QTest::qWait(Pick(300));
            } else if (Chance(40)) {
                if (std::filesystem::exists(gone)) {
                    std::filesystem::remove_all(gone);
                } else {
                    std::filesystem::create_directory(gone);
                    Put("gone/t.bmp", MakeBmp(TestPicture(96, 72, 8, 18)));
                }
            } else if (Chance(50)) {
                Find<QPushButton>("cmdTreeReset")->click();
            } else {
                QTest::keyClick(tree, Qt::Key_F5);
            }
            break;
        }
        case 15:
            action_ = "exit";
            if (!Chance(3))
                return;
            if (form_->SelectedTab() == Tab::Ripper)
                Find<QPushButton>("cmdDoneRip")->click();
            else if (form_->SelectedTab() == Tab::Assembler)
                Find<QPushButton>("cmdDone")->click();
            else
                Find<QAction>("mnuExit")->trigger();
            break;
        }
    }

    // What must hold after every step.
    void Check(std::size_t shownBefore)
    {
        const Assembler::AssemblerState& grid = form_->Assembler().Grid();
        auto* h = Find<QScrollBar>("HScroll1");
        auto* v = Find<QScrollBar>("VScroll1");
        if (grid.Empty()) {
            ASSERT_EQ(grid.RowsInLastColumn, -1);
        } else {
            ASSERT_GE(grid.LastColumn, 0);
            ASSERT_LE(grid.LastColumn, 10);
            ASSERT_GE(grid.Rows, 1);
            ASSERT_LE(grid.Rows, 12);
            ASSERT_GE(grid.RowsInLastColumn, 1);
            ASSERT_LE(grid.RowsInLastColumn, grid.Rows);
            ASSERT_EQ(grid.TileGrid.size(), std::size_t(grid.LastColumn + 1));
            for (int c = 0; c <= grid.LastColumn; ++c) {
                const auto& tiles = grid.TileGrid[std::size_t(c)].Tiles;
                ASSERT_EQ(int(tiles.size()),
                          c < grid.LastColumn ? grid.Rows : grid.RowsInLastColumn);
                for (const Image::ImageData& tile : tiles)
                    ASSERT_TRUE(Assembler::IsTile(tile));
            }
        }
        // The selection, when there is one, is a tile of the grid.
        auto* zoom = Find<PictureBox>("Picture2");
        if (!zoom->Frame().isEmpty()) {
            ASSERT_TRUE(QRect(QPoint(0, 0), zoom->Image().size()).contains(zoom->Frame()));
        }
        // The tiles selected are tiles of the grid, the current one among them.
        const Commands::Workshop& workshop = form_->Assembler().Workshop();
        for (const int index : workshop.Selection())
            ASSERT_TRUE(index >= 0 && index < grid.TileCount()) << index;
        ASSERT_EQ(workshop.Selection().empty(), !workshop.Selected().has_value());
        if (workshop.Selected()) {
            ASSERT_TRUE(workshop.Selection().contains(*workshop.Selected()));
        }
        // Pixels are marked only while asked for; a save composes onto the palette chosen.
        if (!workshop.MarkingChangedPixels()) {
            ASSERT_EQ(zoom->MarkCount(), 0);
        }
        if (!grid.Empty() && !grid.ChosenPalette.empty() &&
            std::uniform_int_distribution<int>(0, 9)(checks_) == 0) {
            ASSERT_EQ(form_->Assembler().Workshop().Grid().ChosenPalette.size(), 256u);
        }
        // An open list of duplicates is the grid's.
        if (auto* duplicates = form_->findChild<ReportWindow*>("frmDuplicates");
            duplicates && duplicates->isVisible()) {
            ASSERT_EQ(std::size_t(duplicates->List()->count()), workshop.Duplicates().size());
        }
        // The view shows its picture's whole cells in blocks of its magnification.
        ASSERT_EQ(zoom->size(), zoom->Image().size() * zoom->Magnification());
        ASSERT_EQ(zoom->Image().width() % 96, 0);
        ASSERT_EQ(zoom->Image().height() % 72, 0);
        // The bars agree with the tiles added: their ranges are what the last add or clear set.
        ASSERT_EQ(h->maximum(), std::max(grid.LastColumn, 0));
        ASSERT_EQ(v->maximum(), grid.Empty()           ? 0
                                : grid.LastColumn == 0 ? grid.RowsInLastColumn
                                                       : grid.Rows);
        if (form_->SelectedTab() == Tab::Assembler) {
            for (const char* save : {"mnuSave", "mnuSaveInPlace", "mnuSaveAs"})
                ASSERT_EQ(Find<QAction>(save)->isEnabled(), !grid.Empty()) << save;
            // The status line counts the grid's tiles.
            const QString status = Find<FittedLabel>("lblStatus")->FullText();
            ASSERT_TRUE(status.contains(QString(" %1 tile").arg(grid.TileCount())))
                << status.toStdString();
        }
        // A tileset written is a whole 8-bit BMP of the grid's size (the grid of before, when the
        // save was the one offered before a tileset took the grid's place).
        for (std::size_t i = shownBefore; i < ui_.Shown.size(); ++i) {
            if (ui_.Shown[i].Text != "File saved.")
                continue;
            if (action_ == "open a tileset into the grid") {
                Image::ImageData written;
                ASSERT_TRUE(Image::ReadBitmap(named_, written, files_, Platform::RunStraight).Ok());
                ASSERT_EQ(written.BitCount, 8);
                continue;
            }
            ASSERT_FALSE(named_.empty());
            Image::ImageData written;
            ASSERT_TRUE(Image::ReadBitmap(named_, written, files_, Platform::RunStraight).Ok());
            ASSERT_EQ(written.BitCount, 8);
            // The columns that hold tiles, at least an opened tileset's.
            ASSERT_EQ(written.Width, 96 * grid.SavedColumns());
            ASSERT_EQ(written.Height,
                      72 * (grid.SavedColumns() > 1 || grid.Columns > 0 ? grid.Rows
                                                                        : grid.RowsInLastColumn));
        }
    }

    // The files the session started with are as they were: nothing but the user's own names
    // is ever written, and a rip never replaces its tileset.
    void CheckSources()
    {
        for (const auto& [path, bytes] : sources_)
            ASSERT_EQ(Bytes(path), bytes) << path;
    }

    TestSupport::TempFolder dir_;
    std::mt19937 random_; // the user's steps and answers
    // What the checks draw, apart: a check added or changed never moves a seed's steps.
    std::mt19937 checks_;
    Platform::MachineFileSystem files_;
    Platform::TableDrives drives_;
    Fakes::ScriptedUserInterface ui_;
    std::unique_ptr<Form1> form_;
    std::map<std::filesystem::path, std::vector<std::uint8_t>> sources_;
    std::string named_; // the name the save dialog gave in this step
    std::string action_;
    int step_ = 0;
    int restarts_ = 0;
    int mostTiles_ = 0;
};

TEST(RandomSession, WhatMustHoldHoldsAfterEveryStep)
{
    const int only = FromEnvironment("QUORVANT_SESSION_SEED", -1);
    const int steps = FromEnvironment("QUORVANT_SESSION_STEPS", 2500);
    const std::vector<int> seeds =
        only >= 0 ? std::vector<int>{only} : std::vector<int>{1, 2, 3, 4, 5, 6};
    const auto working = Entries(std::filesystem::current_path());
    for (int seed : seeds) {
        // Printed before the run, so a crash or a sanitizer's report names its seed too.
        std::cerr << "random session: seed " << seed << ", " << steps << " steps\n";
        Session session{unsigned(seed)};
        session.Run(steps);
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "replay with QUORVANT_SESSION_SEED=" << seed << " (" << session.Where()
                          << ")";
            return;
        }
    }
    EXPECT_EQ(Entries(std::filesystem::current_path()), working);
    std::cerr << "random session: " << seeds.size() << " seeds of " << steps << " steps\n";
}

// A folder whose subfolders another program makes and removes while its node is opened and
// closed with Right and Left, the program open on a tile in it with unsaved tiles: the disk-error
// box of a subfolder gone comes up, the folder changes again while the box is up, and the retry
// works on nodes that are still there. The program is never ended and keeps its tiles.
TEST(OutsideChanges, AFolderChangingDuringBoxesNeverEndsTheProgram)
{
    TestSupport::TempFolder dir;
    const auto x = dir.Path() / "c" / "x";
    std::filesystem::create_directories(x);
    const auto tile = MakeBmp(TestPicture(96, 72, 8));
    std::ofstream(x / "t.bmp", std::ios::binary)
        .write(reinterpret_cast<const char*>(tile.data()), std::streamsize(tile.size()));
    Platform::MachineFileSystem files;
    Platform::TableDrives drives;
    drives.Set('C', {dir / "c", Platform::DriveKind::Fixed, "WORK"});
    Fakes::ScriptedUserInterface ui;
    QTreeWidget* tree = nullptr;
    const auto node = [&] {
        const auto found = tree->findItems("X", Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    };
    int boxes = 0, roundBoxes = 0;
    ui.Decide = [&](const Fakes::ShownMessage& box) {
        ++boxes;
        // Another folder comes while the box is up, and its event loop runs; the node of the
        // folder the box is about stays, for the command that showed it.
        std::filesystem::create_directories(x / ("n" + std::to_string(boxes)));
        QTest::qWait(20);
        EXPECT_EQ(node() ? node()->child(0)->text(0).toStdString() : "", "A") << box.Text;
        if (box.Buttons != Buttons::OkCancel)
            return Answer::No;
        return ++roundBoxes == 1 ? Answer::Ok : Answer::Cancel; // retry once, then go on
    };
    Form1 form(files, drives, ui, 15.0);
    form.show();
    form.OpenFiles({dir / "c/x/t.bmp"});
    form.findChild<QPushButton*>("cmdAdd")->click();
    ASSERT_EQ(form.Assembler().Grid().TileCount(), 1);
    tree = form.findChild<QTreeWidget*>("DirTree");
    tree->setFocus();
    for (int round = 0; round < 200; ++round) {
        // The subfolder listed under the node, then gone before the node is opened.
        roundBoxes = 0;
        for (const auto& entry : std::filesystem::directory_iterator(x))
            if (entry.is_directory())
                std::filesystem::remove_all(entry.path());
        std::filesystem::create_directories(x / "a"); // none below it, so opening x lists it
        for (int wait = 0; wait < 100 && !(node() && node()->childCount() == 1); ++wait)
            QTest::qWait(5);
        ASSERT_NE(node(), nullptr);
        ASSERT_EQ(node()->childCount(), 1) << "round " << round;
        tree->setCurrentItem(node());
        std::filesystem::remove_all(x / "a");
        QTest::keyClick(tree, Qt::Key_Right);
        QTest::keyClick(tree, Qt::Key_Left);
    }
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Assembler().Grid().TileCount(), 1);
    EXPECT_GE(boxes, 200);
}

} // namespace

#include <QAccessible>
#include <QFontDatabase>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>

#include "app/window_background.h"
#include "browser/thumbnails.h"
#include "tests/app/main_window_fixture.h"

// The host: its caption and size, the tabs with their frames and menus, the tree and the
// file list, files dropped, the exit offer.
namespace {

using namespace WindowTests;

TEST_F(MainWindow, LoadsWithItsCaptionSizeAndAssemblerMenus)
{
    EXPECT_EQ(form.windowTitle(), "Quorvant - eat 'em up, yum!");
    // The area below the menu bar is 10230 x 8670 twips; the window is that, the bar and the
    // status line under it.
    const QWidget* client = form.centralWidget();
    EXPECT_EQ(client->size(), QSize(682, 578));
    EXPECT_EQ(form.size(), QSize(682, 578 + form.menuBar()->height() + form.statusBar()->height()));
    EXPECT_EQ(Picture("Picture2")->size(), QSize(288, 216));
    EXPECT_EQ(Picture("pbxTilePreview")->size(), QSize(96, 72));
    EXPECT_EQ(Bar("HScroll1")->geometry().top(), Picture("Picture2")->geometry().bottom() + 1);
    EXPECT_EQ(Bar("VScroll1")->geometry().left(), Picture("Picture2")->geometry().right() + 1);
    EXPECT_EQ(Button("cmdRip")->text(), "\"Rip that sucker to pieces!\"");
    auto* strip = Find<QTabBar>("tsTabStrip");
    EXPECT_EQ(strip->count(), 3);
    EXPECT_EQ(strip->tabToolTip(1), "Rip individual tiles from an existing tileset");
    const struct
    {
        const char* entry;
        const char* caption;
        const char* shortcut;
    } entries[] = {
        {"mnuSetClear", "Clear &Tileset", "Ctrl+T"},
        {"mnuSave", "S&ave Tileset", "Ctrl+S"},
        {"mnuExit", "&Exit", "Ctrl+E"},
        {"mnuFlip", "Flip Tile", ""},
        {"mnuMirror", "Mirror Image", ""},
        {"mnuNegative", "Negative", ""},
        {"mnuRip", "Rip tiles", ""},
        {"mnuAbout", "A&bout", "Ctrl+B"},
        {"mnuNotes", "&Notes", "Ctrl+N"},
    };
    for (const auto& e : entries) {
        EXPECT_EQ(Entry(e.entry)->text(), e.caption);
        EXPECT_EQ(Entry(e.entry)->shortcut(), QKeySequence(e.shortcut)) << e.caption;
    }
    const std::pair<const char*, const char*> menus[] = {{"mnuFile", "&File"},
                                                         {"mnuTile", "&Tile Effects"},
                                                         {"mnuTileset", "Tile&set"},
                                                         {"mnuHelp", "&Help"}};
    for (auto [menu, title] : menus)
        EXPECT_EQ(Find<QMenu>(menu)->title(), title);
    EXPECT_FALSE(Entry("mnuSetClear")->isEnabled());
    EXPECT_FALSE(Entry("mnuSave")->isEnabled());
    EXPECT_FALSE(Entry("mnuFlip")->isEnabled());
    EXPECT_FALSE(Entry("mnuRip")->isEnabled());
    EXPECT_TRUE(Shown("mnuTile"));
    EXPECT_FALSE(Shown("mnuTileset"));
    // View holds the zoom view's entries here, and the Viewer's on its own tab.
    EXPECT_TRUE(Shown("mnuView"));
    EXPECT_TRUE(Entry("mnuZoom1")->isVisible());
    EXPECT_FALSE(Entry("mnuFit")->isVisible());
    EXPECT_FALSE(Find<QGroupBox>("FrFrame(2)")->isVisibleTo(&form));
    EXPECT_FALSE(Find<QProgressBar>("pbProgress")->isVisibleTo(&form));
    EXPECT_FALSE(form.Assembler().Document().IsModified());
}

// The picture the window system is handed before the window is mapped is the window as it
// draws itself once shown: polished and laid out at its size, at its first size and grown.
TEST_F(MainWindow, TheWindowIsDrawnBeforeItIsShownAsItShows)
{
    for (const QSize grown : {QSize(0, 0), QSize(300, 200)}) {
        SCOPED_TRACE(grown.width());
        Form1 fresh(files, drives, ui, 15.0);
        fresh.resize(fresh.size() + grown);
        const QImage before = WindowBackground::DrawnBeforeShown(fresh);
        fresh.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        EXPECT_EQ(before.size(), fresh.size() * fresh.devicePixelRatio());
        EXPECT_TRUE(before == fresh.grab().toImage());
    }
}

TEST_F(MainWindow, AGrownWindowGivesTheFilesAndTheZoomViewTheRoom)
{
    AddTiles(40);
    const QSize first = form.size();
    const QRect files = Find<QGroupBox>("FrFrame(0)")->geometry();
    const QRect frame = Find<QGroupBox>("FrFrame(1)")->geometry();
    EXPECT_GT(form.maximumSize().width(), form.minimumSize().width());
    EXPECT_EQ(form.minimumSize(), first); // no smaller than its first size

    // 400 x 300 more: a quarter of the width and all the height to the Files frame, the rest
    // of the width to the tab's; the view shows whole cells, as many as its frame has room for.
    form.resize(first + QSize(400, 300));
    QApplication::processEvents();
    EXPECT_EQ(Find<QGroupBox>("FrFrame(0)")->geometry(), files.adjusted(0, 0, 100, 300));
    EXPECT_EQ(Find<QGroupBox>("FrFrame(1)")->geometry(), frame.adjusted(100, 0, 400, 300));
    auto* zoom = Picture("Picture2");
    EXPECT_EQ(zoom->size(), QSize(96 * 6, 72 * 7));
    EXPECT_EQ(Bar("VScroll1")->geometry().left(), zoom->geometry().right() + 1);
    EXPECT_EQ(Bar("HScroll1")->geometry().top(), zoom->geometry().bottom() + 1);
    EXPECT_GT(Button("cmdAdd")->y(), Bar("HScroll1")->geometry().bottom());
    // The four columns fit: all of them show from the first; the rows stay where they were.
    EXPECT_EQ(form.Assembler().Zoom(), (Assembler::ViewOffsets{0, 2}));
    QTest::mouseClick(zoom, Qt::LeftButton, {}, CellCentre(3, 1)); // tile 40, the last
    EXPECT_EQ(zoom->Frame(), QRect(3 * 96, 1 * 72, 96, 72));
    const Image::ImageData last = Assembler::TilesOf(form.Assembler().Grid())[39];
    EXPECT_EQ(zoom->Image().pixel(3 * 96, 1 * 72), ToRgb(Image::PixelColour(last, 0)));

    // Back to its first size, everything is where it was built.
    form.resize(first);
    QApplication::processEvents();
    EXPECT_EQ(Find<QGroupBox>("FrFrame(0)")->geometry(), files);
    EXPECT_EQ(Find<QGroupBox>("FrFrame(1)")->geometry(), frame);
    EXPECT_EQ(zoom->size(), QSize(288, 216));
}

// The Ripper's preview grows with the window as the zoom view does, its tileset drawn to the
// new size, and its buttons stay under it.
TEST_F(MainWindow, TheRippersPreviewGrowsWithTheWindow)
{
    SelectTab(2);
    Load(TestPicture(1056, 864, 8));
    auto* preview = Picture("pbxSetPreview");
    const QSize built = preview->size();
    const int gapUnder = Button("cmdRip")->y() - preview->geometry().bottom();
    const QSize first = form.size();
    form.resize(first + QSize(400, 300));
    QApplication::processEvents();
    EXPECT_EQ(preview->size(), built + QSize(300, 300)); // three quarters of the width
    EXPECT_EQ(preview->Image().size(), preview->size());
    EXPECT_EQ(Button("cmdRip")->y() - preview->geometry().bottom(), gapUnder);
    // The tileset, 1056 x 864, fills the larger preview's height now.
    const QImage& shown = preview->Image();
    const int height = std::min(preview->height(), preview->width() * 864 / 1056);
    EXPECT_NE(shown.pixel(10, height - 3), ToRgb(preview->BackColour()));
    form.resize(first);
    QApplication::processEvents();
    EXPECT_EQ(preview->size(), built);
}

TEST_F(MainWindow, ClicksWheelAndKeysOnTheTabStripAllRunTheTabSelection)
{
    SelectTab(2);
    EXPECT_EQ(form.SelectedTab(), Tab::Ripper);
    EXPECT_TRUE(Find<QGroupBox>("FrFrame(2)")->isVisible());
    EXPECT_TRUE(Shown("mnuTileset"));
    auto* strip = Find<QTabBar>("tsTabStrip");
    strip->setFocus();
    QTest::keyClick(strip, Qt::Key_Right); // as the wheel or an arrow key does
    EXPECT_EQ(form.SelectedTab(), Tab::Viewer);
    EXPECT_TRUE(Find<QGroupBox>("FrFrame(3)")->isVisible());
    EXPECT_FALSE(Find<QGroupBox>("FrFrame(2)")->isVisible());
    EXPECT_FALSE(Shown("mnuTileset"));
}

TEST_F(MainWindow, EachTabShowsItsFrameAndMenus)
{
    AddTiles(1);
    SelectTab(2);
    Load(TestPicture(288, 72, 8));
    SelectTab(2);
    EXPECT_TRUE(Find<QGroupBox>("FrFrame(2)")->isVisibleTo(&form));
    EXPECT_FALSE(Find<QGroupBox>("FrFrame(1)")->isVisibleTo(&form));
    EXPECT_EQ(Find<QGroupBox>("FrFrame(2)")->geometry(), QRect(200, 56, 473, 513));
    EXPECT_FALSE(Shown("mnuTile"));
    EXPECT_TRUE(Shown("mnuTileset"));
    EXPECT_FALSE(Entry("mnuSave")->isEnabled());
    EXPECT_FALSE(Entry("mnuRip")->isEnabled()); // 72 is below 96
    EXPECT_FALSE(Button("cmdRip")->isEnabled());
    Load(TestPicture(288, 144, 8));
    SelectTab(2);
    EXPECT_TRUE(Entry("mnuRip")->isEnabled());
    EXPECT_TRUE(Button("cmdRip")->isEnabled());

    SelectTab(1);
    EXPECT_TRUE(Entry("mnuSave")->isEnabled());
    SelectTab(3);
    EXPECT_FALSE(Shown("mnuTile"));
    EXPECT_FALSE(Shown("mnuTileset"));
    EXPECT_TRUE(Shown("mnuView")); // the Viewer's own entries, on its tab only
    EXPECT_TRUE(Entry("mnuFit")->isVisible());
    EXPECT_FALSE(Entry("mnuZoom1")->isVisible());
    EXPECT_TRUE(Entry("mnuSave")->isEnabled()); // kept from tab 1
    EXPECT_TRUE(Find<QGroupBox>("FrFrame(3)")->isVisibleTo(&form));
}

// Unsaved tiles are offered for saving on every tab. Cancel, or Yes with a save that wrote
// nothing, leaves the program open with the grid as it was.
TEST_F(MainWindow, ExitOffersToSaveUnsavedTilesOnEveryTab)
{
    const struct
    {
        int tab;
        bool dirty;
        Answer answer;
        const char* saveName; // what the save dialog answers: nothing is Cancel
        bool offered, saveAsked, ends;
    } cases[] = {
        {1, true, Answer::Yes, "/c/set.bmp", true, true, true},
        {1, true, Answer::Yes, "", true, true, false},
        {1, true, Answer::No, "", true, false, true},
        {1, true, Answer::Cancel, "", true, false, false},
        {1, true, Answer::None, "", true, false, false}, // Escape or the box's close box
        {1, false, Answer::Yes, "", false, false, true},
        {2, true, Answer::Yes, "/c/set.bmp", true, true, true},
        {2, true, Answer::Cancel, "", true, false, false},
        {2, false, Answer::Yes, "", false, false, true},
        {3, true, Answer::Yes, "", true, true, false},
        {3, true, Answer::No, "", true, false, true},
    };
    for (const auto& c : cases) {
        Fakes::ScriptedUserInterface user;
        auto other = MakeWindow(user);
        if (c.dirty) {
            Load(TestPicture(96, 72, 8), *other);
            Control<QPushButton>(*other, "cmdAdd")->click();
        }
        WindowTests::SelectTab(*other, c.tab);
        user.Answers = {c.answer, Answer::Ok}; // the offer, then "File saved."
        if (*c.saveName)
            user.SaveNames = {c.saveName};
        // Through the control the user would use on that tab.
        const auto exit = [&] {
            if (c.tab == 1)
                Control<QPushButton>(*other, "cmdDone")->click();
            else if (c.tab == 2)
                Control<QPushButton>(*other, "cmdDoneRip")->click();
            else
                Control<QAction>(*other, "mnuExit")->trigger();
        };
        const std::string where =
            std::to_string(c.tab) + ", answer " + std::to_string(int(c.answer)) + ", " + c.saveName;
        if (c.ends)
            EXPECT_THROW(exit(), Fakes::ProgramEnded) << where;
        else
            EXPECT_NO_THROW(exit()) << where;
        ASSERT_EQ(!user.Shown.empty(), c.offered) << where;
        if (c.offered) {
            EXPECT_EQ(user.Shown[0],
                      (ShownMessage{kExitOffer, "Quorvant", Buttons::YesNoCancel, Icon::None}));
        }
        EXPECT_EQ(user.SaveDialogFolders.size(), c.saveAsked ? 1u : 0u) << where;
        // Kept open: the tiles are all there, and still unsaved.
        if (!c.ends) {
            EXPECT_EQ(other->Assembler().Grid().TileCount(), 1) << where;
            EXPECT_TRUE(other->Assembler().Document().IsModified()) << where;
        }
    }
}

// The offer before another tileset takes the grid's place: Cancel, or a save that wrote
// nothing, keeps the grid as it was.
TEST_F(MainWindow, OpeningATilesetOverUnsavedTilesCanBeCancelled)
{
    files.Put("/c/set.bmp", MakeBmp(TestPicture(288, 144, 8, 9)));
    AddTiles(3);
    const struct
    {
        Answer answer;
        int tilesAfter;
    } cases[] = {{Answer::Cancel, 3}, {Answer::None, 3}, {Answer::Yes, 3}, {Answer::No, 6}};
    for (const auto& c : cases) {
        ui.Shown.clear();
        ui.Answers = {c.answer}; // Yes: the save dialog is then cancelled
        ui.OpenNames = {"/c/set.bmp"};
        Entry("mnuOpen")->trigger();
        ASSERT_FALSE(ui.Shown.empty());
        EXPECT_EQ(ui.Shown[0].Buttons, Buttons::YesNoCancel);
        EXPECT_EQ(form.Assembler().Grid().TileCount(), c.tilesAfter) << int(c.answer);
    }
    // Edit in Assembler makes the same offer.
    AddTiles(1);
    SelectTab(2);
    ClickDrive(form, "Work (C:)");
    ClickFile(form, "set.bmp");
    ui.Shown.clear();
    ui.Answers = {Answer::Cancel};
    Button("cmdEditInAssembler")->click();
    ASSERT_EQ(ui.Shown.size(), 1u);
    EXPECT_EQ(ui.Shown[0].Buttons, Buttons::YesNoCancel);
    EXPECT_EQ(form.Assembler().Grid().TileCount(), 7);
}

TEST_F(MainWindow, AClosingWindowNotClosedByTheUserClosesWithoutAnOffer)
{
    AddTiles(1);
    EXPECT_TRUE(form.close());
    EXPECT_TRUE(ui.Shown.empty());
}

// The Assembler's controls stand where they stood, whatever tabs were shown in between.
TEST_F(MainWindow, ATabLooksTheSameEveryTimeItIsShown)
{
    const auto places = [&] {
        std::vector<QRect> rects;
        for (const char* name : {"FrFrame(1)", "frViewFrame", "Picture2", "cmdAdd"}) {
            auto* control = Find<QWidget>(name);
            rects.emplace_back(control->mapTo(form.centralWidget(), QPoint(0, 0)), control->size());
        }
        return rects;
    };
    const std::vector<QRect> first = places();
    for (int tab : {2, 3, 1})
        SelectTab(tab);
    EXPECT_EQ(places(), first);
}

TEST_F(MainWindow, TheKeyboardGoesRoundTheTabs)
{
    const struct
    {
        QKeySequence keys;
        int tab; // after the keys, from the tab before
    } steps[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 2},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 3},
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), 3},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), 2},
    };
    for (const auto& step : steps) {
        QTest::keySequence(&form, step.keys);
        EXPECT_EQ(int(form.SelectedTab()), step.tab) << step.keys.toString().toStdString();
        EXPECT_TRUE(Find<QGroupBox>(("FrFrame(" + std::to_string(step.tab) + ")").c_str())
                        ->isVisibleTo(&form));
    }
}

// The file list and the zoom view show a mark while the keyboard is on them, and only then.
TEST_F(MainWindow, TheFileListAndTheZoomViewMarkTheKeyboardsFocus)
{
    Load(TestPicture(96, 72, 8, 3));
    Find<QPushButton>("cmdAdd")->click();
    QWidget* list = List();
    QWidget* zoom = Picture("Picture2");
    for (QWidget* control : {list, zoom}) {
        Find<QPushButton>("cmdAdd")->setFocus();
        const QImage away = control->grab().toImage();
        control->setFocus();
        ASSERT_TRUE(control->hasFocus());
        const QImage on = control->grab().toImage();
        EXPECT_NE(on, away) << control->objectName().toStdString();
        // The mark lies along the edge: a solid line of the highlight colour, two pixels deep,
        // at the foot of what the control shows (its viewport for the list, below the chosen
        // entry); the middle is as it was.
        const auto* area = qobject_cast<QAbstractScrollArea*>(control);
        const int foot = area ? area->viewport()->geometry().bottom() : control->height() - 1;
        const QRgb highlight =
            QApplication::palette().color(QPalette::Active, QPalette::Highlight).rgb();
        const auto marked = [&](const QImage& image, int y) {
            int pixels = 0;
            for (int x = 0; x < image.width(); ++x)
                pixels += image.pixel(x, y) == highlight;
            return pixels;
        };
        for (int y : {foot, foot - 1}) {
            EXPECT_LT(marked(away, y), control->width() / 2) << control->objectName().toStdString();
            EXPECT_GT(marked(on, y), control->width() * 3 / 4)
                << control->objectName().toStdString();
        }
        const QPoint middle = control->rect().center();
        EXPECT_EQ(on.pixel(middle), away.pixel(middle)) << control->objectName().toStdString();
    }
}

// The list's mark stays one frame along its edge while its entries scroll under it by less than
// the list shows (what scrolls by more is drawn anew whole): what the screen shows after each key
// is what the list draws afresh.
TEST_F(MainWindow, TheFileListsMarkStaysOneFrameWhenTheListScrolls)
{
    QListWidget* list = List();
    for (int i = 0; i < 20; ++i)
        files.Put("/c/t" + std::to_string(100 + i) + ".bmp", MakeBmp(TestPicture(96, 72, 8, 1)));
    ClickDrive(form, "Work (C:)");
    list->setFocus();
    ASSERT_TRUE(list->hasFocus());
    QWidget* viewport = list->viewport();
    QScrollBar* bar = list->verticalScrollBar();
    for (const Qt::Key key : {Qt::Key_End, Qt::Key_Home, Qt::Key_End}) {
        const int before = bar->value();
        QTest::keyClick(list, key);
        QApplication::processEvents();
        ASSERT_GT(std::abs(bar->value() - before), 0) << key;
        ASSERT_LT(std::abs(bar->value() - before), bar->pageStep()) << key;
        const QRect area(viewport->mapTo(&form, QPoint(0, 0)), viewport->size());
        const QImage shown =
            QGuiApplication::primaryScreen()
                ->grabWindow(form.winId(), area.x(), area.y(), area.width(), area.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        const QImage drawn = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), drawn.size()) << key;
        EXPECT_TRUE(shown == drawn) << "the screen differs from the list's drawing after " << key;
    }
}

// Files given on the command line open as the desktop's "Open with" wants: the tab each one
// belongs on, the tree and the list on the folder of the first.
TEST_F(MainWindow, FilesGivenOnTheCommandLineOpenOnTheirTab)
{
    const Image::ImageData tile = TestPicture(96, 72, 24, 4), other = TestPicture(96, 72, 8, 5);
    files.Put("/c/Maps/Grün Land/tile one.bmp", MakeBmp(tile));
    files.Put("/c/Maps/Grün Land/b.bmp", MakeBmp(other));
    files.Put("/c/Maps/Grün Land/set.bmp", MakeBmp(TestPicture(288, 216, 8)));
    std::vector<std::uint8_t> cut = MakeBmp(TestPicture(288, 216, 8));
    cut.resize(cut.size() / 2);
    files.Put("/c/Maps/cut.bmp", cut);
    files.Put("/c/Maps/notes.txt", {'h', 'i'});
    const std::string folder = "/c/Maps/Grün Land/";
    const struct
    {
        std::vector<std::string> paths;
        int tab, tiles, boxes;
        std::string selected; // in the list
    } cases[] = {
        {{folder + "tile one.bmp"}, 1, 0, 0, "tile one.bmp"},
        {{folder + "set.bmp"}, 3, 0, 0, "set.bmp"},
        {{folder + "b.bmp", folder + "set.bmp", folder + "tile one.bmp"}, 1, 2, 1, ""},
        {{"/c/Maps/cut.bmp"}, 3, 0, 1, "cut.bmp"}, // cut short: the Viewer says why
        {{"/c/Maps/notes.txt"}, 3, 0, 1, ""},      // not listed: said all the same
    };
    for (const auto& c : cases) {
        const auto window = MakeWindow(ui);
        ui.Shown.clear();
        window->OpenFiles(c.paths);
        const std::string what = c.paths.front();
        EXPECT_EQ(int(window->SelectedTab()), c.tab) << what;
        EXPECT_EQ(window->Assembler().Grid().TileCount(), c.tiles) << what;
        EXPECT_EQ(int(ui.Shown.size()), c.boxes) << what;
        // The folder as the program joins its names ("\\" on Windows).
        const std::string maps = Platform::JoinHostPath("/c", "Maps");
        EXPECT_EQ(window->File1().HostFolder(),
                  what.starts_with(folder) ? Platform::JoinHostPath(maps, "Grün Land") : maps)
            << what;
        auto* list = Control<QListWidget>(*window, "lstFiles");
        const auto* chosen = list->currentItem();
        EXPECT_EQ(chosen && chosen->isSelected() ? chosen->text().toStdString() : "", c.selected)
            << what;
        auto* tree = Control<QTreeWidget>(*window, "DirTree");
        EXPECT_EQ(tree->currentItem()->text(0).toStdString(),
                  what.starts_with(folder) ? "Grün Land" : "Maps")
            << what;
    }
    // The one tile is the current tile, shown in the preview.
    const auto window = MakeWindow(ui);
    window->OpenFiles({folder + "tile one.bmp"});
    EXPECT_EQ(window->Assembler().CurrentTile(), tile);
}

TEST_F(MainWindow, EveryFrameAndTheFileListLieInsideTheWindow)
{
    const QRect area = form.centralWidget()->rect();
    for (int tab = 1; tab <= 3; ++tab) {
        SelectTab(tab);
        for (QWidget* control : form.centralWidget()->findChildren<QWidget*>()) {
            if (!control->isVisible() || control->parentWidget() != form.centralWidget())
                continue;
            EXPECT_TRUE(area.contains(control->geometry()))
                << control->objectName().toStdString() << " on tab " << tab;
        }
    }
    const QWidget* list = List();
    const QRect inWindow(list->mapTo(form.centralWidget(), QPoint(0, 0)), list->size());
    EXPECT_TRUE(area.contains(inWindow));
}

TEST_F(MainWindow, AFileIsLoadedOnlyWhenTheUserChoosesIt)
{
    files.Put("/c/a.bmp", MakeBmp(TestPicture(96, 72, 8, 1)));
    files.Put("/c/b.bmp", MakeBmp(TestPicture(96, 72, 8, 2)));
    ClickDrive(form, "Work (C:)");
    // The focus arrives at the list by Tab: its first row is current, but nobody chose it.
    auto* tree = Find<QTreeWidget>("DirTree");
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Tab);
    ASSERT_TRUE(List()->hasFocus());
    EXPECT_EQ(form.Assembler().CurrentTile(), Image::ImageData{});
    // With nothing chosen, Down chooses the first entry, which loads it; then the next.
    QTest::keyClick(List(), Qt::Key_Down);
    EXPECT_EQ(form.Assembler().CurrentTile(), TestPicture(96, 72, 8, 1));
    QTest::keyClick(List(), Qt::Key_Down);
    EXPECT_EQ(form.Assembler().CurrentTile(), TestPicture(96, 72, 8, 2));
    QTest::keyClick(List(), Qt::Key_Up);
    EXPECT_EQ(form.Assembler().CurrentTile(), TestPicture(96, 72, 8, 1));
    // Shift+Tab away and back: nothing new is loaded either.
    QTest::keyClick(List(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(form.Assembler().CurrentTile(), TestPicture(96, 72, 8, 1));
    EXPECT_TRUE(ui.Shown.empty());
}

TEST_F(MainWindow, EveryMenuOpensFromTheKeyboard)
{
    const struct
    {
        QKeySequence keys;
        const char* menu;
    } cases[] = {
        {QKeySequence(Qt::ALT | Qt::Key_F), "mnuFile"},
        {QKeySequence(Qt::ALT | Qt::Key_T), "mnuTile"},
        {QKeySequence(Qt::ALT | Qt::Key_H), "mnuHelp"},
        {QKeySequence(Qt::Key_F10), "mnuFile"},
    };
    for (const auto& c : cases) {
        QTest::keySequence(&form, c.keys);
        QMenu* menu = Find<QMenu>(c.menu);
        EXPECT_TRUE(menu->isVisible()) << c.menu;
        menu->close();
    }
    SelectTab(2);
    QTest::keySequence(&form, QKeySequence(Qt::ALT | Qt::Key_S));
    EXPECT_TRUE(Find<QMenu>("mnuTileset")->isVisible());
    Find<QMenu>("mnuTileset")->close();
}

TEST_F(WindowOnDisk, ClickingAFileLoadsItForTheTab)
{
    EXPECT_EQ(form->File1().Folder(), "C:\\Maps");
    Click("a.bmp");
    EXPECT_EQ(form->Assembler().CurrentTile(), TestPicture(96, 72, 8));
    EXPECT_TRUE(Find<QAction>("mnuFlip")->isEnabled());
    const Image::ImageData& tile = form->Assembler().CurrentTile();
    const Image::PaletteEntry& entry = tile.Palette[tile.Pixels[5 * 96 + 5]];
    EXPECT_EQ(Find<PictureBox>("pbxTilePreview")->GetPixel(5, 5),
              entry.rgbRed + 256 * entry.rgbGreen + 65536 * entry.rgbBlue);

    SelectTab(*form, 2);
    Click("f.bmp"); // 288 x 72
    EXPECT_EQ(form->Ripper().RipSource().Width, 288);
    EXPECT_TRUE(Find<QAction>("mnuRip")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("cmdRip")->isEnabled());
    SelectTab(*form, 1);
    SelectTab(*form, 2);
    EXPECT_FALSE(Find<QAction>("mnuRip")->isEnabled()); // 72 is below 96
    EXPECT_FALSE(Find<QPushButton>("cmdRip")->isEnabled());

    SelectTab(*form, 3);
    Click("d.bmp"); // 1056 x 864: shown at 40 %
    auto* viewer = Find<QLabel>("imgViewer");
    EXPECT_TRUE(viewer->isVisibleTo(form.get()));
    EXPECT_EQ(viewer->contentsRect().size(), QSize(422, 346));
    EXPECT_FALSE(viewer->pixmap().isNull());
    EXPECT_TRUE(ui.Shown.empty());
}

// The Viewer and the Ripper follow the file they show: saved again in place or replaced by a
// rename, it is read again and the new picture shown; gone, the picture empties, the tab says so
// and the Ripper has nothing to rip.
TEST_F(WindowOnDisk, TheViewerAndTheRipperFollowTheirFileOnDisk)
{
    const auto colourOf = [](const Image::ImageData& picture) {
        const Image::PaletteEntry& e = picture.Palette[picture.Pixels[0]];
        return qRgb(e.rgbRed, e.rgbGreen, e.rgbBlue);
    };
    const auto preview = [this] { return Find<PictureBox>("pbxSetPreview"); };
    const struct
    {
        int tab;
        std::function<QRgb()> corner;  // the picture's top-left pixel as shown
        std::function<QString()> line; // where the tab tells of its file
        std::string goneLine;
        std::function<void(const Image::ImageData&)> expectRead;
        std::function<void()> expectEmptied;
    } tabs[] = {
        {3, [this] { return Find<QLabel>("imgViewer")->pixmap().toImage().pixel(0, 0); },
         [this] { return Find<QLabel>("lblInfo")->text(); },
         dir / "c/Maps/grass1.bmp" + " is gone: nothing to show.", [](const Image::ImageData&) {},
         [this] { EXPECT_TRUE(Find<QLabel>("imgViewer")->pixmap().isNull()); }},
        {2,
         [&] {
             const std::int32_t value = preview()->GetPixel(0, 0);
             return qRgb(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
         },
         [this] { return Find<FittedLabel>("lblStatus")->FullText(); },
         "grass1.bmp is gone: nothing to show.",
         [&](const Image::ImageData& picture) {
             EXPECT_EQ(form->Ripper().RipSource(), picture);
             EXPECT_TRUE(Find<QPushButton>("cmdRip")->isEnabled());
         },
         [&] {
             EXPECT_EQ(form->Ripper().RipSource().BitCount, 0);
             EXPECT_FALSE(Find<QAction>("mnuRip")->isEnabled());
             EXPECT_FALSE(Find<QPushButton>("cmdRip")->isEnabled());
             EXPECT_EQ(preview()->GetPixel(0, 0), preview()->BackColour());
         }},
    };
    auto* list = Find<QListWidget>("lstFiles");
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.tab);
        const Image::ImageData first = TestPicture(288, 144, 8);
        Put("c/Maps/grass1.bmp", MakeBmp(first));
        SelectTab(*form, tab.tab);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !list->findItems("grass1.bmp", Qt::MatchExactly).isEmpty(); }, 5000));
        Click("grass1.bmp"); // 288 x 144, at its own size
        ASSERT_EQ(tab.corner(), colourOf(first));
        // Saved again in place by a paint program.
        const Image::ImageData painted = TestPicture(288, 144, 8, 7);
        ASSERT_NE(colourOf(painted), colourOf(first));
        Put("c/Maps/grass1.bmp", MakeBmp(painted));
        EXPECT_TRUE(QTest::qWaitFor([&] { return tab.corner() == colourOf(painted); }, 5000));
        tab.expectRead(painted);
        // Replaced by a rename, as careful programs save.
        const Image::ImageData renamed = TestPicture(288, 144, 8, 11);
        Put("c/Maps/new.tmp", MakeBmp(renamed));
        std::filesystem::rename(dir.Path() / "c/Maps/new.tmp", dir.Path() / "c/Maps/grass1.bmp");
        EXPECT_TRUE(QTest::qWaitFor([&] { return tab.corner() == colourOf(renamed); }, 5000));
        tab.expectRead(renamed);
        // Gone.
        std::filesystem::remove(dir.Path() / "c/Maps/grass1.bmp");
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return tab.line() == QString::fromStdString(tab.goneLine); }, 5000))
            << tab.line().toStdString();
        tab.expectEmptied();
        EXPECT_TRUE(ui.Shown.empty());
    }
}

// The file list follows its folder and the tree its open folders, whoever changes them; F5
// reads the drives again and comes back to the folder the user was in.
TEST_F(WindowOnDisk, TheListAndTheTreeKeepUpWithTheDisk)
{
    auto* list = Find<QListWidget>("lstFiles");
    auto* tree = Find<QTreeWidget>("DirTree");
    const auto listed = [&](const QString& name) {
        return !list->findItems(name, Qt::MatchExactly).isEmpty();
    };
    const auto selected = [&] {
        return list->selectedItems().isEmpty() ? QString() : list->selectedItems()[0]->text();
    };
    Click("a.bmp");
    const Image::ImageData tile = form->Assembler().CurrentTile();
    const struct
    {
        const char* what;
        std::function<void()> change;
        std::function<bool()> shown;
    } changes[] = {
        {"a tile written", [&] { Put("c/Maps/new tile.bmp", MakeBmp(TestPicture(96, 72, 8, 7))); },
         [&] { return listed("new tile.bmp"); }},
        {"a tile renamed",
         [&] {
             std::filesystem::rename(TestSupport::PathOf(dir / "c/Maps/new tile.bmp"),
                                     TestSupport::PathOf(dir / "c/Maps/Ölberg.bmp"));
         },
         [&] { return listed("Ölberg.bmp") && !listed("new tile.bmp"); }},
        {"a tile removed",
         [&] { std::filesystem::remove(TestSupport::PathOf(dir / "c/Maps/Ölberg.bmp")); },
         [&] { return !listed("Ölberg.bmp"); }},
        {"a folder made under the open drive",
         [&] { std::filesystem::create_directory(dir / "c/New Maps"); },
         [&] {
             const QTreeWidgetItem* drive = tree->topLevelItem(0);
             return drive->childCount() == 2 && drive->child(1)->text(0) == "New Maps";
         }},
        {"a folder made in the chosen one",
         [&] { std::filesystem::create_directory(dir / "c/Maps/Old Tiles"); },
         [&] {
             const QTreeWidgetItem* maps = tree->currentItem();
             return maps->childCount() == 1 && maps->child(0)->text(0) == "Old Tiles";
         }},
    };
    for (const auto& c : changes) {
        c.change();
        QStringList names;
        const bool shown = QTest::qWaitFor(c.shown, 5000);
        for (int row = 0; row < list->count(); ++row)
            names << list->item(row)->text();
        EXPECT_TRUE(shown) << c.what << ", listed: " << names.join(", ").toStdString();
        EXPECT_EQ(selected(), "a.bmp") << c.what;
    }
    EXPECT_EQ(form->Assembler().CurrentTile(), tile); // never chosen again
    EXPECT_TRUE(ui.Shown.empty());
    for (const char* how : {"F5", "the button"}) {
        if (std::string(how) == "F5") {
            tree->setFocus();
            QTest::keyClick(tree, Qt::Key_F5);
        } else {
            Find<QPushButton>("cmdTreeReset")->click();
        }
        ASSERT_TRUE(tree->currentItem()) << how;
        EXPECT_EQ(tree->currentItem()->text(0), "Maps") << how;
        EXPECT_TRUE(listed("a.bmp")) << how;
        EXPECT_EQ(selected(), "a.bmp") << how;
    }
    EXPECT_EQ(form->Assembler().CurrentTile(), tile);
}

TEST_F(WindowOnDisk, DroppedFilesAreAddedOrLoadedAsTheirPlaceSays)
{
    Put("t1.bmp", MakeBmp(TestPicture(96, 72, 8, 1)));
    Put("t2.bmp", MakeBmp(TestPicture(96, 72, 24, 2)));
    Put("big.bmp", MakeBmp(TestPicture(288, 144, 8, 3)));
    Put("notes.txt", {'h', 'i'});
    // Onto the zoom view: the tiles in the order given; the rest named in one message.
    Drop(Find<PictureBox>("Picture2"),
         {dir / "t2.bmp", dir / "big.bmp", dir / "t1.bmp", dir / "notes.txt"});
    const std::vector<Image::ImageData> expected = Assembler::TilesOf(
        TestSupport::GridOf({TestPicture(96, 72, 24, 2), TestPicture(96, 72, 8, 1)}));
    EXPECT_EQ(Assembler::TilesOf(form->Assembler().Grid()), expected);
    ASSERT_EQ(ui.Shown.size(), 1u);
    EXPECT_EQ(ui.Shown[0].Text, "These files are not 96 x 72 tiles of 8 or 24 bits and were not "
                                "added:\n" +
                                    dir / "big.bmp" + "\n" + dir / "notes.txt");
    EXPECT_TRUE(form->Assembler().Document().IsModified());
    EXPECT_EQ(form->Assembler().CurrentTile(),
              Image::ImageData{}); // the current tile is not touched
    EXPECT_EQ(Find<QScrollBar>("VScroll1")->maximum(), 2);

    // Onto the preview: the first file becomes the current tile.
    Drop(Find<PictureBox>("pbxTilePreview"), {dir / "t1.bmp", dir / "t2.bmp"});
    EXPECT_EQ(form->Assembler().CurrentTile(), TestPicture(96, 72, 8, 1));
    EXPECT_TRUE(Find<QAction>("mnuFlip")->isEnabled());

    // A tileset onto the Ripper's tab loads as a click on it would, and onto the Viewer's.
    SelectTab(*form, 2);
    Drop(Find<QGroupBox>("FrFrame(2)"), {dir / "big.bmp"});
    EXPECT_EQ(form->Ripper().RipSource(), TestPicture(288, 144, 8, 3));
    EXPECT_TRUE(Find<QPushButton>("cmdRip")->isEnabled());
    SelectTab(*form, 3);
    Drop(Find<QGroupBox>("FrFrame(3)"), {dir / "big.bmp"});
    EXPECT_EQ(Find<QLabel>("imgViewer")->contentsRect().size(), QSize(288, 144));
    EXPECT_EQ(ui.Shown.size(), 1u);
}

} // namespace

// Everyone can use the window: Tab walks every control of a tab in reading order (the tabs,
// the Files frame from the top, then the tab's frame), and each has a name the screen reader
// says.
TEST_F(MainWindow, TabWalksEveryControlInReadingOrderAndEachHasAName)
{
    const struct
    {
        int tab;
        std::vector<std::string> order;
    } tabs[] = {
        {1,
         {"tsTabStrip", "cmdTreeReset", "DirTree", "lstFiles", "Picture2", "cmdAdd", "cmdSave",
          "cmdDone"}},
        {2,
         {"tsTabStrip", "cmdTreeReset", "DirTree", "lstFiles", "cmdEditInAssembler", "cmdRip",
          "cmdDoneRip"}},
        {3, {"tsTabStrip", "cmdTreeReset", "DirTree", "lstFiles"}},
    };
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.tab);
        SelectTab(t.tab);
        if (t.tab == 2)
            Load(TestPicture(288, 144, 8)); // every button of the Ripper on
        Find<QTabBar>("tsTabStrip")->setFocus();
        std::vector<std::string> walked;
        for (int step = 0; step < 40; ++step) {
            QWidget* at = QApplication::focusWidget();
            ASSERT_NE(at, nullptr);
            if (!walked.empty() && at->objectName().toStdString() == walked.front())
                break;
            walked.push_back(at->objectName().toStdString());
            QAccessibleInterface* said = QAccessible::queryAccessibleInterface(at);
            ASSERT_NE(said, nullptr);
            EXPECT_FALSE(said->text(QAccessible::Name).trimmed().isEmpty())
                << at->objectName().toStdString();
            QTest::keyClick(at, Qt::Key_Tab);
        }
        EXPECT_EQ(walked, t.order);
    }
}

// A letter goes to the next folder of the tree that starts with it, also among the folders a
// node has just shown by its expanding.
TEST_F(MainWindow, AFolderGivenOnTheCommandLineOpensInTheTree)
{
    files.Put("/c/maps/beta/t.bmp", MakeBmp(TestPicture(96, 72, 8)));
    form.OpenFiles({"/c/maps/beta"});
    EXPECT_TRUE(ui.Shown.empty()) << ui.Shown.front();
    EXPECT_EQ(form.File1().HostFolder(),
              Platform::JoinHostPath(Platform::JoinHostPath("/c", "maps"), "beta"));
    EXPECT_EQ(form.SelectedTab(), Tab::Assembler);
    EXPECT_EQ(List()->count(), 1);
}

TEST_F(MainWindow, LetterSearchInTheTreeFindsTheFoldersJustExpanded)
{
    for (const char* folder : {"/c/maps/alpha/t.bmp", "/c/maps/beta/t.bmp", "/c/maps/gamma/t.bmp"})
        files.Put(folder, MakeBmp(TestPicture(96, 72, 8)));
    ClickDrive(form, "Work (C:)");
    auto* tree = Find<QTreeWidget>("DirTree");
    tree->setFocus();
    QTest::keyClick(tree, Qt::Key_Right); // C: open
    QTest::keyClick(tree, Qt::Key_Down);  // onto "Maps"
    ASSERT_EQ(tree->currentItem()->text(0), "Maps");
    QTest::keyClick(tree, Qt::Key_Right); // expanded
    ASSERT_TRUE(tree->currentItem()->isExpanded());
    QTest::keyClick(tree, Qt::Key_G);
    EXPECT_EQ(tree->currentItem()->text(0), "Gamma");
    EXPECT_EQ(form.File1().HostFolder(),
              Platform::JoinHostPath(Platform::JoinHostPath("/c", "maps"), "gamma"));
}

// View > "Show File Pictures": each file's picture beside its name, read after the list is
// filled; a file the reader refuses keeps an empty room. The status line tells the chosen
// file's size and depth.
TEST_F(MainWindow, TheFileListShowsEachFilesPictureAndTheStatusLineItsSize)
{
    files.Put("/c/a.bmp", MakeBmp(TestPicture(96, 72, 8, 1)));
    files.Put("/c/b.bmp", MakeBmp(TestPicture(96, 72, 24, 2)));
    std::vector<std::uint8_t> cut = MakeBmp(TestPicture(96, 72, 8, 3));
    cut.resize(600);
    files.Put("/c/cut.bmp", cut);
    files.Put("/c/tall.bmp", MakeBmp(TestPicture(96, 864, 8, 4)));
    Entry("mnuFilePictures")->trigger();
    ClickDrive(form, "Work (C:)");
    form.File1().WaitForThumbnails();
    ASSERT_EQ(List()->count(), 3); // the Assembler lists tiles: the tall tileset is not among them
    // One square cell for every picture: the names beside them line up.
    EXPECT_EQ(List()->iconSize(), QSize(32, 32));
    for (int row = 0; row < List()->count(); ++row) {
        const QListWidgetItem* entry = List()->item(row);
        SCOPED_TRACE(entry->text().toStdString());
        const QImage expected = Browser::ThumbnailOf("/c/" + entry->text().toStdString(), files);
        const QImage shown = entry->icon().pixmap(32, 32).toImage();
        if (expected.isNull()) {
            EXPECT_EQ(qAlpha(shown.pixel(16, 16)), 0); // the empty room
            continue;
        }
        ASSERT_EQ(expected.size(), QSize(32, 32));
        for (const QPoint at : {QPoint(0, 4), QPoint(16, 16), QPoint(31, 27), QPoint(0, 0)})
            EXPECT_EQ(shown.pixel(at), expected.pixel(at));
    }
    // A tile fills the cell's width, centred down it; a tall tileset stands whole in its middle.
    const QImage tile = Browser::ThumbnailOf("/c/a.bmp", files);
    EXPECT_EQ(qAlpha(tile.pixel(0, 3)), 0);
    EXPECT_EQ(qAlpha(tile.pixel(0, 4)), 255);
    EXPECT_EQ(qAlpha(tile.pixel(31, 27)), 255);
    const QImage tall = Browser::ThumbnailOf("/c/tall.bmp", files);
    EXPECT_EQ(qAlpha(tall.pixel(16, 0)), 255);
    EXPECT_EQ(qAlpha(tall.pixel(16, 31)), 255);
    EXPECT_EQ(qAlpha(tall.pixel(0, 16)), 0);
    ClickFile(form, "a.bmp");
    EXPECT_EQ(Find<QLabel>("lblFile")->text(),
              "96 x 72, 8 bits, " + QLocale().toString(7990) + " bytes");
    // Off again: the names alone.
    Entry("mnuFilePictures")->trigger();
    EXPECT_TRUE(List()->item(0)->icon().isNull());
}

namespace {

using namespace WindowTests;

// The first window, placed as the program places it, lies whole on the screen's free area, its
// status line and the file list's foot with it, laid out at the scale its ctest entry gives
// (QUORVANT_TEST_SCALE): the screen's own, or the largest whole scale that fits.
TEST_F(AtTheScreensScale, TheFirstWindowFitsTheScreenWhole)
{
    bool given = false;
    const double at = qEnvironmentVariable("QUORVANT_TEST_SCALE").toDouble(&given);
    ASSERT_TRUE(given);
    form.Start({});
    const QRect free = form.screen()->availableGeometry();
    const auto onScreen = [](const QWidget* widget) {
        return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    };
    EXPECT_TRUE(free.contains(form.frameGeometry()));
    EXPECT_TRUE(free.contains(onScreen(form.statusBar())));
    EXPECT_TRUE(free.contains(onScreen(List())));
    // The area below the menu bar is 682 x 578 pixels at scale 1.
    const QSizeF client = QSizeF(form.centralWidget()->size()) * form.devicePixelRatioF();
    EXPECT_NEAR(client.width(), 682 * at, 1);
    EXPECT_NEAR(client.height(), 578 * at, 1);
}

// The text is laid out at the window's scale too: every button of every tab shows its whole
// caption.
TEST_F(AtTheScreensScale, EveryButtonShowsItsWholeCaption)
{
    if (QFontDatabase::families().isEmpty()) // Wine's offscreen platform finds none
        GTEST_SKIP() << "no fonts to measure the captions in";
    for (int tab = 1; tab <= 3; ++tab) {
        SelectTab(tab);
        for (const QPushButton* button : form.centralWidget()->findChildren<QPushButton*>()) {
            if (!button->isVisible())
                continue;
            const QString caption = QString(button->text()).remove('&');
            EXPECT_LE(button->fontMetrics().horizontalAdvance(caption), button->width() - 4)
                << caption.toStdString() << " on tab " << tab;
        }
    }
}

// Laid out at the scale of its pictures: on every tab each control lies whole inside the frame
// that holds it, the zoom view's picture and bars and the previews among them.
TEST_F(AtTheScreensScale, EveryControlLiesInsideItsFrame)
{
    for (int tab = 1; tab <= 3; ++tab) {
        SelectTab(tab);
        for (const QGroupBox* frame : form.centralWidget()->findChildren<QGroupBox*>()) {
            if (!frame->isVisible())
                continue;
            for (const QWidget* control :
                 frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (control->isVisible()) {
                    EXPECT_TRUE(frame->rect().contains(control->geometry()))
                        << control->objectName().toStdString() << " in "
                        << frame->objectName().toStdString() << " on tab " << tab;
                }
            }
        }
    }
}

} // namespace

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <set>

#include "app/commands/menu_table.h"
#include "app/menu_bar.h"
#include "app/qt_user_interface.h"
#include "app/window_numbers.h"
#include "browser/host_text.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/temp_folder.h"

// The menus as the table makes them, each tab's own status line, and each command's own dialog.
namespace {

using namespace WindowTests;
using Commands::MenuEntries;
using Commands::MenuEntry;

// Every menu of the bar a tab shows, with its entries shown there.
std::vector<std::pair<QMenu*, std::vector<QAction*>>> ShownMenus(Form1& form)
{
    std::vector<std::pair<QMenu*, std::vector<QAction*>>> menus;
    for (QAction* title : form.menuBar()->actions()) {
        if (!title->isVisible() || !title->menu())
            continue;
        std::vector<QAction*> entries;
        for (QAction* entry : title->menu()->actions())
            if (entry->isVisible() && !entry->isSeparator())
                entries.push_back(entry);
        menus.emplace_back(title->menu(), entries);
    }
    return menus;
}

// On every tab: each menu's letter opens it alone, each entry's letter runs it alone (Qt only
// moves the highlight between entries that share one), and every key an entry answers to is
// shown beside it.
TEST_F(MainWindow, EveryTabsMenusHaveLettersOfTheirOwnAndShowTheirKeys)
{
    for (const int tab : {1, 2, 3}) {
        SelectTab(tab);
        SCOPED_TRACE("tab " + std::to_string(tab));
        std::set<QChar> titles;
        for (const auto& [menu, entries] : ShownMenus(form)) {
            const QString title = menu->title();
            EXPECT_TRUE(titles.insert(title.at(title.indexOf('&') + 1).toUpper()).second)
                << title.toStdString();
            std::set<char> letters;
            for (QAction* entry : entries) {
                const char key = Commands::AccessKey(entry->text().toStdString());
                EXPECT_TRUE(key == 0 || letters.insert(key).second)
                    << entry->objectName().toStdString() << " in " << title.toStdString();
            }
        }
    }
    for (const MenuEntry& row : MenuEntries()) {
        if (row.Shortcuts.empty() || row.Submenu)
            continue;
        QAction* entry = Entry(row.Name);
        auto* menu = qobject_cast<KeysMenu*>(entry->parent());
        ASSERT_NE(menu, nullptr) << row.Name;
        const QString shown = menu->ShownText(entry);
        const QString key = QKeySequence(row.Shortcuts.front(), QKeySequence::PortableText)
                                .toString(QKeySequence::NativeText);
        EXPECT_TRUE(shown.endsWith('\t' + key) ||
                    entry->shortcut().toString(QKeySequence::NativeText) == key)
            << row.Name << ": " << shown.toStdString();
    }
    // The Tile Effects entries keep their own shortcut empty, their keys shown all the same.
    EXPECT_TRUE(Entry("mnuFlip")->shortcut().isEmpty());
    EXPECT_EQ(static_cast<KeysMenu*>(Entry("mnuFlip")->parent())->ShownText(Entry("mnuFlip")),
              "Flip Tile\t" + QKeySequence("Ctrl+F").toString(QKeySequence::NativeText));
}

// Alt+E and the entry's letter remove the selected tile, as the menu underlines it.
TEST_F(MainWindow, TheEditMenusLetterRemovesTheSelectedTile)
{
    AddTiles(3);
    QTest::mouseClick(Picture("Picture2"), Qt::LeftButton, {}, CellCentre(0, 1));
    QMenu* edit = Find<QMenu>("mnuEdit");
    form.menuBar()->setActiveAction(edit->menuAction());
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->isVisible(); }));
    QTest::keyClick(
        edit,
        Qt::Key(QChar(Commands::AccessKey(Commands::EntryNamed("mnuRemove").Text)).unicode()));
    EXPECT_EQ(form.Assembler().Grid().TileCount(), 2);
}

// The status line tells the tab in front: its own file, its own pixel under the mouse; the
// mouse's words follow the view when it changes under the mouse.
TEST_F(MainWindow, EachTabTellsItsOwnFileAndPixelAndTheMouseFollowsTheView)
{
    auto* pointer = Find<QLabel>("lblPointer");
    auto* file = Find<QLabel>("lblFile");
    AddTiles(3);
    const QString assemblerFile = file->text();
    EXPECT_FALSE(assemblerFile.isEmpty());
    const auto move = [](QWidget* widget, QPoint at) {
        QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    };
    // Tile 1 selected, the view on the grid's top; the mouse over tile 2.
    Picture("Picture2")->setFocus();
    QTest::keyClick(Picture("Picture2"), Qt::Key_Home);
    move(Picture("Picture2"), QPoint(5, 72 + 7));
    EXPECT_TRUE(pointer->text().startsWith("tile 2 \u00b7 pixel 5, 7"))
        << pointer->text().toStdString();
    // The tile before it goes: the next one takes its place under the mouse.
    const QString before = pointer->text();
    Entry("mnuRemove")->trigger();
    EXPECT_NE(pointer->text(), before);
    EXPECT_TRUE(pointer->text().startsWith("tile 2 \u00b7 pixel 5, 7"))
        << pointer->text().toStdString();
    // At twice the size another pixel lies under the mouse: one of tile 1, the view on its top.
    Entry("mnuZoom2")->trigger();
    EXPECT_TRUE(pointer->text().startsWith("tile 1 \u00b7 pixel "))
        << pointer->text().toStdString();
    Entry("mnuZoom1")->trigger();
    Entry("mnuRemove")->trigger(); // tile 1 of 1 now: nothing under the mouse
    EXPECT_EQ(pointer->text(), "");
    move(Picture("Picture2"), QPoint(5, 7));
    EXPECT_FALSE(pointer->text().isEmpty());

    // The Ripper's tab: none of the Assembler's words stand there.
    SelectTab(2);
    EXPECT_EQ(pointer->text(), "");
    EXPECT_EQ(file->text(), "");
    Load(TestPicture(96, 216, 8, 4));
    EXPECT_EQ(Find<FittedLabel>("lblStatus")->FullText(),
              "f4.bmp \u00b7 96 x 216 \u00b7 3 tiles, 1 column of 3");
    EXPECT_NE(file->text(), assemblerFile);
    move(Picture("pbxSetPreview"), QPoint(10, 72 + 3));
    EXPECT_TRUE(pointer->text().startsWith("tile 2 \u00b7 pixel 10, 75"))
        << pointer->text().toStdString();
    // Back on the Assembler: its own file again, and no mouse over it.
    SelectTab(1);
    EXPECT_EQ(file->text(), assemblerFile);
    EXPECT_EQ(pointer->text(), "");
}

// Each command that asks for a file keeps its own dialog: after a save elsewhere, the rip offers
// the list's folder and no name of the save's.
TEST(FileDialogs, TheRipOffersNoNameTheSaveChose)
{
    TestSupport::TempFolder dir;
    QDir().mkpath(Browser::TextOfHostPath(dir / "other"));
    QDir().mkpath(Browser::TextOfHostPath(dir / "list"));
    const QString saved = Browser::TextOfHostPath(dir / "other/mysave.bmp");
    QtUserInterface ui;
    QStringList offered;
    QString folder;
    const auto answer = [&](bool save) {
        QTimer::singleShot(0, [&, save] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            offered = dialog->selectedFiles();
            folder = dialog->directory().absolutePath();
            if (!save) {
                dialog->reject();
                return;
            }
            dialog->selectFile(saved);
            static_cast<QDialog*>(dialog)->accept(); // as the Save button does
        });
    };
    answer(true);
    EXPECT_EQ(ui.AskSaveFileName(dir / "list", Platform::SaveFor::Tileset, {}),
              dir / "other/mysave.bmp");
    answer(false);
    EXPECT_EQ(ui.AskSaveFileName(dir / "list", Platform::SaveFor::RipTiles, {}), "");
    EXPECT_EQ(QDir(folder), QDir(Browser::TextOfHostPath(dir / "list")));
    for (const QString& name : offered)
        EXPECT_FALSE(name.contains("mysave")) << name.toStdString();
    // The save's own dialog offers its last name again.
    answer(false);
    ui.AskSaveFileName(dir / "list", Platform::SaveFor::Tileset, {});
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_TRUE(offered.first().endsWith("mysave.bmp"));
    // Save As offers the tileset's own name in its own folder instead.
    answer(false);
    ui.AskSaveFileName(dir / "list", Platform::SaveFor::Tileset, "set17.bmp");
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_TRUE(offered.first().endsWith("/set17.bmp")) << offered.first().toStdString();
    EXPECT_EQ(QDir(folder), QDir(Browser::TextOfHostPath(dir / "list")));
}

// A typed .bmp or .png keeps its extension whatever type is chosen, and any other name takes the
// type's. Before a name the program completed replaces a file it asks in the dialog's words, and
// a No opens the dialog again on that name.
TEST(FileDialogs, ATypedBmpOrPngKeepsItAndACompletedNameIsAskedAbout)
{
    TestSupport::TempFolder dir;
    const QString folder = Browser::TextOfHostPath(dir / "maps");
    QDir().mkpath(folder);
    QFile(folder + "/notes.txt.bmp").open(QIODevice::WriteOnly);
    const struct
    {
        const char* typed;
        const char* type;
        Platform::Answer answer; // to the program's question, None when it asks none
        const char* chosen;      // empty when a No cancelled the dialog shown again
    } cases[] = {
        {"x.png", "*.bmp", Platform::Answer::None, "x.png"},
        {"x.PNG", "*.bmp", Platform::Answer::None, "x.PNG"},
        {"x.bmp", "*.png", Platform::Answer::None, "x.bmp"},
        {"x", "*.png", Platform::Answer::None, "x.png"},
        {"x", "*.bmp", Platform::Answer::None, "x.bmp"},
        {"notes.txt", "*.bmp", Platform::Answer::Yes, "notes.txt.bmp"},
        {"notes.txt", "*.bmp", Platform::Answer::No, ""},
    };
    for (const auto& c : cases) {
        QtUserInterface ui;
        std::vector<std::string> questions;
        std::vector<QString> offeredAgain;
        bool typed = false;
        // The user: types the name with the type chosen, answers the box, cancels a dialog shown
        // again after noting the name it offers.
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                questions.push_back((box->windowTitle() + ": " + box->text()).toStdString());
                EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
                box->button(c.answer == Platform::Answer::Yes ? QMessageBox::Yes : QMessageBox::No)
                    ->click();
            } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && !typed) {
                typed = true;
                dialog->selectNameFilter(c.type);
                emit dialog->filterSelected(c.type); // as the dialog does when the user picks it
                dialog->selectFile(c.typed);
                static_cast<QDialog*>(dialog)->accept(); // as the Save button does
            } else if (dialog) {
                offeredAgain = {dialog->directory().absolutePath(),
                                dialog->selectedFiles().first()};
                dialog->reject();
            }
        });
        user.start(0);
        const std::string chosen = ui.AskSaveFileName(dir / "maps", Platform::SaveFor::Tileset, {});
        EXPECT_EQ(chosen, *c.chosen ? dir / ("maps/" + std::string(c.chosen)) : "") << c.typed;
        if (c.answer == Platform::Answer::None) {
            EXPECT_TRUE(questions.empty()) << c.typed;
            continue;
        }
        EXPECT_EQ(questions, std::vector<std::string>{"Tileset File...: notes.txt.bmp already "
                                                      "exists.\nDo you want to replace it?"});
        if (c.answer == Platform::Answer::No) {
            ASSERT_EQ(offeredAgain.size(), 2u);
            EXPECT_EQ(QDir(offeredAgain[0]), QDir(folder));
            EXPECT_TRUE(offeredAgain[1].endsWith("/notes.txt.bmp"))
                << offeredAgain[1].toStdString();
        }
    }
}

// Every count and size the window shows is written one way: thousands grouped as the desktop's
// language groups them, none where it groups none.
TEST(WindowNumbers, GroupThousandsAsTheDesktopsLanguageDoes)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const struct
    {
        QLocale language;
        std::int64_t number;
        const char* written;
    } cases[] = {
        {english, 0, "0"},
        {english, 999, "999"},
        {english, 1000, "1,000"},
        {english, 166966, "166,966"},
        {english, -1234567, "-1,234,567"},
        {english, 4294967296, "4,294,967,296"},
        {QLocale(QLocale::German, QLocale::Germany), 166966, "166.966"},
        {QLocale::c(), 166966, "166966"},
    };
    for (const auto& c : cases) {
        const DesktopLanguage language(c.language);
        EXPECT_EQ(WindowNumber(c.number), c.written) << c.language.name().toStdString();
    }
}

// A line too long for its place keeps its first parts whole, never a word cut, and tells the
// rest in its tool tip.
TEST(FittedText, KeepsTheFirstWholePartsOrWordsAndTheWholeInTheTip)
{
    const QFontMetrics metrics(QApplication::font());
    const QString status = QString::fromUtf8("mysave.bmp * · 2 tiles · tile 1 (column 1, row 1)");
    const QString ellipsis = QString::fromUtf8(" …");
    const auto width = [&](const QString& text) { return metrics.horizontalAdvance(text); };
    const struct
    {
        QString text;
        int width;
        QString shown;
    } cases[] = {
        {status, width(status), status},
        {status, width(QString::fromUtf8("mysave.bmp * · 2 tiles") + ellipsis) + 2,
         QString::fromUtf8("mysave.bmp * · 2 tiles") + ellipsis},
        {status, width("mysave.bmp *" + ellipsis), "mysave.bmp *" + ellipsis},
        {"89492 pixels change colour in the save", width("89492 pixels change" + ellipsis) + 1,
         "89492 pixels change" + ellipsis},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FittedText(c.text, metrics, c.width), c.shown) << c.text.toStdString();
    // One word too long for any room is cut, and never wider than the room.
    EXPECT_LE(width(FittedText("Supercalifragilistic", metrics, 40)), 40);

    FittedLabel label;
    label.show();
    label.resize(width("mysave.bmp *" + ellipsis) + 4, 20);
    label.SetFullText(status);
    EXPECT_EQ(label.text(), "mysave.bmp *" + ellipsis);
    EXPECT_EQ(label.toolTip(), status);
    label.resize(width(status) + 10, 20);
    EXPECT_EQ(label.text(), status);
    EXPECT_TRUE(label.toolTip().isEmpty());
}

} // namespace

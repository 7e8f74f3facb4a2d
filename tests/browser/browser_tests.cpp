#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <mutex>

#include "browser/drive_tree.h"
#include "browser/file_list.h"
#include "browser/followed_file.h"
#include "platform/this_machine.h"
#include "tests/fakes/faulty_file_system.h"
#include "tests/fakes/scripted_user_interface.h"
#include "tests/support/bmp_builder.h"
#include "tests/support/temp_folder.h"

namespace {

using Fakes::ShownMessage;
using Platform::DriveKind;
using TestSupport::MakeBmp;
using TestSupport::TestPicture;

// Drives on temporary folders: A: removable, C: fixed "WORK DISK", D: fixed without a label,
// E: fixed, F: a CD-ROM drive without a disc (its root is missing), G: remote with a colon in its
// label, H: a RAM disk, I: of a kind that cannot be told. The tree and the list stand in a plain
// widget of their own, without the main window; the list shows tiles or tilesets as `tilesets`
// says, as the window's tabs would have it.
class BrowserTest : public ::testing::Test
{
protected:
    TestSupport::TempFolder dir;
    Platform::TableDrives drives;
    Platform::MachineFileSystem disk;
    Fakes::FaultyFileSystem files{disk}; // fails nothing; it counts the folders listed
    Fakes::ScriptedUserInterface ui;
    Browser::OutsideChanges changes;
    Browser::HoldingUserInterface heldUi{ui, changes}; // as the window serves the tree's boxes
    QWidget window;
    QTreeWidget* tree = new QTreeWidget(&window);
    QListWidget* list = new QListWidget(&window);
    std::unique_ptr<Browser::FileList> fileList;
    std::unique_ptr<Browser::DriveTree> driveTree;
    bool tilesets = false;
    int nodeClicks = 0;
    int fileClicks = 0;

    void SetUp() override
    {
        for (const char* folder : {"a/Sub", "c/games/Tiles", "c/Maps", "c/zeta", "c/Alpha",
                                   "c/BETA", "c/.hidden", "d", "e/Inside", "g/Net", "h", "i"})
            std::filesystem::create_directories(dir.Path() / folder);
        TestSupport::MakeHidden(dir.Path() / "c/.hidden");
        drives.Set('A', {dir / "a", DriveKind::Removable, "FLOPPY"});
        drives.Set('C', {dir / "c", DriveKind::Fixed, "WORK DISK"});
        drives.Set('D', {dir / "d", DriveKind::Fixed, ""});
        drives.Set('E', {dir / "e", DriveKind::Fixed, "EXTRA"});
        drives.Set('F', {dir / "no-disc", DriveKind::CdRom, ""});
        drives.Set('G', {dir / "g", DriveKind::Remote, "BACK:UP"});
        drives.Set('H', {dir / "h", DriveKind::RamDisk, "SCRATCH"});
        drives.Set('I', {dir / "i", DriveKind::Unknown, ""});
        Put("c/Maps/a.bmp", MakeBmp(TestPicture(96, 72, 8)));
        Put("c/Maps/b.bmp", MakeBmp(TestPicture(96, 72, 24)));
        Put("c/Maps/c.bmp", MakeBmp(TestPicture(96, 72, 8), {.BitCount = 4}));
        Put("c/Maps/d.bmp", MakeBmp(TestPicture(1056, 864, 8)));
        Put("c/Maps/e.bmp", MakeBmp(TestPicture(192, 144, 8)));
        Put("c/Maps/f.bmp", MakeBmp(TestPicture(288, 72, 8)));
        Put("c/Maps/g.bmp", MakeBmp(TestPicture(96, 216, 8)));
        Put("c/Maps/h.bmp", MakeBmp(TestPicture(100, 72, 8)));
        Put("c/Maps/i.txt", {'h', 'i'});
        Put("e/root.bmp", MakeBmp(TestPicture(96, 72, 8)));
        window.resize(400, 600);
        tree->setGeometry(0, 0, 171, 300); // as wide as in the main window
        tree->setHeaderHidden(true);
        list->setGeometry(0, 300, 400, 300);
        fileList = std::make_unique<Browser::FileList>(*list, files, changes);
        fileList->SetFilter([this](const Image::BitmapHeaderInfo& header) {
            return tilesets ? Image::IsTilesetHeader(header) : Image::IsTileHeader(header);
        });
        driveTree =
            std::make_unique<Browser::DriveTree>(*tree, drives, files, heldUi, *fileList, changes);
        QObject::connect(driveTree.get(), &Browser::DriveTree::nodeClicked,
                         [this] { ++nodeClicks; });
        QObject::connect(fileList.get(), &Browser::FileList::fileClicked, [this] { ++fileClicks; });
        driveTree->BuildDriveTree();
    }
    void Put(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // Another tab: the same folder refiltered.
    void ShowTilesets(bool on)
    {
        tilesets = on;
        driveTree->PopulateFileList();
    }
    QTreeWidgetItem* Drive(const char* text)
    {
        const auto found = tree->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    QTreeWidgetItem* Child(QTreeWidgetItem* node, const char* text)
    {
        for (int i = 0; i < node->childCount(); ++i)
            if (node->child(i)->text(0) == text)
                return node->child(i);
        return nullptr;
    }
    static std::vector<std::string> Texts(QTreeWidgetItem* node)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < node->childCount(); ++i)
            texts.push_back(node->child(i)->text(0).toStdString());
        return texts;
    }
    // A mouse click on a node's text, its parents opened first as the user would.
    void Click(QTreeWidgetItem* node)
    {
        window.show();
        tree->scrollToItem(node);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(node).center());
    }
    std::vector<std::string> Listed()
    {
        std::vector<std::string> names;
        for (int i = 0; i < list->count(); ++i)
            names.push_back(list->item(i)->text().toStdString());
        return names;
    }
};

TEST_F(BrowserTest, BuildsOneNodePerDriveWithItsFirstFolderLevel)
{
    std::vector<std::string> top;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        top.push_back(tree->topLevelItem(i)->text(0).toStdString());
    EXPECT_EQ(top, (std::vector<std::string>{"(A:)", "Work Disk (C:)", " (D:)", "Extra (E:)",
                                             " (F:)", "Back:up (G:)", "Scratch (H:)", " (I:)"}));
    QTreeWidgetItem* c = Drive("Work Disk (C:)");
    EXPECT_EQ(Browser::DriveTree::Key(c), "root67");
    EXPECT_EQ(Browser::DriveTree::PictureKey(c), "fixed");
    EXPECT_EQ(Texts(c), (std::vector<std::string>{"Alpha", "Beta", "Games", "Maps", "Zeta"}));
    EXPECT_EQ(Browser::DriveTree::PictureKey(c->child(0)), "folder");
    EXPECT_EQ(Browser::DriveTree::Key(c->child(0)), "");
    EXPECT_EQ(Browser::DriveTree::PictureKey(Drive("(A:)")), "remove");
    EXPECT_EQ(Browser::DriveTree::PictureKey(Drive(" (F:)")), "cd");
    EXPECT_EQ(Browser::DriveTree::PictureKey(Drive("Back:up (G:)")), "remote");
    EXPECT_EQ(Browser::DriveTree::PictureKey(Drive("Scratch (H:)")), "ram");
    EXPECT_EQ(Browser::DriveTree::PictureKey(Drive(" (I:)")), "unknown");
    EXPECT_EQ(Texts(Drive("Back:up (G:)")), (std::vector<std::string>{"Net"}));
    EXPECT_EQ(Drive("(A:)")->childCount(), 0);       // removable: listed only when clicked
    EXPECT_EQ(Drive("Extra (E:)")->childCount(), 0); // the root of E: is never listed
    EXPECT_EQ(Drive(" (F:)")->childCount(), 0);
}

TEST_F(BrowserTest, ClickingNodesListsTheirFoldersAndTheBitmapsThatSuitTheTab)
{
    Click(Drive("(A:)"));
    EXPECT_EQ(Texts(Drive("(A:)")), (std::vector<std::string>{"Sub"}));

    QTreeWidgetItem* maps = Child(Drive("Work Disk (C:)"), "Maps");
    Click(maps);
    EXPECT_EQ(fileList->Folder(), "C:\\Maps");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"a.bmp", "b.bmp"}));
    ShowTilesets(true);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"d.bmp", "f.bmp", "g.bmp"}));

    QTreeWidgetItem* games = Child(Drive("Work Disk (C:)"), "Games");
    Click(games);
    EXPECT_EQ(fileList->Folder(), "C:\\games"); // the folder as the disk spells it

    Click(Drive("Extra (E:)")); // E: gets no folders, but its bitmaps are listed
    ShowTilesets(false);
    EXPECT_EQ(Drive("Extra (E:)")->childCount(), 0);
    EXPECT_EQ(fileList->Folder(), "E:");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"root.bmp"}));

    Click(Child(Drive("Back:up (G:)"), "Net")); // a colon in the label changes nothing
    EXPECT_EQ(fileList->Folder(), "G:\\Net");

    Click(Drive(" (F:)")); // no disc: nothing to list, and nothing to say
    EXPECT_EQ(Drive(" (F:)")->childCount(), 0);
    EXPECT_TRUE(Listed().empty());
    EXPECT_TRUE(ui.Shown.empty());
}

TEST_F(BrowserTest, ChoosingANodeWithTheKeyboardListsItsFilesToo)
{
    QTreeWidgetItem* c = Drive("Work Disk (C:)");
    tree->setCurrentItem(c); // as the arrow keys do
    EXPECT_EQ(fileList->Folder(), "C:");
    tree->setCurrentItem(Child(c, "Maps"));
    EXPECT_EQ(fileList->Folder(), "C:\\Maps");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"a.bmp", "b.bmp"}));
}

TEST_F(BrowserTest, ANodeIsListedOnEachClickUntilItHasChildren)
{
    QTreeWidgetItem* maps = Child(Drive("Work Disk (C:)"), "Maps");
    Click(maps);
    EXPECT_EQ(maps->childCount(), 0);
    // A second click lists again while the node has no children; once it has, never again.
    std::filesystem::create_directories(dir.Path() / "c" / "Maps" / "Desert");
    Click(maps);
    EXPECT_EQ(Texts(maps), (std::vector<std::string>{"Desert"}));
    std::filesystem::create_directories(dir.Path() / "c" / "Maps" / "Forest");
    Click(maps);
    EXPECT_EQ(Texts(maps), (std::vector<std::string>{"Desert"}));
    EXPECT_TRUE(ui.Shown.empty());
}

TEST_F(BrowserTest, ExpandingADriveListsTheGrandchildren)
{
    QTreeWidgetItem* c = Drive("Work Disk (C:)");
    EXPECT_EQ(Child(c, "Games")->childCount(), 0);
    c->setExpanded(true);
    EXPECT_EQ(Texts(Child(c, "Games")), (std::vector<std::string>{"Tiles"}));
    EXPECT_EQ(tree->currentItem(), c);
    EXPECT_EQ(fileList->Folder(), "C:");
    Child(c, "Games")->setExpanded(true);
    EXPECT_EQ(Browser::DriveTree::PictureKey(Child(c, "Games")), "open");
    Child(c, "Games")->setExpanded(false);
    EXPECT_EQ(Browser::DriveTree::PictureKey(Child(c, "Games")), "folder");
}

TEST_F(BrowserTest, F5AndTheResetButtonShowFoldersCreatedMeanwhile)
{
    std::filesystem::create_directories(dir.Path() / "c" / "New");
    EXPECT_EQ(Child(Drive("Work Disk (C:)"), "New"), nullptr);
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(tree, &f5);
    EXPECT_NE(Child(Drive("Work Disk (C:)"), "New"), nullptr);
    std::filesystem::create_directories(dir.Path() / "c" / "Newer");
    driveTree->Rebuild();
    EXPECT_NE(Child(Drive("Work Disk (C:)"), "Newer"), nullptr);
    EXPECT_EQ(tree->topLevelItemCount(), 8);
}

TEST_F(BrowserTest, AFolderRemovedAfterItWasListedShowsTheDiskErrorDialog)
{
    Drive("Work Disk (C:)")->setExpanded(true); // Zeta in view, listed while it was there
    QTreeWidgetItem* zeta = Child(Drive("Work Disk (C:)"), "Zeta");
    std::filesystem::remove(dir.Path() / "c" / "zeta");
    ui.Answers = {Platform::Answer::Ok, Platform::Answer::Cancel}; // retry, then go on
    Click(zeta);
    const ShownMessage noPath{"That path doesn't exist.\r\n" + dir / "c/zeta", "Disk Error",
                              Platform::Buttons::OkCancel, Platform::Icon::Exclamation};
    EXPECT_EQ(ui.Shown, (std::vector<ShownMessage>{noPath, noPath}));
    EXPECT_TRUE(Listed().empty());
}

// Another program makes and removes folders while the disk-error box of an opened node is up:
// what the watcher reports waits until the box's command has ended, so the command never works
// on a node the change took away.
TEST_F(BrowserTest, AFolderChangedWhileABoxIsUpWaitsForTheCommandToEnd)
{
    const auto x = dir.Path() / "c" / "zeta";
    std::filesystem::create_directories(x / "a" / "b");
    QTreeWidgetItem* c = Drive("Work Disk (C:)");
    c->setExpanded(true); // Zeta's own folders listed: a
    QTreeWidgetItem* zeta = Child(c, "Zeta");
    ASSERT_NE(zeta, nullptr);
    ASSERT_EQ(Texts(zeta), (std::vector<std::string>{"A"}));
    std::filesystem::remove_all(x / "a");
    // The box for a, its folder gone: meanwhile the watcher of the opened Zeta reports a folder
    // made, and the box's event loop runs.
    int boxes = 0;
    ui.Decide = [&](const ShownMessage&) {
        if (++boxes == 1) {
            std::filesystem::create_directories(x / "c");
            for (int wait = 0; wait < 200 && changes.Waiting() == 0; ++wait)
                QTest::qWait(10);
            EXPECT_EQ(changes.Waiting(), 1u);
            EXPECT_EQ(Texts(zeta), (std::vector<std::string>{"A"})); // a is still there
        }
        return boxes < 3 ? Platform::Answer::Ok : Platform::Answer::Cancel; // retry, then go on
    };
    zeta->setExpanded(true);
    EXPECT_EQ(boxes, 3);
    // Back on the event loop, the change is applied.
    for (int wait = 0; wait < 200 && changes.Waiting() > 0; ++wait)
        QTest::qWait(10);
    EXPECT_EQ(Texts(zeta), (std::vector<std::string>{"C"}));
}

// A followed file's news waits for the box up to end; by then the view may show another file,
// and news of the one it left is dropped. A file gone is followed no more.
TEST_F(BrowserTest, NewsOfAFollowedFileIsForTheFileStillShown)
{
    int changed = 0;
    int gone = 0;
    Browser::FollowedFile followed(
        changes, [&] { ++changed; }, [&] { ++gone; });
    const std::string a = dir / "c/Maps/a.bmp";
    const std::string e = dir / "c/Maps/e.bmp";
    followed.Follow(a);
    {
        const Browser::OutsideChanges::Hold box(changes);
        std::filesystem::remove(TestSupport::PathOf(a));
        ASSERT_TRUE(QTest::qWaitFor([&] { return changes.Waiting() == 1; }, 5000));
        followed.Follow(e);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.Waiting() == 0; }, 5000));
    EXPECT_EQ(gone, 0);
    EXPECT_EQ(followed.Followed(), e);

    std::filesystem::remove(TestSupport::PathOf(e));
    ASSERT_TRUE(QTest::qWaitFor([&] { return gone == 1; }, 5000));
    EXPECT_EQ(followed.Followed(), "");
    EXPECT_EQ(changed, 0);
}

// A follower that goes while its news waits behind a box leaves nothing to run; two followers
// of one file each hear of it.
TEST_F(BrowserTest, NewsOfAFollowerThatWentIsDroppedAndEachFollowerHasItsOwn)
{
    int gone = 0, kept = 0;
    const std::string a = dir / "c/Maps/a.bmp";
    auto going = std::make_unique<Browser::FollowedFile>(
        changes, [&] {}, [&] { ++gone; });
    Browser::FollowedFile staying(
        changes, [&] {}, [&] { ++kept; });
    going->Follow(a);
    staying.Follow(a);
    {
        const Browser::OutsideChanges::Hold box(changes);
        std::filesystem::remove(TestSupport::PathOf(a));
        ASSERT_TRUE(QTest::qWaitFor([&] { return changes.Waiting() == 2; }, 5000));
        going.reset();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.Waiting() == 0; }, 5000));
    EXPECT_EQ(gone, 0);
    EXPECT_EQ(kept, 1);
}

TEST_F(BrowserTest, AClickListsTheFolderOnceAndTellsTheWindow)
{
    // A first click on a folder reads the folder once, not once for the node and once for the
    // list; the window hears of the click once.
    QTreeWidgetItem* maps = Child(Drive("Work Disk (C:)"), "Maps");
    tree->scrollToItem(maps); // the drive opened, as the user would
    nodeClicks = 0;
    const auto listings = [this] {
        return std::count_if(files.Log().begin(), files.Log().end(),
                             [](const std::string& call) { return call.starts_with("List"); });
    };
    const auto before = listings();
    Click(maps);
    EXPECT_EQ(nodeClicks, 1);
    EXPECT_EQ(listings() - before, 2); // its sub-folders, then its files
    EXPECT_EQ(Listed(), (std::vector<std::string>{"a.bmp", "b.bmp"}));
    EXPECT_EQ(fileList->Names().size(), 8u); // File1: every "*.bmp", whatever its header
    EXPECT_EQ(fileList->HostFolder(), dir / "c/Maps");
    // Choosing an entry, by the mouse or the keys, tells the window; the path is the host's.
    list->setCurrentRow(1);
    EXPECT_EQ(fileClicks, 1);
    EXPECT_EQ(fileList->SelectedPath(), dir / "c/Maps/b.bmp");
}

TEST_F(BrowserTest, EveryKindOfDriveHasAPictureOfItsOwn)
{
    QIcon::setThemeName(QString()); // no icon theme: the style's pictures and our own
    std::vector<QImage> pictures;
    for (const char* key : {"unknown", "fixed", "ram", "remove", "cd", "remote"}) {
        const QImage picture = Browser::DriveTree::Picture(key).pixmap(32, 32).toImage();
        ASSERT_FALSE(picture.isNull()) << key;
        for (const QImage& other : pictures)
            EXPECT_NE(picture, other) << key;
        pictures.push_back(picture);
    }
}

TEST_F(BrowserTest, NamesShowWholeAndAHoverShowsTheFullPath)
{
    std::filesystem::create_directories(dir.Path() / "c/Maps/A very long folder name of tiles");
#ifndef _WIN32 // one folder where names are case-blind
    std::filesystem::create_directories(dir.Path() / "c/Maps/Tiles");
#endif
    std::filesystem::create_directories(dir.Path() / "c/Maps/tiles");
    QTreeWidgetItem* maps = Child(Drive("Work Disk (C:)"), "Maps");
    Click(maps);
    QTreeWidgetItem* lower = nullptr;
    for (int i = 0; i < maps->childCount(); ++i)
        if (maps->child(i)->toolTip(0).contains("\\tiles"))
            lower = maps->child(i);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(lower->toolTip(0).toStdString(), "C:\\Maps\\tiles\n" + dir / "c/Maps/tiles");
    QTreeWidgetItem* longName = Child(maps, "A Very Long Folder Name Of Tiles");
    ASSERT_NE(longName, nullptr);
    tree->scrollToItem(longName);
    // The column is as wide as the names, not the view: the tree scrolls sideways instead.
    const int needed = tree->fontMetrics().horizontalAdvance(longName->text(0));
    EXPECT_GE(tree->visualItemRect(longName).width(), needed);
    EXPECT_EQ(tree->textElideMode(), Qt::ElideNone);
    EXPECT_TRUE(tree->horizontalScrollBar()->maximum() > 0);
}

// Counts, from any thread, the files opened and the headers read one at a time, the folder
// probe aside.
class CountingFileSystem : public Platform::FileSystem
{
public:
    explicit CountingFileSystem(Platform::FileSystem& inner) : inner_(inner) {}

    std::map<std::string, int> Opened() const
    {
        const std::lock_guard hold(lock_);
        return opened_;
    }
    int HeadersRead() const
    {
        const std::lock_guard hold(lock_);
        return headersRead_;
    }

    std::unique_ptr<Platform::InputFile> OpenForReading(const std::string& path) override
    {
        {
            const std::lock_guard hold(lock_);
            ++opened_[path];
        }
        return inner_.OpenForReading(path);
    }
    void ReadStartsOf(
        const std::string& folder, const std::vector<std::string>& names, std::size_t count,
        const std::function<void(std::size_t, const std::uint8_t*, std::size_t)>& each) override
    {
        inner_.ReadStartsOf(folder, names, count, each);
    }
    std::size_t ReadStartOf(const std::string& path, void* into, std::size_t count) override
    {
        {
            const std::lock_guard hold(lock_);
            ++headersRead_;
        }
        return inner_.ReadStartOf(path, into, count);
    }
    std::unique_ptr<Platform::OutputFile> CreateReplacing(const std::string& path,
                                                          Platform::Durability durability) override
    {
        return inner_.CreateReplacing(path, durability);
    }
    std::optional<Platform::FileIdentity> IdentityOf(const std::string& path) override
    {
        return inner_.IdentityOf(path);
    }
    bool Exists(const std::string& path) override { return inner_.Exists(path); }
    void Delete(const std::string& path) override { inner_.Delete(path); }
    std::vector<Platform::FolderEntry> ListFolder(const std::string& path) override
    {
        return inner_.ListFolder(path);
    }

private:
    Platform::FileSystem& inner_;
    mutable std::mutex lock_;
    std::map<std::string, int> opened_;
    int headersRead_ = 0;
};

// With the pictures on, a long list reads the pictures of the rows in sight and a page on
// either side only, each file once and its header not again; a scroll reads those it brings
// into sight, and a scroll back reads nothing.
TEST_F(BrowserTest, PicturesAreReadForTheRowsInSightEachFileOnce)
{
    std::filesystem::create_directories(dir.Path() / "c/Many");
    const auto tile = MakeBmp(TestPicture(96, 72, 8));
    constexpr int count = 300;
    std::vector<std::string> paths;
    for (int n = 0; n < count; ++n) {
        const std::string name = "t" + std::to_string(1000 + n) + ".bmp"; // listed in this order
        Put("c/Many/" + name, tile);
        paths.push_back(dir / ("c/Many/" + name));
    }
    CountingFileSystem counted{disk};
    auto* many = new QListWidget(&window);
    many->setGeometry(0, 300, 171, 212); // as in the main window
    Browser::FileList pictured(*many, counted, changes);
    pictured.SetFilter(Image::IsTileHeader);
    pictured.SetThumbnails(true);
    window.show();
    pictured.Populate("C:\\Many", dir / "c/Many");
    ASSERT_EQ(many->count(), count);

    const auto hasPicture = [&](int row) {
        return qAlpha(many->item(row)->icon().pixmap(32, 32).toImage().pixel(16, 16)) != 0;
    };
    const int sides[] = {0, count - 1, 0}; // to the top, the bottom, the top again
    for (std::size_t step = 0; step < std::size(sides); ++step) {
        SCOPED_TRACE(step);
        many->scrollToItem(many->item(sides[step]));
        pictured.WaitForThumbnails();
        const QRect area = many->viewport()->rect();
        const int top = many->indexAt(area.topLeft()).row();
        int bottom = many->indexAt(area.bottomLeft()).row();
        if (bottom < 0)
            bottom = count - 1;
        ASSERT_GE(top, 0);
        const int page = bottom - top + 1;
        ASSERT_LT(3 * page, count / 2); // the test needs rows far out of sight
        for (int row = top; row <= bottom; ++row)
            EXPECT_TRUE(hasPicture(row)) << row;
        // Every file read once at most, and those of the rows far out of sight not at all.
        const auto opened = counted.Opened();
        for (const auto& [path, times] : opened) {
            EXPECT_EQ(times, 1) << path;
            const auto row = int(std::find(paths.begin(), paths.end(), path) - paths.begin());
            EXPECT_TRUE(row < 3 * page || row >= count - 3 * page) << path;
        }
        EXPECT_FALSE(hasPicture(count / 2));
        EXPECT_EQ(counted.HeadersRead(), 0); // the probe's headers serve the pictures
    }
    EXPECT_TRUE(hasPicture(0));
    EXPECT_TRUE(hasPicture(count - 1));
}

} // namespace

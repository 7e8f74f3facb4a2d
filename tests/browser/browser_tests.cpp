#include <QKeyEvent>
#include <QTest>
#include <fstream>
#include <gtest/gtest.h>

#include "app/form1.h"
#include "platform/posix_file_system.h"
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
// label, H: a RAM disk, I: of a kind that cannot be told.
class Browser : public ::testing::Test
{
protected:
    TestSupport::TempFolder dir;
    Platform::TableDrives drives;
    Platform::PosixFileSystem files;
    Fakes::ScriptedUserInterface ui;
    std::unique_ptr<Form1> form;

    void SetUp() override
    {
        for (const char* folder : {"a/Sub", "c/games/Tiles", "c/Maps", "c/zeta", "c/Alpha",
                                   "c/BETA", "c/.hidden", "d", "e/Inside", "g/Net", "h", "i"})
            std::filesystem::create_directories(dir.Path() / folder);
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
        form = std::make_unique<Form1>(files, drives, ui, 15.0);
    }
    void Put(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    QTreeWidgetItem* Drive(const char* text)
    {
        const auto found = form->DirTree->findItems(text, Qt::MatchExactly);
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
        form->show();
        form->DirTree->scrollToItem(node);
        QTest::mouseClick(form->DirTree->viewport(), Qt::LeftButton, {},
                          form->DirTree->visualItemRect(node).center());
    }
    std::vector<std::string> Listed()
    {
        std::vector<std::string> names;
        for (int i = 0; i < form->lstFiles->count(); ++i)
            names.push_back(form->lstFiles->item(i)->text().toStdString());
        return names;
    }
};

TEST_F(Browser, BuildsOneNodePerDriveWithItsFirstFolderLevel)
{
    std::vector<std::string> top;
    for (int i = 0; i < form->DirTree->topLevelItemCount(); ++i)
        top.push_back(form->DirTree->topLevelItem(i)->text(0).toStdString());
    EXPECT_EQ(top, (std::vector<std::string>{"(A:)", "Work Disk (C:)", " (D:)", "Extra (E:)",
                                             " (F:)", "Back:up (G:)", "Scratch (H:)", " (I:)"}));
    QTreeWidgetItem* c = Drive("Work Disk (C:)");
    EXPECT_EQ(DriveTree::Key(c), "root67");
    EXPECT_EQ(DriveTree::PictureKey(c), "fixed");
    EXPECT_EQ(Texts(c), (std::vector<std::string>{"Alpha", "Beta", "Games", "Maps", "Zeta"}));
    EXPECT_EQ(DriveTree::PictureKey(c->child(0)), "folder");
    EXPECT_EQ(DriveTree::Key(c->child(0)), "");
    EXPECT_EQ(DriveTree::PictureKey(Drive("(A:)")), "remove");
    EXPECT_EQ(DriveTree::PictureKey(Drive(" (F:)")), "cd");
    EXPECT_EQ(DriveTree::PictureKey(Drive("Back:up (G:)")), "remote");
    EXPECT_EQ(DriveTree::PictureKey(Drive("Scratch (H:)")), "ram");
    EXPECT_EQ(DriveTree::PictureKey(Drive(" (I:)")), "unknown");
    EXPECT_EQ(Texts(Drive("Back:up (G:)")), (std::vector<std::string>{"Net"}));
    EXPECT_EQ(Drive("(A:)")->childCount(), 0);       // removable: listed only when clicked
    EXPECT_EQ(Drive("Extra (E:)")->childCount(), 0); // the root of E: is never listed
    EXPECT_EQ(Drive(" (F:)")->childCount(), 0);
}

TEST_F(Browser, ClickingNodesListsTheirFoldersAndTheBitmapsThatSuitTheTab)
{
    Click(Drive("(A:)"));
    EXPECT_EQ(Texts(Drive("(A:)")), (std::vector<std::string>{"Sub"}));

    QTreeWidgetItem* maps = Child(Drive("Work Disk (C:)"), "Maps");
    Click(maps);
    EXPECT_EQ(form->CurrentFolder, "C:\\Maps");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"a.bmp", "b.bmp"}));
    for (int tab : {2, 3}) {
        form->SelectTab(tab);
        EXPECT_EQ(Listed(), (std::vector<std::string>{"d.bmp", "f.bmp", "g.bmp"})) << tab;
    }

    QTreeWidgetItem* games = Child(Drive("Work Disk (C:)"), "Games");
    Click(games);
    EXPECT_EQ(form->CurrentFolder, "C:\\games"); // the folder as the disk spells it

    Click(Drive("Extra (E:)")); // E: gets no folders, but its bitmaps are listed
    form->SelectTab(1);
    EXPECT_EQ(Drive("Extra (E:)")->childCount(), 0);
    EXPECT_EQ(form->CurrentFolder, "E:");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"root.bmp"}));

    Click(Child(Drive("Back:up (G:)"), "Net")); // a colon in the label changes nothing
    EXPECT_EQ(form->CurrentFolder, "G:\\Net");

    Click(Drive(" (F:)")); // no disc: nothing to list, and nothing to say
    EXPECT_EQ(Drive(" (F:)")->childCount(), 0);
    EXPECT_TRUE(Listed().empty());
    EXPECT_TRUE(ui.Shown.empty());
}

TEST_F(Browser, ChoosingANodeWithTheKeyboardListsItsFilesToo)
{
    QTreeWidgetItem* c = Drive("Work Disk (C:)");
    form->DirTree->setCurrentItem(c); // as the arrow keys do
    EXPECT_EQ(form->CurrentFolder, "C:");
    form->DirTree->setCurrentItem(Child(c, "Maps"));
    EXPECT_EQ(form->CurrentFolder, "C:\\Maps");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"a.bmp", "b.bmp"}));
}

TEST_F(Browser, ANodeIsListedOnEachClickUntilItHasChildren)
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

TEST_F(Browser, ExpandingADriveListsTheGrandchildren)
{
    QTreeWidgetItem* c = Drive("Work Disk (C:)");
    EXPECT_EQ(Child(c, "Games")->childCount(), 0);
    c->setExpanded(true);
    EXPECT_EQ(Texts(Child(c, "Games")), (std::vector<std::string>{"Tiles"}));
    EXPECT_EQ(form->DirTree->currentItem(), c);
    EXPECT_EQ(form->CurrentFolder, "C:");
    Child(c, "Games")->setExpanded(true);
    EXPECT_EQ(DriveTree::PictureKey(Child(c, "Games")), "open");
    Child(c, "Games")->setExpanded(false);
    EXPECT_EQ(DriveTree::PictureKey(Child(c, "Games")), "folder");
}

TEST_F(Browser, F5AndTheResetButtonShowFoldersCreatedMeanwhile)
{
    std::filesystem::create_directories(dir.Path() / "c" / "New");
    EXPECT_EQ(Child(Drive("Work Disk (C:)"), "New"), nullptr);
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(form->DirTree, &f5);
    EXPECT_NE(Child(Drive("Work Disk (C:)"), "New"), nullptr);
    std::filesystem::create_directories(dir.Path() / "c" / "Newer");
    form->cmdTreeReset->click();
    EXPECT_NE(Child(Drive("Work Disk (C:)"), "Newer"), nullptr);
    EXPECT_EQ(form->DirTree->topLevelItemCount(), 8);
}

TEST_F(Browser, AFolderRemovedAfterItWasListedShowsTheDiskErrorDialog)
{
    Drive("Work Disk (C:)")->setExpanded(true); // Zeta in view, listed while it was there
    QTreeWidgetItem* zeta = Child(Drive("Work Disk (C:)"), "Zeta");
    std::filesystem::remove(dir.Path() / "c" / "zeta");
    ui.Answers = {Platform::Answer::Ok, Platform::Answer::Cancel}; // retry, then go on
    Click(zeta);
    const ShownMessage noPath{"That path doesn't exist.", "Disk Error", Platform::Buttons::OkCancel,
                              Platform::Icon::Exclamation};
    EXPECT_EQ(ui.Shown, (std::vector<ShownMessage>{noPath, noPath}));
    EXPECT_TRUE(Listed().empty());
}

TEST_F(Browser, ClickingAFileLoadsItForTheTab)
{
    Click(Child(Drive("Work Disk (C:)"), "Maps"));
    form->lstFiles->setCurrentRow(0); // a.bmp
    EXPECT_EQ(form->CurrentTile, TestPicture(96, 72, 8));
    EXPECT_TRUE(form->mnuFlip->isEnabled());
    EXPECT_EQ(form->pbxTilePreview->GetPixel(5, 5),
              form->CurrentTile.Palette[form->CurrentTile.Pixels[5 * 96 + 5]].rgbRed +
                  256 * form->CurrentTile.Palette[form->CurrentTile.Pixels[5 * 96 + 5]].rgbGreen +
                  65536 * form->CurrentTile.Palette[form->CurrentTile.Pixels[5 * 96 + 5]].rgbBlue);

    form->SelectTab(2);
    form->lstFiles->setCurrentRow(1); // f.bmp, 288 x 72
    EXPECT_EQ(form->RipSource.Width, 288);
    EXPECT_TRUE(form->mnuRip->isEnabled());
    EXPECT_TRUE(form->cmdRip->isEnabled());
    form->SelectTab(1);
    form->SelectTab(2);
    EXPECT_FALSE(form->mnuRip->isEnabled()); // 72 is below 96
    EXPECT_FALSE(form->cmdRip->isEnabled());

    form->SelectTab(3);
    form->lstFiles->setCurrentRow(0); // d.bmp, 1056 x 864: shown at 40 %
    EXPECT_TRUE(form->imgViewer->isVisibleTo(form.get()));
    EXPECT_EQ(form->imgViewer->size(), QSize(422, 346));
    EXPECT_FALSE(form->imgViewer->pixmap().isNull());
    EXPECT_TRUE(ui.Shown.empty());
}

std::vector<std::uint8_t> Bytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST_F(Browser, TheRipNeverReplacesTheTilesetItRips)
{
    Put("c/Maps/grass1.bmp", MakeBmp(TestPicture(288, 144, 8)));
    const auto before = Bytes(dir.Path() / "c/Maps/grass1.bmp");
    Click(Child(Drive("Work Disk (C:)"), "Maps"));
    form->SelectTab(2);
    const auto found = form->lstFiles->findItems("grass1.bmp", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    form->lstFiles->setCurrentItem(found.first());
    ui.SaveNames = {dir / "c/Maps/grass.bmp"};
    form->cmdRip->click();
    ASSERT_EQ(ui.Shown.size(), 2u);
    EXPECT_TRUE(ui.Shown[1].Text.starts_with("Nothing was ripped: the tile file ")) << ui.Shown[1];
    EXPECT_EQ(Bytes(dir.Path() / "c/Maps/grass1.bmp"), before);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "c/Maps/grass2.bmp"));
}

TEST_F(Browser, SavingOntoALinkedTilesetKeepsTheLink)
{
    Put("c/Maps/real.bmp", {'o', 'l', 'd'});
    std::filesystem::create_symlink(dir.Path() / "c/Maps/real.bmp", dir.Path() / "c/link.bmp");
    Click(Child(Drive("Work Disk (C:)"), "Maps"));
    form->lstFiles->setCurrentRow(0); // a.bmp
    form->cmdAdd->click();
    ui.SaveNames = {dir / "c/link.bmp"};
    form->cmdSave->click();
    EXPECT_EQ(ui.Shown.back().Text, "File saved.");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.Path() / "c/link.bmp"));
    EXPECT_EQ(Bytes(dir.Path() / "c/Maps/real.bmp").size(), 54u + 1024 + 96 * 72);
    EXPECT_EQ(ui.SaveDialogFolders, (std::vector<std::string>{dir / "c/Maps"}));
}

} // namespace

/*
 * Checks the rules that turn drives, folders and bitmap files into the texts, keys, paths and
 * order the browser shows. They run without widgets: names come from literals or an in-memory file
 * system, and results are compared as plain strings.
 */
#include <gtest/gtest.h>

#include "browser/rules/tree_rules.h"
#include "tests/fakes/memory_file_system.h"

namespace {

using namespace Browser;
using Platform::DriveKind;

TEST(TreeRules, ProperCaseWhateverTheScript)
{
    const std::pair<const char*, const char*> cases[] = {
        {"ärger neu", "Ärger Neu"},
        {"ÉCOLE DES CARTES", "École Des Cartes"},
        {"мои КАРТЫ", "Мои Карты"},
        {"ΧΆΡΤΗ νέα", "Χάρτη Νέα"},
        {"草地 tiles", "草地 Tiles"},
        {"bad \xff byte", "Bad \xff Byte"}, // a byte of no character stays as it is
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(ProperCase(name), shown) << name;
}

TEST(TreeRules, NamesSortWithTheirNumbersByValue)
{
    Fakes::MemoryFileSystem files;
    for (const char* name : {"r10.bmp", "R2.bmp", "r1.bmp", "r11.png", "r02.bmp", "b.BMP", "A.bmp",
                             "r9z.PNG", "r9a.bmp", "notes.txt", ".png", "a.pngx"})
        files.Put(std::string("/f/") + name, {});
    // Case is ignored and a run of digits counts as one number, so r9a (9) precedes r10 (10), and
    // R2 and r02 stand together as 2. The suffix matches in either case, but a bare ".png" and
    // "a.pngx" are left out.
    EXPECT_EQ(BitmapNames("/f", files).Value(),
              (std::vector<std::string>{"A.bmp", "b.BMP", "r1.bmp", "R2.bmp", "r02.bmp", "r9a.bmp",
                                        "r9z.PNG", "r10.bmp", "r11.png"}));
}

TEST(TreeRules, NodeTextsKeysAndPaths)
{
    EXPECT_EQ(ProperCase("WORK DISK"), "Work Disk");
    EXPECT_EQ(ProperCase("my tiles"), "My Tiles");
    EXPECT_EQ(ProperCase("mY tIlEs_2"), "My Tiles_2");
    EXPECT_EQ(DriveNodeKey('C'), "root67");
    // The key ends in the character code of the capital letter: 'a' gives 65, the code of 'A'.
    EXPECT_EQ(DriveNodeKey('a'), "root65");
    const struct
    {
        char letter;
        DriveKind kind;
        const char* label;
        const char* text;
    } drives[] = {
        {'C', DriveKind::Fixed, "WORK DISK", "Work Disk (C:)"},
        {'D', DriveKind::Fixed, "", " (D:)"},
        {'A', DriveKind::Removable, "FLOPPY", "(A:)"},
        {'F', DriveKind::CdRom, "", " (F:)"},
    };
    // A removable drive shows its letter without the label, while other kinds keep the space
    // before the bracket even when the label is empty.
    for (const auto& d : drives)
        EXPECT_EQ(DriveNodeText(d.letter, d.kind, d.label), d.text);
    EXPECT_FALSE(ShowsDrive(DriveKind::NoRootFolder));
    EXPECT_FALSE(ShowsDrive(static_cast<DriveKind>(7)));
    EXPECT_TRUE(ShowsDrive(DriveKind::Unknown));
    // The path starts at the drive letter in the brackets. The label and brackets go, and a drive
    // alone gives "C:" with no backslash.
    EXPECT_EQ(FolderPathOfNode("Work Disk (C:)\\Games\\Tiles"), "C:\\Games\\Tiles");
    EXPECT_EQ(FolderPathOfNode("Work Disk (C:)"), "C:");
    EXPECT_EQ(FolderPathOfNode("(A:)\\Sub"), "A:\\Sub");
}

} // namespace

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Commands {

// The menus of the window's bar, left to right.
enum class MenuId { File, Edit, Tile, Tileset, View, Help };

// Who runs an entry and sets its state: the window itself, or the page of one tab.
enum class EntryOwner { Window, Assembler, Ripper, Viewer };

// A menu of the bar: its object name and its title with its access key.
struct MenuTitle
{
    MenuId Id;
    const char* Name;
    const char* Text;
};

// One menu entry: everything the menus, the keys, the documents and the tests know of it. Its
// action and the rule that enables it belong to its owner: the workshop's table for the Edit and
// Tile entries, the owner's page for the others.
struct MenuEntry
{
    const char* Name; // the object name, which tests, settings and the workshop's table use
    EntryOwner Owner;
    MenuId Menu;
    int Group;                          // entries of one group stand between two separators
    const char* Text;                   // with its access key; empty for a submenu's own
    std::vector<const char*> Shortcuts; // portable key texts ("Ctrl+Z"); the first is shown
    bool Checkable = false;
    // False where the entry has always had no key of its own: its keys are shown beside its text
    // and work through the window, the entry's own shortcut staying empty.
    bool KeyOfItsOwn = true;
    bool Submenu = false;  // a menu of entries the window fills as it goes (Recent Tilesets)
    bool EveryTab = false; // shown on every tab, though its owner's state enables it
};

// The menus of the bar, in their order.
const std::vector<MenuTitle>& MenuTitles();
// Every entry of every menu, each menu's in its order top to bottom.
const std::vector<MenuEntry>& MenuEntries();
// The row named `name`; std::out_of_range for a name no row has.
const MenuEntry& EntryNamed(std::string_view name);
// The access key of a menu text, upper case: the character after a single '&' ("&&" is an
// ampersand shown); 0 for a text with none.
char AccessKey(std::string_view text);
// Whether `row` is shown on the tab of `owner` (Window: on every tab), as its menu is.
bool ShownTogether(const MenuEntry& row, EntryOwner owner);

} // namespace Commands

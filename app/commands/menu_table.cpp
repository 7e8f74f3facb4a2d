/*
 * Holds the window's menus as two constant tables, one of titles and one of entries, and answers
 * questions about them. The tables are built on first use and handed out by reference, so callers
 * share one copy and may keep pointers into it. EntryNamed finds a row by its object name,
 * AccessKey reads the letter out of a title's or an entry's text, and ShownTogether tells from a
 * row's owner and flags whether a tab shows it. Nothing here runs an entry or holds its state.
 */
#include "app/commands/menu_table.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace Commands {

// One title for each MenuId, in the enum's order. The access keys come out as F, E, T, S, V and H,
// and a new title needs a letter outside these.
const std::vector<MenuTitle>& MenuTitles()
{
    // Tileset takes S: a hidden menu keeps its letter, and two menus on one letter would leave
    // the letter opening neither.
    static const std::vector<MenuTitle> titles = {
        {MenuId::File, "mnuFile", "&File"},         {MenuId::Edit, "mnuEdit", "&Edit"},
        {MenuId::Tile, "mnuTile", "&Tile Effects"}, {MenuId::Tileset, "mnuTileset", "Tile&set"},
        {MenuId::View, "mnuView", "&View"},         {MenuId::Help, "mnuHelp", "&Help"},
    };
    return titles;
}

// Rows are filled by position, so a new flag in the middle of MenuEntry would silently shift the
// values after it; a row that stops early takes the defaults, and one that sets a late flag must
// spell out those before it, as mnuSave does with false, true, false, true. Names must be unique,
// hence three separate names for the tiling preview. Keys may repeat only between rows not shown
// on the same tab: Ctrl+1 is mnuZoom1 for the Assembler and mnuActual for the Viewer. In each menu
// the group numbers rise from top to bottom.
const std::vector<MenuEntry>& MenuEntries()
{
    using enum EntryOwner;
    using M = MenuId;
    // One row an entry, kept in columns.
    // clang-format off
    static const std::vector<MenuEntry> table = {
        // name                  owner      menu     group text                                    keys                        check  own key submenu every tab
        {"mnuOpen",              Assembler, M::File,    0, "&Open Tileset...",                      {"Ctrl+O"}},
        {"mnuSetClear",          Assembler, M::File,    0, "Clear &Tileset",                        {"Ctrl+T"},                 false, true,  false, true},
        {"mnuSave",              Assembler, M::File,    0, "S&ave Tileset",                         {"Ctrl+S"},                 false, true,  false, true},
        // Beside the Save Tileset that always asks: back to the tileset's own file, or asked
        // offering it.
        {"mnuSaveInPlace",       Assembler, M::File,    0, "&Save",                                 {"F2"},                     false, true,  false, true},
        {"mnuSaveAs",            Assembler, M::File,    0, "Sa&ve As...",                           {"Ctrl+Shift+S"},           false, true,  false, true},
        {"mnuSavePalette",       Assembler, M::File,    0, "Save &Palette As...",                   {}},
        // What the tileset is made of, beside it, for quorvant-tool build and the next session.
        {"mnuSaveRecipe",        Assembler, M::File,    0, "Save Re&cipe...",                       {}},
        {"mnuSaveRenumbering",   Assembler, M::File,    0, "Save Re&numbering...",                  {}},
        {"mnuRipperSavePalette", Ripper,    M::File,    0, "Save &Palette As...",                   {}},
        {"mnuRecent",            Window,    M::File,    0, "&Recent Tilesets",                      {},                         false, true,  true},
        {"mnuExit",              Window,    M::File,    1, "&Exit",                                 {"Ctrl+E"}},
        {"mnuUndo",              Assembler, M::Edit,    0, "&Undo",                                 {"Ctrl+Z"}},
        {"mnuRedo",              Assembler, M::Edit,    0, "&Redo",                                 {"Ctrl+Shift+Z", "Ctrl+Y"}},
        {"mnuRemove",            Assembler, M::Edit,    1, "Remo&ve Tile",                          {"Del"}},
        {"mnuReplace",           Assembler, M::Edit,    1, "Re&place with Current Tile",            {"Ctrl+R"}},
        {"mnuMoveEarlier",       Assembler, M::Edit,    1, "Move &Earlier",                         {"Ctrl+Up"}},
        {"mnuMoveLater",         Assembler, M::Edit,    1, "Move &Later",                           {"Ctrl+Down"}},
        {"mnuInsert",            Assembler, M::Edit,    1, "&Insert Current Tile",                  {"Ins"}},
        {"mnuDuplicate",         Assembler, M::Edit,    1, "&Duplicate Tile",                       {"Ctrl+D"}},
        {"mnuShowSaved",         Assembler, M::Edit,    2, "Show &Saved Colours",                   {"Ctrl+P"},                 true},
        {"mnuMarkChanged",       Assembler, M::Edit,    2, "&Mark Changed Pixels",                  {"Ctrl+Shift+P"},           true},
        {"mnuColours",           Assembler, M::Edit,    3, "&Colours...",                           {}},
        {"mnuDuplicates",        Assembler, M::Edit,    3, "Find Duplicate &Tiles",                 {}},
        {"mnuUsePalette",        Assembler, M::Edit,    4, "Use P&alette...",                       {}},
        {"mnuFirstTilesPalette", Assembler, M::Edit,    4, "Use &First Tile's Palette",             {},                         true},
        {"mnuRefreshChanged",    Assembler, M::Edit,    5, "Refres&h Changed Tiles",                {}},
        // The Tile Effects entries have always had no key of their own: theirs work beside them.
        {"mnuFlip",              Assembler, M::Tile,    0, "Flip Tile",                             {"Ctrl+F"},                 false, false},
        {"mnuMirror",            Assembler, M::Tile,    0, "Mirror Image",                          {"Ctrl+M"},                 false, false},
        {"mnuNegative",          Assembler, M::Tile,    0, "Negative",                              {"Ctrl+I"},                 false, false},
        {"mnuRip",               Ripper,    M::Tileset, 0, "Rip tiles",                             {}},
        {"mnuEditInAssembler",   Ripper,    M::Tileset, 0, "&Edit in Assembler",                    {}},
        {"mnuRipDigits",         Ripper,    M::Tileset, 1, "Number Tiles with &3 Digits (grass001.bmp)", {},                    true},
        {"mnuRipSkipBlank",      Ripper,    M::Tileset, 1, "Leave Out &Blank Tiles",                {},                         true},
        {"mnuZoom1",             Assembler, M::View,    0, "Zoom View at &1 x",                     {"Ctrl+1"},                 true},
        {"mnuZoom2",             Assembler, M::View,    0, "Zoom View at &2 x",                     {"Ctrl+2"},                 true},
        {"mnuZoom3",             Assembler, M::View,    0, "Zoom View at &3 x",                     {"Ctrl+3"},                 true},
        {"mnuCellGrid",          Assembler, M::View,    0, "Show &Cells",                           {"Ctrl+Shift+G"},           true},
        {"mnuTilingAssembler",   Assembler, M::View,    0, "Preview Ti&ling",                       {"Ctrl+Shift+T"}},
        {"mnuTilingRipper",      Ripper,    M::View,    1, "Preview Ti&ling",                       {"Ctrl+Shift+T"}},
        {"mnuFit",               Viewer,    M::View,    2, "&Fit to Frame",                         {"Ctrl+0"},                 true},
        {"mnuActual",            Viewer,    M::View,    2, "&Actual Size",                          {"Ctrl+1"},                 true},
        {"mnuDouble",            Viewer,    M::View,    2, "&Twice the Size",                       {"Ctrl+2"},                 true},
        {"mnuNumbers",           Viewer,    M::View,    3, "Show Tile &Numbers",                    {"Ctrl+G"},                 true},
        {"mnuCompare",           Viewer,    M::View,    3, "Compare &With...",                      {}},
        {"mnuTilingViewer",      Viewer,    M::View,    3, "Preview Ti&ling",                       {"Ctrl+Shift+T"}},
        // The list's pictures concern every tab: the entry stands at the foot of each tab's View.
        {"mnuFilePictures",      Window,    M::View,    4, "Show File &Pictures",                   {},                         true},
        {"mnuAbout",             Window,    M::Help,    0, "A&bout",                                {"Ctrl+B"}},
        {"mnuNotes",             Window,    M::Help,    0, "&Notes",                                {"Ctrl+N"}},
    };
    // clang-format on
    return table;
}

// Searches from the top and returns the first row with this name, so a repeated name would hide
// the later row. The reference points into the static table and stays good until the program ends.
const MenuEntry& EntryNamed(std::string_view name)
{
    const auto& table = MenuEntries();
    // Name is a plain C string, but comparing it with a string_view compares the characters, not
    // the pointers. The match is exact, upper and lower case included.
    const auto row = std::find_if(table.begin(), table.end(),
                                  [name](const MenuEntry& entry) { return entry.Name == name; });
    // A misspelt name stops here with the name in the message, rather than reading past the end of
    // the table.
    if (row == table.end())
        throw std::out_of_range("no menu entry is named " + std::string(name));
    return *row;
}

// Scans for the first '&' that is not doubled and returns the character after it. "Tile&set" gives
// 'S', "Number Tiles with &3 Digits (grass001.bmp)" gives '3', and "Rip tiles" gives 0.
char AccessKey(std::string_view text)
{
    // The bound is written as i + 1 so that an empty text ends the loop at once; size() - 1 would
    // wrap round to a huge number. It also keeps text[i + 1] inside the text, so a lone '&' at the
    // very end counts as no key.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        // The cast matters for letters outside ASCII: where char is signed they are negative, and
        // std::toupper is undefined for negative values other than EOF.
        if (text[i + 1] != '&')
            return char(std::toupper(static_cast<unsigned char>(text[i + 1])));
        // Steps over the second '&' so that it is not taken for the start of a key. In "A && &B"
        // the pair at 2 and 3 is passed, and the '&' at 5 gives 'B'.
        ++i; // "&&": an ampersand shown
    }
    return 0;
}

// Decides by owner alone and does not look at whether the entry is enabled. On the Viewer's tab
// mnuFit shows as the tab's own, mnuAbout as the window's and mnuSave through EveryTab, while
// mnuUndo does not show.
bool ShownTogether(const MenuEntry& row, EntryOwner owner)
{
    // Passing Window as `owner` makes the answer true for every row, whichever tab the row belongs
    // to.
    return row.Owner == EntryOwner::Window || row.EveryTab || owner == EntryOwner::Window ||
           row.Owner == owner;
}

} // namespace Commands

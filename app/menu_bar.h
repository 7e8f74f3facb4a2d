#pragma once

#include <QMainWindow>
#include <QMenu>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands/menu_table.h"

// A menu that shows beside an entry the keys it answers to when the entry has none of its own
// (its "shownKeys" property).
class KeysMenu : public QMenu
{
    Q_OBJECT

public:
    using QMenu::QMenu;
    // The text the menu shows for `entry`, its keys after a tab.
    QString ShownText(const QAction* entry) const;
    // Makes the menu wide enough for the keys it shows: the menu measures an entry by its own
    // text and shortcut alone.
    void MakeRoomForKeys();

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

// The window's menu bar as the menu table has it: every menu and every entry, made once, each
// found by its object name. The owners connect their entries and set their states.
class MenuBar
{
public:
    // Makes the menus and entries in `window`'s bar; submenus only `withSubmenus`.
    MenuBar(QMainWindow& window, bool withSubmenus);

    // The entry named `name`; std::out_of_range for one the bar has not made.
    QAction* Entry(std::string_view name) const;
    QMenu* Menu(Commands::MenuId id) const;
    // The submenu named `name`, or null when none was made.
    QMenu* Submenu(std::string_view name) const;
    // The keys of the entries without a key of their own work while the entry is enabled and
    // shown, its menu too.
    void UpdateKeys();

private:
    std::map<Commands::MenuId, QMenu*> menus_;
    std::map<std::string, QAction*, std::less<>> entries_;
    std::map<std::string, QMenu*, std::less<>> submenus_;
    struct KeysOnly
    {
        QAction* Keys;
        QAction* Entry; // the entry they run
        QMenu* Menu;    // and its menu
    };
    std::vector<KeysOnly> keysOnly_;
};

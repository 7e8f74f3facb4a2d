/*
 * Turns the menu table into Qt menus, entries and submenus, and keeps them by id or object name
 * for later lookup. An entry whose row denies it a key of its own gets its shortcuts through a
 * second, hidden action on the window that triggers it. The key text is left on the entry as a
 * property, which the menu reads when it draws and measures itself. Qt doesn't tie the hidden
 * action's state to the entry's, so UpdateKeys must run after entries or menus are enabled,
 * disabled, shown or hidden.
 */
#include "app/menu_bar.h"

#include <QMenuBar>
#include <QStyleOptionMenuItem>
#include <algorithm>
#include <stdexcept>

namespace {

constexpr const char* ShownKeys = "shownKeys";

QList<QKeySequence> KeysOf(const Commands::MenuEntry& row)
{
    QList<QKeySequence> keys;
    // PortableText reads key names in one fixed spelling, such as "Ctrl+O", whatever the user's
    // language; the display text made later is NativeText.
    for (const char* key : row.Shortcuts)
        keys.append(QKeySequence(QString::fromLatin1(key), QKeySequence::PortableText));
    return keys;
}

} // namespace

void KeysMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const
{
    QMenu::initStyleOption(option, action);
    const QString keys = action->property(ShownKeys).toString();
    // A tab already in the text means the base class has added a shortcut, and a second one must
    // not follow it.
    if (keys.isEmpty() || option->text.contains('\t'))
        return;
    // Qt's styles draw what follows the tab as the shortcut, in a column of its own.
    option->text += '\t' + keys;
    option->reservedShortcutWidth =
        std::max(option->reservedShortcutWidth, fontMetrics().horizontalAdvance(keys));
}

QString KeysMenu::ShownText(const QAction* entry) const
{
    QStyleOptionMenuItem option;
    initStyleOption(&option, entry);
    return option.text;
}

void KeysMenu::MakeRoomForKeys()
{
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QAction* entry : actions()) {
        const QString keys = entry->property(ShownKeys).toString();
        if (keys.isEmpty())
            continue;
        // The "&" marks the access key and isn't drawn, so it is left out of the width. With text
        // 80 wide, keys 50 and a font height of 16 the entry asks for 80 + 50 + 96 = 226.
        const QString text = QString(entry->text()).remove('&');
        // The check column before the text, a gap before the keys, the margins.
        widest = std::max(widest, metrics.horizontalAdvance(text) +
                                      metrics.horizontalAdvance(keys) + 6 * metrics.height());
    }
    setMinimumWidth(widest);
}

MenuBar::MenuBar(QMainWindow& window, bool withSubmenus)
{
    using Commands::MenuEntry;
    for (const Commands::MenuTitle& title : Commands::MenuTitles()) {
        auto* menu = new KeysMenu(QString::fromUtf8(title.Text), window.menuBar());
        menu->setObjectName(title.Name);
        window.menuBar()->addMenu(menu);
        menus_[title.Id] = menu;
    }
    // The group of the last row made in each menu. Rows with groups 1, 1, 2 get one separator,
    // before the third; a submenu skipped below leaves no trace here, so it adds no separator.
    std::map<Commands::MenuId, int> lastGroup;
    for (const MenuEntry& row : Commands::MenuEntries()) {
        QMenu* menu = menus_.at(row.Menu);
        if (row.Submenu && !withSubmenus)
            continue;
        // A separator where a group ends; the menu hides those that stand between hidden groups.
        if (const auto last = lastGroup.find(row.Menu);
            last != lastGroup.end() && last->second != row.Group)
            menu->addSeparator();
        lastGroup[row.Menu] = row.Group;
        if (row.Submenu) {
            auto* submenu = new QMenu(QString::fromUtf8(row.Text), menu);
            submenu->setObjectName(row.Name);
            menu->addMenu(submenu);
            submenus_[row.Name] = submenu;
            continue;
        }
        QAction* entry = menu->addAction(QString::fromUtf8(row.Text));
        entry->setObjectName(row.Name);
        entry->setCheckable(row.Checkable);
        entries_[row.Name] = entry;
        const QList<QKeySequence> keys = KeysOf(row);
        if (row.KeyOfItsOwn) {
            entry->setShortcuts(keys);
            continue;
        }
        // The keys on an entry of the window's own, out of the menus, that runs this one.
        auto* keysOnly = new QAction(&window);
        // The keys go on this action alone; the entry only displays them. If both held them, Qt
        // would find the shortcut ambiguous and run neither.
        keysOnly->setShortcuts(keys);
        window.addAction(keysOnly);
        QObject::connect(keysOnly, &QAction::triggered, entry, &QAction::trigger);
        keysOnly_.push_back({keysOnly, entry, menu});
        // Only the first key is shown beside the entry, though all of them work.
        if (!keys.isEmpty())
            entry->setProperty(ShownKeys, keys.front().toString(QKeySequence::NativeText));
    }
    // Runs last, once the key texts are set. The cast holds because the loop above fills the map
    // with KeysMenu objects only.
    for (const auto& [id, menu] : menus_)
        static_cast<KeysMenu*>(menu)->MakeRoomForKeys();
}

QAction* MenuBar::Entry(std::string_view name) const
{
    const auto entry = entries_.find(name);
    if (entry == entries_.end())
        throw std::out_of_range("the menu bar has no entry " + std::string(name));
    return entry->second;
}

QMenu* MenuBar::Menu(Commands::MenuId id) const
{
    return menus_.at(id);
}

QMenu* MenuBar::Submenu(std::string_view name) const
{
    const auto submenu = submenus_.find(name);
    return submenu == submenus_.end() ? nullptr : submenu->second;
}

void MenuBar::UpdateKeys()
{
    // Starting out enabled, the key actions follow their entries only from the first call on.
    for (const auto& [keys, entry, menu] : keysOnly_)
        keys->setEnabled(entry->isVisible() && menu->menuAction()->isVisible() &&
                         entry->isEnabled());
}

/*
 * Puts the core's questions to the user in Qt message boxes and file dialogs, and hands back the
 * answers as the core's own enums and host path strings. The methods that ask for a file share one
 * path: StartFolder picks where the dialog opens, the dialog runs, and Used keeps the folder of an
 * accepted file. A save dialog that is given up returns an empty string and leaves the kept
 * folders alone. The memory lives in the Settings object handed to RememberIn; until that call the
 * dialogs still work, with an empty history and the current directory as the last resort.
 */
#include "app/qt_user_interface.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <cstdlib>

#include "app/commands/save_name.h"
#include "app/settings.h"
#ifdef Q_OS_WIN
#include "app/windows_save_dialog.h"
#endif
#include "browser/host_text.h"

namespace {

// Pixels a title bar takes besides its text: the window's icon and its buttons.
constexpr int TitleBarRoom = 160;

// The suffix of the save dialog's type "*.bmp" or "*.png".
QString Suffix(const QString& filter)
{
    // Compared with the exact filter text that cdDialog sets, so a filter reworded there would
    // fall through to bmp.
    return filter == "*.png" ? "png" : "bmp";
}

using Platform::Answer;
using Platform::Buttons;

// YesNo and YesNoDefaultNo give the same two buttons here; ShowMessage makes the difference by
// choosing the default button afterwards.
QMessageBox::StandardButtons ButtonSet(Buttons buttons)
{
    switch (buttons) {
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case Buttons::YesNo:
    case Buttons::YesNoDefaultNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
        // Escape and the box's close box answer Cancel.
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::Ok:
        break;
    }
    // Reached for Ok, and for a value outside the enum, so a box has at least one button to close
    // it.
    return QMessageBox::Ok;
}

// The way back from ButtonSet: a button added there needs its case here, or its answer becomes
// None.
Answer AnswerOf(int button)
{
    switch (button) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Abort:
        return Answer::Abort;
    case QMessageBox::Retry:
        return Answer::Retry;
    case QMessageBox::Ignore:
        return Answer::Ignore;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::None;
    }
}

} // namespace

QtUserInterface::QtUserInterface() = default;

// The dialog lives as long as this object, so its chosen type and the matching suffix carry over
// from one save to the next of the same command.
QFileDialog& QtUserInterface::cdDialog(Platform::SaveFor what)
{
    // One dialog a command: the rip's never offers the name the save last chose, nor its folder.
    std::unique_ptr<QFileDialog>& made = cdDialogs_[what];
    // Looking up a new command in the map puts a null pointer there, so null means not built yet.
    // The reference stays valid in a std::map, and filling it below fills the map.
    if (made)
        return *made;
    // Built without a parent, because the map's unique_ptr owns it: a parent window destroyed
    // first would delete it, and the map would then delete it again.
    made = std::make_unique<QFileDialog>();
    QFileDialog& dialog = *made;
    dialog.setWindowTitle("Tileset File...");
    // BMP first and by default; a name typed without a dot takes the chosen type's, and the
    // dialog asks about that name itself.
    dialog.setDefaultSuffix("bmp");
    dialog.setNameFilters({"*.bmp", "*.png"});
    // The suffix has to follow the type by hand, as Qt keeps the two apart. Without this a name
    // typed without a dot under "*.png" would still get "bmp".
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) { dialog.setDefaultSuffix(Suffix(filter)); });
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false); // ask before replacing
    return dialog;
}

// Blocks in the box's own event loop until the user answers. The box belongs to the active window,
// or stands alone when the program has none.
Answer QtUserInterface::ShowMessage(const std::string& text, const std::string& title,
                                    Buttons buttons, Platform::Icon icon)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QString::fromStdString(title));
    box.setText(QString::fromStdString(text));
    box.setStandardButtons(ButtonSet(buttons));
    // Has to come after the standard buttons are set: Qt ignores a default button that the box
    // does not hold yet.
    if (buttons == Buttons::YesNoDefaultNo)
        box.setDefaultButton(QMessageBox::No);
    // An icon other than Exclamation or Critical shows no picture at all.
    box.setIcon(icon == Platform::Icon::Exclamation ? QMessageBox::Warning
                : icon == Platform::Icon::Critical  ? QMessageBox::Critical
                                                    : QMessageBox::NoIcon);
    // A short text must not make the box too narrow for its title and the title bar's buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        // Title width plus the fixed room: a title 200 pixels wide asks for 200 + 160 = 360
        // pixels.
        const int room = box.fontMetrics().horizontalAdvance(box.windowTitle()) + TitleBarRoom;
        // An item of no height in a new last row, spanning all columns: it forces the width
        // without moving the text or the buttons. A minimum width set on the box itself would not
        // do, as QMessageBox works out its own size when shown.
        grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return AnswerOf(box.exec());
}

namespace {

// The settings keys under which the dialogs keep their folders. The names below refer into this
// array by position, so an entry put in the middle means renumbering them. History walks the whole
// array, so a key added here joins the history by itself, in this order.
const QString DialogKeys[] = {"Dialogs/Tileset", "Dialogs/RipTiles",   "Dialogs/Palette",
                              "Dialogs/Open",    "Dialogs/UsePalette", "Dialogs/Compare",
                              "Dialogs/Recipe"};
const QString& TilesetKey = DialogKeys[0];
const QString& RipTilesKey = DialogKeys[1];
const QString& PaletteKey = DialogKeys[2];
const QString& OpenKey = DialogKeys[3];
const QString& UsePaletteKey = DialogKeys[4];
const QString& CompareKey = DialogKeys[5];
const QString& RecipeKey = DialogKeys[6];

} // namespace

void QtUserInterface::RememberIn(Settings& settings)
{
    // Kept as a bare pointer and used by later dialogs, hence the rule on its lifetime.
    settings_ = &settings;
    // File names are kept beside the folders, under the folder's key with "Name" added:
    // "Dialogs/Tileset" has the folder and "Dialogs/TilesetName" the name. Any folder part is cut
    // off, since the dialog gets its folder separately.
    lastTileset_ = QFileInfo(settings.Folder(TilesetKey + "Name")).fileName();
    lastRipTiles_ = QFileInfo(settings.Folder(RipTilesKey + "Name")).fileName();
}

// The kept folder is looked up when the caller gives none. A folder from either source that no
// longer exists is replaced by the current directory.
QString QtUserInterface::StartFolder(const std::string& initialFolder, const QString& key) const
{
    QString folder = Browser::TextOfHostPath(initialFolder);
    if (folder.isEmpty() && settings_)
        folder = settings_->Folder(key);
    return folder.isEmpty() || !QFileInfo(folder).isDir() ? QDir::currentPath() : folder;
}

// Empty entries are skipped and repeated ones dropped: if tilesets were both opened from and saved
// to one folder, it is listed once.
QStringList QtUserInterface::History() const
{
    QStringList folders;
    if (settings_)
        for (const QString& key : DialogKeys)
            if (const QString folder = settings_->Folder(key);
                !folder.isEmpty() && !folders.contains(folder))
                folders << folder;
    return folders;
}

// Takes the path of the chosen file, not of a folder, and keeps the part before the name:
// "/work/sets/a.bmp" stores "/work/sets".
void QtUserInterface::Used(const QString& key, const QString& chosen)
{
    if (settings_)
        settings_->SetFolder(key, QFileInfo(chosen).absolutePath());
}

// Loops until the user gives up or settles on a name that may be written: one the dialog has
// already asked about, one that does not exist, or one confirmed here.
std::string QtUserInterface::AskInSaveDialog(Platform::SaveFor what, const QString& folder,
                                             const QString& offered)
{
    QFileDialog& dialog = cdDialog(what);
    // The dialog is reused, so folder, history and name are set afresh on every call. The folder
    // goes first, because a bare offered name is looked for in the folder the dialog shows.
    dialog.setDirectory(folder);
    dialog.setHistory(History());
    dialog.selectFile(offered);
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        // The type is read after the dialog closes, so the name is completed for the type the user
        // ended on.
        const std::string typed = Browser::HostPathOf(dialog.selectedFiles().first());
        const std::string completed =
            Commands::CompletedSaveName(typed, Suffix(dialog.selectedNameFilter()).toStdString());
        const QString chosen = Browser::TextOfHostPath(completed);
        // The dialog asked about the name it gave; one the program completed is asked about here,
        // and a No opens the dialog again on it, as the dialog stays open after its own No.
        if (completed == typed || !QFileInfo::exists(chosen) ||
            ShowMessage(Commands::ReplaceQuestion(completed), dialog.windowTitle().toStdString(),
                        Buttons::YesNoDefaultNo, Platform::Icon::Exclamation) == Answer::Yes)
            return completed;
        // The user may have moved to another folder in the dialog, so the next round starts from
        // the completed name's own folder rather than from the one passed in.
        dialog.setDirectory(QFileInfo(chosen).absolutePath());
        dialog.selectFile(QFileInfo(chosen).fileName());
    }
}

std::string QtUserInterface::AskSaveFileName(const std::string& initialFolder,
                                             Platform::SaveFor what, const std::string& offeredName)
{
    const bool tileset = what == Platform::SaveFor::Tileset;
    const QString& key = tileset ? TilesetKey : RipTilesKey;
    // A reference to the member, so that the assignment at the end updates the name offered next
    // time for this command alone.
    QString& last = tileset ? lastTileset_ : lastRipTiles_;
    const QString folder = StartFolder(initialFolder, key);
    // The caller's name wins over the remembered one; with neither, the dialog opens with no name
    // filled in.
    const QString offered = offeredName.empty() ? last : Browser::TextOfHostPath(offeredName);
    std::string chosen;
#ifdef Q_OS_WIN
    // Where Qt would show Windows' own dialog the program drives that dialog itself.
    std::optional<QString> native;
    // On another Qt platform plugin, such as offscreen, `native` stays without a value and the Qt
    // dialog is used below. A command not asked about before passes type 0, the value the map
    // gives a new entry.
    if (QGuiApplication::platformName() == "windows")
        native = AskWindowsSaveName(QApplication::activeWindow(), "Tileset File...", folder,
                                    offered, types_[what]);
    chosen = native ? Browser::HostPathOf(*native) : AskInSaveDialog(what, folder, offered);
#else
    chosen = AskInSaveDialog(what, folder, offered);
#endif
    // Leaves before anything is remembered, so giving up keeps the last name and folder as they
    // were.
    if (chosen.empty())
        return {};
    const QString file = Browser::TextOfHostPath(chosen);
    last = QFileInfo(file).fileName();
    Used(key, file);
    // Read back by RememberIn when the program next starts.
    if (settings_)
        settings_->SetFolder(key + "Name", last);
    return chosen;
}

std::string QtUserInterface::AskSavePaletteName(const std::string& initialFolder)
{
    // The filter chooses the kind of file: a name typed without an extension gets the filter's
    // before the dialog asks whether to replace a file of that name.
    static const std::pair<const char*, const char*> kinds[] = {
        {"GIMP palette (*.gpl)", "gpl"},
        {"JASC palette (*.pal)", "pal"},
        {"Adobe colour table (*.act)", "act"},
    };
    // Filled in the order of `kinds`, because the handler below uses a filter's position in this
    // list as its index there.
    QStringList filters;
    for (const auto& kind : kinds)
        filters << kind.first;
    QFileDialog dialog(QApplication::activeWindow(), "Save Palette As...",
                       StartFolder(initialFolder, PaletteKey));
    dialog.setHistory(History());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setNameFilters(filters);
    // Set by hand for the type shown at the start: filterSelected is emitted when the user picks a
    // type, not when the dialog opens.
    dialog.setDefaultSuffix(kinds[0].second);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, filters](const QString& filter) {
                         // indexOf gives -1 for a text not in the list, which falls back to the
                         // first kind. Picking "JASC palette (*.pal)" gives 1 and the suffix
                         // "pal".
                         const auto chosen = filters.indexOf(filter);
                         dialog.setDefaultSuffix(kinds[chosen < 0 ? 0 : chosen].second);
                     });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    Used(PaletteKey, dialog.selectedFiles().first());
    return Browser::HostPathOf(dialog.selectedFiles().first());
}

// Recipes and renumberings share one remembered folder, so saving one moves where the other opens
// when the caller gives no folder.
std::string QtUserInterface::AskSaveTextName(const std::string& initialFolder,
                                             Platform::TextFor what, const std::string& offeredName)
{
    const bool recipe = what == Platform::TextFor::Recipe;
    QFileDialog dialog(QApplication::activeWindow(),
                       recipe ? "Save Recipe..." : "Save Renumbering...",
                       StartFolder(initialFolder, RecipeKey));
    dialog.setHistory(History());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setNameFilters(
        {recipe ? "Quorvant recipe (*.quorvant)" : "Tab-separated table (*.tsv)"});
    // There is a single type to choose, so the suffix is fixed and needs no handler as in
    // AskSavePaletteName.
    dialog.setDefaultSuffix(recipe ? "quorvant" : "tsv");
    if (!offeredName.empty())
        dialog.selectFile(Browser::TextOfHostPath(offeredName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    Used(RecipeKey, dialog.selectedFiles().first());
    return Browser::HostPathOf(dialog.selectedFiles().first());
}

// Title, filter and key are chosen by the same three cases and have to agree. Whatever is neither
// a tileset nor a palette is treated as a comparison.
std::string QtUserInterface::AskOpenFileName(const std::string& initialFolder,
                                             Platform::OpenFor what)
{
    const bool palette = what == Platform::OpenFor::Palette;
    const QString title = what == Platform::OpenFor::Tileset ? "Open Tileset..."
                          : palette                          ? "Use Palette..."
                                                             : "Compare With...";
    const QString filter =
        palette ? "Palettes and pictures (*.gpl *.pal *.act *.bmp *.png);;All files (*)"
        : what == Platform::OpenFor::Tileset ? "Tilesets and recipes (*.bmp *.png *.quorvant)"
                                             : "*.bmp *.png";
    // Each kind keeps its own folder: a palette's must not move where tilesets are opened from.
    const QString& key = what == Platform::OpenFor::Tileset ? OpenKey
                         : palette                          ? UsePaletteKey
                                                            : CompareKey;
    const QString chosen = QFileDialog::getOpenFileName(QApplication::activeWindow(), title,
                                                        StartFolder(initialFolder, key), filter);
    // A cancelled dialog gives an empty string, which must not replace the kept folder.
    if (!chosen.isEmpty())
        Used(key, chosen);
    return Browser::HostPathOf(chosen);
}

void QtUserInterface::SetWaitPointer(bool waiting)
{
    // Qt stacks override cursors, one restore for each set. Without this test two calls with true
    // and one with false would leave the wait pointer showing.
    if (waiting == waiting_)
        return;
    waiting_ = waiting;
    if (waiting)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// No destructors or atexit handlers run either, so whatever has to be kept must be written before
// this call.
void QtUserInterface::EndProgramNow()
{
    // At once: no window's closing routine, and so no offer to save, runs afterwards.
    std::_Exit(0);
}

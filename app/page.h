#pragma once

#include <QGroupBox>
#include <QImage>
#include <QMenu>
#include <QObject>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tabs.h"
#include "browser/followed_file.h"
#include "image/bitmap_header.h"
#include "image/bmp_file.h"
#include "platform/file_system.h"
#include "platform/user_interface.h"

namespace Browser {
class FileList;
class OutsideChanges;
} // namespace Browser
class Settings;

class FrmStatus;
class MenuBar;

// What every page is given by the main window that hosts it.
struct PageContext
{
    Platform::FileSystem& Files;
    Platform::UserInterface& Ui;
    double TwipsPerPixel;
    QWidget* Window;                  // the host, disabled while a long command holds the grid
    QWidget* Client;                  // the area below the menu bar, where the page's frame lies
    const MenuBar& Bar;               // every menu and entry of the menu table, by name
    const Browser::FileList& File1;   // the current folder, where the file dialogs open
    Browser::OutsideChanges& Changes; // wait while a long command runs
    FrmStatus& Status;                // "Processing": a save's composition, the Viewer's long reads
};

// One tab of the main window: its frame with its controls, its entries in the menus and its
// commands. The host shows it when its tab is selected and hands it what the shared controls
// (the file list, the tree, files dropped on the window) bring while it is shown.
class Page : public QObject
{
    Q_OBJECT

public:
    explicit Page(const PageContext& context) : context_(context) {}

    // The tab's frame, FrFrame(1) to FrFrame(3).
    virtual QGroupBox* Frame() const = 0;

    // Whether the tab's file list shows a file with this header.
    virtual bool Lists(const Image::BitmapHeaderInfo& header) const = 0;

    // A file of the list was chosen, by a click or the arrow keys.
    virtual void FileChosen(const std::string& path) = 0;

    // The page's widgets that take files dropped from a file manager, and what a drop on one
    // of them does with the files, in the order given.
    virtual std::vector<QWidget*> DropTargets() const = 0;
    virtual void FilesDropped(QWidget* target, const std::vector<std::string>& paths) = 0;
    // The same, dropped at `at` of the target, where the place matters to the page.
    virtual void FilesDroppedAt(QWidget* target, const std::vector<std::string>& paths, QPoint at)
    {
        static_cast<void>(at);
        FilesDropped(target, paths);
    }

    // A node of the tree was clicked while this tab is shown.
    virtual void NodeClicked() {}

    // The window grew: the page's frame is `extra` larger than at the window's first size (0 x 0
    // at that size), and the page lays its controls out in it.
    virtual void FrameResized(QSize extra) { static_cast<void>(extra); }

    // Enter was pressed on a file of the list while this tab is shown.
    virtual void FileEntered() {}

    // The menus shown while this tab is, besides File, View and Help.
    virtual std::vector<QMenu*> Menus() const = 0;

    // A tab was selected, this page's or another's (or clicked again): the page takes up what
    // the selection sets for its entries.
    virtual void TabSelected(Tab shown) = 0;

    // Sets the page's menu entries and buttons from its state: run after every command and
    // every selection of a tab.
    virtual void UpdateActions() = 0;
    // What the status line says of the page as it stands, while its tab is shown.
    virtual QString StatusText() const { return {}; }
    // The page's choices kept between runs (options of its menus, its zoom).
    virtual void Recall(const Settings& settings) { static_cast<void>(settings); }
    virtual void Remember(Settings& settings) const { static_cast<void>(settings); }

signals:
    // One of the page's Exit buttons was pressed.
    void exitRequested();
    // A command changed what the menus should offer.
    void actionsChanged();
    // What StatusText says changed.
    void statusChanged();
    // What lies under the mouse in one of the page's pictures (empty when it left them).
    void pointing(const QString& text);

protected:
    // Runs a command from a control: a failure nobody foresaw is reported, never thrown into the
    // window system.
    void Guarded(const std::function<void()>& command);
    // Sizes in twips, on the screen.
    int Px(int twips) const;
    QRect Twips(int left, int top, int width, int height) const;
    // A box with the program's title and an OK button.
    void Tell(const std::string& text, Platform::Icon icon) const;
    // The file the page shows, followed on disk: `changed` reads it again and `gone` empties
    // what showed it, each run as a command (Guarded), once no other command runs.
    std::unique_ptr<Browser::FollowedFile> FollowFile(std::function<void()> changed,
                                                      std::function<void()> gone);

    PageContext context_;
};

// Runs `command`; a failure nobody foresaw is told in a box ("That did not work: ..."), with the
// wait pointer off, rather than thrown into the window system.
void RunTelling(Platform::UserInterface& ui, const std::function<void()>& command);

// Gives `object` its name, so tests and the accessibility tools find it.
template<typename T> T* Named(T* object, const char* name)
{
    object->setObjectName(name);
    return object;
}

// A button with its caption and object name, placed in `parent`.
QPushButton* MakeButton(const char* caption, QWidget* parent, QRect place, const char* name);

// A frame of the window, with the usual colours over the workspace's.
QGroupBox* MakeFrame(const char* caption, QWidget* parent, QRect place, const char* name);

class PictureBox;

// What the status line says of the pixel at `x`, `y` of `picture`: its place, its colour and,
// in a picture with a palette, its index. Empty outside the picture.
QString PixelText(const QImage& picture, int x, int y);

// Tile `index` of the tileset `picture` (numbered down each column) and the 3 x 3 cells around
// it, for the tiling preview: the tile in the middle, a null image where the tileset has no
// cell. All null when the picture holds no such tile.
std::array<QImage, 9> CellsAround(const QImage& picture, int index);

// Draws `picture` afresh on `box` and shows it: the preview of a tile or of a rip source.
void ShowPicture(PictureBox& box, const Image::ImageData& picture);

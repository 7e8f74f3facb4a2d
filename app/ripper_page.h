#pragma once

#include <QProgressBar>
#include <QPushButton>
#include <memory>
#include <optional>

#include "app/frm_status.h"
#include "app/page.h"
#include "app/picture_box.h"
#include "app/tiling_window.h"

// The "Tileset Ripper" tab: the rip source with its preview, the rip into numbered tile files
// with its progress bar, and "Edit in Assembler".
class RipperPage : public Page
{
    Q_OBJECT

public:
    explicit RipperPage(const PageContext& context);
    ~RipperPage() override;

    const Image::ImageData& RipSource() const { return ripSource_; }

    // Clear Tileset ran on the Assembler: the rip is off until a tileset is loaded again.
    void TurnRipOff() { ripReady_ = ripEntryEnabled_ = false; }

    QGroupBox* Frame() const override { return frame_; }
    bool Lists(const Image::BitmapHeaderInfo& header) const override;
    void FileChosen(const std::string& path) override;
    std::vector<QWidget*> DropTargets() const override { return {frame_}; }
    void FilesDropped(QWidget* target, const std::vector<std::string>& paths) override;
    std::vector<QMenu*> Menus() const override;
    void TabSelected(Tab shown) override;
    void UpdateActions() override;
    QString StatusText() const override;
    // The preview takes the room the window gained; the buttons stay under it.
    void FrameResized(QSize extra) override;
    void Recall(const Settings& settings) override;
    void Remember(Settings& settings) const override;

signals:
    // "Edit in Assembler": the rip source, read from `path`, goes into the Assembler's grid.
    void editInAssembler(const Image::ImageData& tileset, const std::string& path);

private:
    void RipTileset();
    // A tileset loaded as the rip source: shown, and the rip is on.
    void Loaded();
    // The rip source's file went away: nothing to rip or preview, and the status line says so.
    void SourceGone();
    // The rip source drawn in the preview as its size allows.
    void ShowSource();

    // "Preview Tiling": the tile last clicked in the preview, tile 1 before.
    // Fills the tiling window; `bringUp` shows it and brings it to the front.
    void ShowTiling(bool bringUp = true);
    // The pixel of the rip source under `at` of its preview, and the tile that holds it.
    QPoint SourcePixel(QPoint at) const;
    std::optional<int> TileAt(QPoint at) const;

    Image::ImageData ripSource_;
    QImage sourceImage_; // the rip source as the preview and the tiling preview read it
    int tilingTile_ = 0;
    TilingWindow* tiling_ = nullptr;
    QAction* tilingEntry_;      // mnuTiling, View > "Preview Tiling"
    std::string ripSourceFile_; // the file ripSource_ was read from, which a rip never replaces
    std::string goneFile_;      // the rip source's file that went away, until another loads
    // That file on disk: read again when it changes, the rip source emptied when it goes.
    std::unique_ptr<Browser::FollowedFile> followed_;
    bool ripReady_ = false;        // ripButton_
    bool ripEntryEnabled_ = false; // Tileset > "Rip tiles"
    bool onOwnTab_ = false;

    QGroupBox* frame_;          // FrFrame(2), "Ripper"
    QProgressBar* progressBar_; // pbProgress, the rip's progress, shown while it runs
    PictureBox* sourcePreview_; // pbxSetPreview, the rip source
    QPushButton* ripButton_;    // cmdRip, "Rip that sucker to pieces!", in quotation marks
    QPushButton* exitButton_;   // cmdDoneRip, the Ripper's "Exit"
    QPushButton* editButton_;   // cmdEditInAssembler, "Edit in Assembler"
    QAction* ripEntry_;         // mnuRip, Tileset > "Rip tiles"
    QAction* savePaletteEntry_; // mnuSavePalette, File > "Save Palette As...", on this tab only
    QAction* editEntry_;        // mnuEditInAssembler, Tileset > "Edit in Assembler"
    QAction* digitsEntry_;      // mnuRipDigits, Tileset > numbers of three digits, checked
    QAction* skipBlankEntry_;   // mnuRipSkipBlank, Tileset > blank tiles left out, checked
    std::unique_ptr<ProgressBarDisplay> ripBar_;
    QSize grown_{0, 0}; // how much larger than built the frame is laid out for
    // The controls as built, which a larger frame moves or widens from.
    std::vector<std::pair<QWidget*, QRect>> built_;
};

#pragma once

#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <memory>
#include <optional>

#include "app/page.h"
#include "app/tiling_window.h"
#include "browser/followed_file.h"
#include "image/image_data.h"

// How the Viewer shows its tileset: fitted to the frame, at its own size, or twice that.
enum class ViewerZoom { Fit, Actual, Double };

// The "Tileset Viewer" tab: a tileset scaled to fit its frame; at its own size or twice it,
// panned, on the View menu, the wheel and Ctrl+0, 1 and 2; the tiles' rip numbers over it on
// a check entry; a line with the file's size, depth and number of tiles.
class ViewerPage : public Page
{
    Q_OBJECT

public:
    explicit ViewerPage(const PageContext& context);

    ViewerZoom Zoom() const { return zoom_; }

    QGroupBox* Frame() const override { return frame_; }
    bool Lists(const Image::BitmapHeaderInfo& header) const override;
    void FileChosen(const std::string& path) override { FitViewerImage(path); }
    std::vector<QWidget*> DropTargets() const override { return {frame_}; }
    void FilesDropped(QWidget* target, const std::vector<std::string>& paths) override;
    std::vector<QMenu*> Menus() const override { return {}; }
    void TabSelected(Tab shown) override { onOwnTab_ = shown == Tab::Viewer; }
    void UpdateActions() override;
    // The frame was given another size: the picture is fitted to it again.
    void FrameResized(QSize extra) override;
    QString StatusText() const override;
    void Recall(const Settings& settings) override;
    void Remember(Settings& settings) const override;
    // View > "Compare With...": the tileset at `path` compared with the one shown, the cells whose
    // tiles differ outlined. Returns whether they were compared.
    bool CompareWith(const std::string& path);
    // The cells outlined (column, row).
    const std::vector<QPoint>& Differing() const { return differing_; }
    TilingWindow* Tiling() const { return tiling_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Places the viewer's picture to fit the frame, at the tileset's proportions, and shows the
    // tileset in it.
    void FitViewerImage(const std::string& path);
    // The file shown went away: the view empties and says so.
    void FileGone();
    // fittedPicture_ placed to fit a picture of `width` x `height` in the frame, at its
    // proportions.
    void PlaceFitted(int width, int height);
    // The tileset drawn into fittedPicture_ at fittedPicture_'s size.
    void DrawFitted();
    // Shows the tileset as the zoom says: fitted in fittedPicture_, or enlarged in enlargedArea_.
    void ShowTileset();
    void SetZoom(ViewerZoom zoom);
    // The line of the file's size and tiles, at the frame's foot.
    void PlaceInfo();
    // The picture at `size` screen pixels (on a screen of `ratio` device pixels to one), the
    // rip numbers over it when they are asked for.
    QPixmap Drawn(QSize size, qreal ratio) const;
    // The status line's words for the mouse at `at` of the shown picture, in its pixels.
    void Pointed(QPointF at);
    // The tile at `at` of the shown picture (in its pixels) chosen for the tiling preview.
    void ChooseTile(QPointF at);
    // Fills the tiling window; `bringUp` shows it and brings it to the front.
    void ShowTiling(bool bringUp = true);

    QGroupBox* frame_;          // FrFrame(3), "Tileset Viewer"
    QLabel* fittedPicture_;     // imgViewer, the viewer's picture, stretched to its size
    QScrollArea* enlargedArea_; // scrViewer, the picture at its own size or larger, panned
    QLabel* enlargedPicture_;   // imgZoomed, the picture inside scrViewer
    QLabel* infoLine_;          // lblInfo, "1056 x 864, 8 bits per pixel, 132 tiles, 913,462 bytes"
    QAction* fitEntry_;         // mnuFit
    QAction* actualEntry_;      // mnuActual
    QAction* doubleEntry_;      // mnuDouble
    QAction* numbersEntry_;     // mnuNumbers
    QAction* compareEntry_;     // mnuCompare, View > "Compare With..."
    QAction* tilingEntry_;      // mnuTiling, View > "Preview Tiling"
    std::string path_;          // the file of the tileset shown
    // That file on disk: read again when it changes, the view emptied when it goes.
    std::unique_ptr<Browser::FollowedFile> followed_;
    // The comparison: the cells that differ, how many differences, and with what.
    std::vector<QPoint> differing_;
    int differences_ = 0;
    bool sizeDiffers_ = false;
    QString comparedWith_;
    std::optional<QPoint> pressedAt_; // a press in the enlarged view: a click unless it pans
    int tilingTile_ = 0;
    TilingWindow* tiling_ = nullptr;

    QImage shown_;    // the tileset last read, as a Qt image
    QImage reduced_;  // a very large one scaled down, to fit it from; null otherwise
    QSize fittedFor_; // the frame's size when the picture was last fitted
    ViewerZoom zoom_ = ViewerZoom::Fit;
    bool onOwnTab_ = false;
    std::optional<QPoint> panFrom_;
};

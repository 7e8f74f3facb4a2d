#pragma once

#include <QLabel>

#include "app/page.h"

// The "Tileset Viewer" tab: a tileset scaled to fit its frame.
class ViewerPage : public Page
{
    Q_OBJECT

public:
    explicit ViewerPage(const PageContext& context);

    QGroupBox* Frame() const override { return frame_; }
    bool Lists(const TileModule::BitmapHeaderInfo& header) const override;
    void FileChosen(const std::string& path) override { FitViewerImage(path); }
    std::vector<QWidget*> DropTargets() const override { return {frame_}; }
    void FilesDropped(QWidget* target, const std::vector<std::string>& paths) override;
    std::vector<QMenu*> Menus() const override { return {}; }
    void TabSelected(Tab) override {}
    void UpdateActions() override {}

private:
    // Places the viewer's picture to fit the frame, at the tileset's proportions, and shows the
    // tileset in it.
    void FitViewerImage(const std::string& path);

    QGroupBox* frame_; // FrFrame(3), "Tileset Viewer"
    QLabel* imgViewer; // the viewer's picture, stretched to its size
};

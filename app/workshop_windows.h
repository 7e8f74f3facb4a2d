#pragma once

#include <QObject>
#include <functional>

#include "app/commands/workshop.h"
#include "app/report_window.h"
#include "app/tiling_window.h"

// The workshop's windows beside the main one: Edit's "Colours..." and "Find Duplicate Tiles" and
// View's "Preview Tiling". Each is made when first asked for and filled afresh after every change
// of the workshop while it is open; a click on a line chooses its tiles.
class WorkshopWindows : public QObject
{
    Q_OBJECT

public:
    // Every click runs through `run`, which tells the user of a failure nobody foresaw.
    using Runner = std::function<void(const std::function<void()>&)>;
    WorkshopWindows(QWidget* window, Commands::Workshop& workshop, Runner run);

    // Each fills its window; `bringUp` shows it and brings it to the front.
    void ShowColours(bool bringUp = true);
    void ShowDuplicates(bool bringUp = true);
    void ShowTiling(bool bringUp = true);
    // The open windows follow the workshop's notice.
    void Follow(const Commands::WorkshopNotice& notice);

private:
    QWidget* window_;
    Commands::Workshop& workshop_;
    Runner run_;
    ReportWindow* colours_ = nullptr;
    ReportWindow* duplicates_ = nullptr;
    TilingWindow* tiling_ = nullptr;
};

#pragma once

#include <QLabel>
#include <QListWidget>
#include <functional>
#include <vector>

// A window of lines about the tileset, docked beside the view and kept up to date while it is
// open: a heading and a list. A line that names tiles selects them in the grid when clicked or
// when Enter is pressed on it.
class ReportWindow : public QWidget
{
    Q_OBJECT

public:
    struct Line
    {
        QString Text;
        std::vector<int> Tiles; // from 0; the first becomes the current tile
        bool Heading = false;   // a line that heads those after it, in bold
    };

    // Docked in `main` (docks.h), hidden; `shown` fills it each time it comes into sight.
    ReportWindow(QWidget* main, const QString& title, const QString& name,
                 std::function<void()> shown);

    // Shows `heading` and `lines`, the list kept where it was scrolled to.
    void Show(const QString& heading, const std::vector<Line>& lines);
    QLabel* Heading() const { return heading_; }
    QListWidget* List() const { return list_; }
    // The tiles line `row` names.
    const std::vector<int>& TilesOf(int row) const { return tiles_.at(std::size_t(row)); }

signals:
    void tilesChosen(std::vector<int> tiles);

private:
    QLabel* heading_;
    QListWidget* list_;
    std::vector<std::vector<int>> tiles_;
};

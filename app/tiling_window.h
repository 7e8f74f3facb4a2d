#pragma once

#include <QLabel>
#include <QRadioButton>
#include <array>
#include <functional>

// "Preview Tiling": a tile drawn 3 x 3 beside itself, at 1 x or 2 x, so that its seams show,
// and the tile among its neighbours in the tileset as a map places them side by side.
class TilingWindow : public QWidget
{
    Q_OBJECT

public:
    // `name`: the object name, one for each tab's window. Docked in `main` (docks.h), hidden;
    // `shown` fills it each time it comes into sight.
    TilingWindow(QWidget* main, const QString& name, std::function<void()> shown);

    // Shows `tile` repeated and the 3 x 3 cells around it, `around[4]` the tile itself and a
    // null image where the tileset has no tile; `about` names the tile ("tile 5 of set.bmp").
    void Show(const QImage& tile, const std::array<QImage, 9>& around, const QString& about);
    int Magnification() const { return times_; }
    void SetMagnification(int times);
    // What the window shows now, at its magnification.
    QImage Repeated() const { return repeated_; }
    QImage Among() const { return among_; }

private:
    void Draw();
    QPixmap OnScreen(const QImage& picture) const;

    QLabel* about_;
    QLabel* lblRepeated;
    QLabel* lblAmong;
    QRadioButton* optOnce;
    QRadioButton* optTwice;
    QImage tile_;
    std::array<QImage, 9> around_;
    QImage repeated_, among_;
    int times_ = 1;
};
